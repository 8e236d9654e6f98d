# planeframe as a statically linked 32-bit x86 Linux program, with the flags
# of the 32-bit Windows build (cmake/mingw-i686.cmake): SSE2 arithmetic, so
# that it computes what the 32-bit Windows program computes. Static, so that
# qemu-i386 runs it without any 32-bit library on the machine.
#   cmake -S . -B build-linux32 -DCMAKE_TOOLCHAIN_FILE=cmake/linux-i686-static.cmake
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_CXX_FLAGS_INIT "-m32 -msse2 -mfpmath=sse")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-m32 -static")
