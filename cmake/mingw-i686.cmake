# Cross-compiles the 32-bit Windows console executable with mingw-w64:
#   cmake -S . -B build-windows/i686 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake
set(CMAKE_SYSTEM_PROCESSOR x86)
set(PLANEFRAME_MINGW_TRIPLET i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)

# SSE2 arithmetic, as on the 64-bit builds, so that every result is
# bit-identical with them; the x87 unit would round differently.
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")
