// planeframe.js: emscripten's C library declares sigaltstack but does not
// have it. WebAssembly delivers no processor-fault signals, so the alternate
// stack that platform_posix.cpp sets up for their handlers is never used:
// accepting the request changes nothing.
#include <signal.h>

extern "C" int sigaltstack(const stack_t*, stack_t* old) {
  if (old != nullptr) *old = stack_t{};
  return 0;
}
