# Cross-compiles the 32-bit Windows console executable with mingw-w64:
#   cmake -S . -B build-windows/i686 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)

set(PLANEFRAME_MINGW_TRIPLET i686-w64-mingw32)
# The win32 threading flavour needs no threads library at run time; any
# mingw-w64 g++ of the triplet will do when it is missing.
find_program(PLANEFRAME_MINGW_CXX NAMES ${PLANEFRAME_MINGW_TRIPLET}-g++-win32
             ${PLANEFRAME_MINGW_TRIPLET}-g++-posix ${PLANEFRAME_MINGW_TRIPLET}-g++ REQUIRED)
set(CMAKE_CXX_COMPILER ${PLANEFRAME_MINGW_CXX})
set(CMAKE_RC_COMPILER ${PLANEFRAME_MINGW_TRIPLET}-windres)

# SSE2 arithmetic, as on the 64-bit builds, so that every result is
# bit-identical with them; the x87 unit would round differently.
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")
# The language runtime goes into the executable, so that it runs on a bare
# Windows without any DLL of the compiler.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

set(CMAKE_FIND_ROOT_PATH /usr/${PLANEFRAME_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
