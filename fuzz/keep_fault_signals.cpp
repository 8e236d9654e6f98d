// Linked into the fuzzing build of planeframe only. The program normally
// turns a processor fault (SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGTRAP) into a
// "Program Exception" message and an orderly exit status, which would hide
// the fault from the fuzzer: it only counts deaths by signal. With
// -Wl,--wrap=sigaction every sigaction call of the program lands here, and
// handlers for those five signals are not installed, so a fault stays with
// the sanitizer's own handler, which prints a report with a stack and aborts.
#include <signal.h>

extern "C" int __real_sigaction(int signalNumber, const struct sigaction* action,
                                struct sigaction* previous);

extern "C" int __wrap_sigaction(int signalNumber, const struct sigaction* action,
                                struct sigaction* previous) {
  switch (signalNumber) {
    case SIGSEGV:
    case SIGBUS:
    case SIGILL:
    case SIGFPE:
    case SIGTRAP:
      if (action != nullptr) return __real_sigaction(signalNumber, nullptr, previous);
      break;
    default:
      break;
  }
  return __real_sigaction(signalNumber, action, previous);
}
