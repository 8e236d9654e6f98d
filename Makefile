# Thin driver over CMake. `make test` and `make demo` are the two commands a
# newcomer needs; everything else is here for the maintainers.
BUILD      ?= build
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_ARGS ?=

.PHONY: all build test demo bench test-sanitize fuzz windows clean

all: build

build:
	cmake -S . -B $(BUILD) $(CMAKE_ARGS)
	cmake --build $(BUILD) -j $(JOBS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The program installs its own handlers for processor faults (on an alternate
# stack) so that a fault ends the run with a message: the address sanitizer
# keeps its handler only until then. Children of the tests end with _exit,
# so leak checking judges the test runner itself. Options given by the
# caller come last and win.
SANITIZE_ASAN_OPTIONS := allow_user_segv_handler=1:detect_leaks=1:strict_string_checks=1:check_initialization_order=1
SANITIZE_UBSAN_OPTIONS := print_stacktrace=1:halt_on_error=1

test-sanitize:
	ASAN_OPTIONS="$(SANITIZE_ASAN_OPTIONS):$$ASAN_OPTIONS" UBSAN_OPTIONS="$(SANITIZE_UBSAN_OPTIONS):$$UBSAN_OPTIONS" \
	  $(MAKE) test BUILD=build-sanitize CMAKE_ARGS="-DPLANEFRAME_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug"

# Coverage-guided fuzzing of the whole run (AFL++ with the sanitizers) for
# FUZZ_SECONDS; fails on any crash or hang found.
FUZZ_SECONDS ?= 1800
FUZZ_JOBS    ?= 2
fuzz:
	FUZZ_SECONDS=$(FUZZ_SECONDS) FUZZ_JOBS=$(FUZZ_JOBS) bash fuzz/run.sh

# In-process fuzzing with libFuzzer (clang): the whole run on memory files
# and the elimination against its row-by-row reference, each for
# FUZZ_SECONDS on every core; fails on any crash, sanitizer report, oracle
# trap or hang, and prints the executions per second. Builds in
# build-fuzz-fast.
.PHONY: fuzz-fast
fuzz-fast:
	FUZZ_SECONDS=$(FUZZ_SECONDS) bash fuzz/fast.sh

bench:
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DPLANEFRAME_BENCH=ON -DPLANEFRAME_TESTS=OFF
	cmake --build build-bench -j $(JOBS)
	./build-bench/bench/planeframe_bench

demo: build
	@sh tools/demo.sh $(BUILD)/planeframe examples/portal-frame

# The Windows console executables, cross-compiled with mingw-w64: 32-bit
# (i686, SSE2 arithmetic) and 64-bit (x86_64), runtime linked in statically,
# both into build-windows/bin.
windows:
	cmake --no-warn-unused-cli -S . -B build-windows/i686 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake -DPLANEFRAME_TESTS=OFF
	cmake --build build-windows/i686 -j $(JOBS)
	cmake --no-warn-unused-cli -S . -B build-windows/x86_64 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-x86_64.cmake -DPLANEFRAME_TESTS=OFF
	cmake --build build-windows/x86_64 -j $(JOBS)
	mkdir -p build-windows/bin
	cp build-windows/i686/planeframe.exe build-windows/bin/planeframe-i686.exe
	cp build-windows/x86_64/planeframe.exe build-windows/bin/planeframe-x86_64.exe

clean:
	rm -rf build build-sanitize build-bench build-fuzz build-windows
