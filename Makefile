# Thin driver over CMake. `make test` and `make demo` are the two commands a
# newcomer needs; everything else is here for the maintainers.
BUILD      ?= build
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_ARGS ?=

.PHONY: all build test demo bench test-sanitize clean

all: build

build:
	cmake -S . -B $(BUILD) $(CMAKE_ARGS)
	cmake --build $(BUILD) -j $(JOBS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-sanitize:
	$(MAKE) test BUILD=build-sanitize CMAKE_ARGS="-DPLANEFRAME_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug"

bench:
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DPLANEFRAME_BENCH=ON -DPLANEFRAME_TESTS=OFF
	cmake --build build-bench -j $(JOBS)
	./build-bench/bench/planeframe_bench

demo: build
	@sh tools/demo.sh $(BUILD)/planeframe examples/portal-frame

clean:
	rm -rf build build-sanitize build-bench
