// POSIX services of the unit layer (placeholder).
