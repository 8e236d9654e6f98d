# Cross-compiles the 64-bit Windows console executable with mingw-w64:
#   cmake -S . -B build-windows/x86_64 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-x86_64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)

set(PLANEFRAME_MINGW_TRIPLET x86_64-w64-mingw32)
# The win32 threading flavour needs no threads library at run time; any
# mingw-w64 g++ of the triplet will do when it is missing.
find_program(PLANEFRAME_MINGW_CXX NAMES ${PLANEFRAME_MINGW_TRIPLET}-g++-win32
             ${PLANEFRAME_MINGW_TRIPLET}-g++-posix ${PLANEFRAME_MINGW_TRIPLET}-g++ REQUIRED)
set(CMAKE_CXX_COMPILER ${PLANEFRAME_MINGW_CXX})
set(CMAKE_RC_COMPILER ${PLANEFRAME_MINGW_TRIPLET}-windres)

# The language runtime goes into the executable, so that it runs on a bare
# Windows without any DLL of the compiler.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

set(CMAKE_FIND_ROOT_PATH /usr/${PLANEFRAME_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
