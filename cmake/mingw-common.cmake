# The part of the mingw-w64 toolchain files that both targets share; the
# including file sets PLANEFRAME_MINGW_TRIPLET and CMAKE_SYSTEM_PROCESSOR.
set(CMAKE_SYSTEM_NAME Windows)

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
