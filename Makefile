# Thin driver over CMake and its presets (CMakePresets.json names every
# build configuration). `make test` and `make demo` are the two commands a
# newcomer needs; everything else is here for the maintainers.
BUILD      ?= build
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_ARGS ?=

.PHONY: all build test demo bench count-instructions test-sanitize fuzz windows test-windows \
        clean install package windows-zip linux32 test-linux32

all: build

build:
	cmake --preset default -B $(BUILD) $(CMAKE_ARGS)
	cmake --build $(BUILD) -j $(JOBS)

# On Debian, a missing build or test package is installed first (as root or
# with password-less sudo), or the apt-get line to run is shown.
test:
	@bash tools/build_deps.sh
	$(MAKE) build
	cd $(BUILD) && ctest --output-on-failure --no-tests=error -j $(JOBS)

# The program installs its own handlers for processor faults (on an alternate
# stack) so that a fault ends the run with a message: the address sanitizer
# keeps its handler only until then. Children of the tests end with _exit,
# so leak checking judges the test runner itself. Options given by the
# caller come last and win.
SANITIZE_ASAN_OPTIONS := allow_user_segv_handler=1:detect_leaks=1:strict_string_checks=1:check_initialization_order=1
SANITIZE_UBSAN_OPTIONS := print_stacktrace=1:halt_on_error=1

test-sanitize:
	@bash tools/build_deps.sh
	cmake --preset sanitize
	cmake --build --preset sanitize -j $(JOBS)
	ASAN_OPTIONS="$(SANITIZE_ASAN_OPTIONS):$$ASAN_OPTIONS" UBSAN_OPTIONS="$(SANITIZE_UBSAN_OPTIONS):$$UBSAN_OPTIONS" \
	  ctest --preset sanitize -j $(JOBS)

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
	cmake --preset bench
	cmake --build --preset bench -j $(JOBS)
	./build-bench/bench/planeframe_bench
	[ ! -x build-bench/bench/planeframe_report_bench ] || ./build-bench/bench/planeframe_report_bench
	[ ! -x build-bench/bench/planeframe_figure_bench ] || ./build-bench/bench/planeframe_figure_bench

# Instruction counts under callgrind of whole runs and of the elimination on
# the benchmark's models, against the program before zeros were skipped.
count-instructions:
	JOBS=$(JOBS) bash bench/count_instructions.sh

# Needs only a compiler and CMake: builds planeframe alone.
demo:
	cmake --preset default -B $(BUILD) $(CMAKE_ARGS)
	cmake --build $(BUILD) --target planeframe -j $(JOBS)
	@sh tools/demo.sh $(BUILD)/planeframe examples/portal-frame

# The Windows console executables, cross-compiled with mingw-w64: 32-bit
# (i686, SSE2 arithmetic) and 64-bit (x86_64), runtime linked in statically,
# both into build-windows/bin; planeframe-report beside planeframe.
windows:
	cmake --preset windows-i686
	cmake --build --preset windows-i686 -j $(JOBS)
	cmake --preset windows-x86_64
	cmake --build --preset windows-x86_64 -j $(JOBS)
	mkdir -p build-windows/bin
	cp build-windows/i686/planeframe.exe build-windows/bin/planeframe-i686.exe
	cp build-windows/x86_64/planeframe.exe build-windows/bin/planeframe-x86_64.exe
	@if [ -f build-windows/i686/planeframe-report.exe ] && [ -f build-windows/x86_64/planeframe-report.exe ]; then \
	  cp build-windows/i686/planeframe-report.exe build-windows/bin/planeframe-report-i686.exe; \
	  cp build-windows/x86_64/planeframe-report.exe build-windows/bin/planeframe-report-x86_64.exe; \
	else echo "planeframe-report was not built: nlohmann-json3-dev is missing"; fi

# Installation and packages ---------------------------------------------
# `make install [PREFIX=/usr/local] [DESTDIR=]`: the programs into bin/, the
# man pages into share/man/man1/, README.md, LICENSE and the examples into
# share/doc/planeframe/.
PREFIX  ?= /usr/local
DESTDIR ?=
install:
	cmake --preset default -B $(BUILD) $(CMAKE_ARGS)
	cmake --build $(BUILD) --target programs -j $(JOBS)
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

# build-package/planeframe_<version>_<arch>.deb, for /usr, with the
# hardening flags of Debian's own packages (no effect on the arithmetic).
package:
	cmake -S . -B build-package -DCMAKE_INSTALL_PREFIX=/usr -DPLANEFRAME_TESTS=OFF -DPLANEFRAME_DEBIAN_PACKAGE=ON \
	  -DCMAKE_CXX_FLAGS="-D_FORTIFY_SOURCE=2" -DCMAKE_EXE_LINKER_FLAGS="-Wl,-z,relro,-z,now"
	cmake --build build-package --target programs -j $(JOBS)
	cd build-package && cpack -G DEB

# build-windows/planeframe-<version>-windows.zip from the `make windows`
# executables: the 32-bit ones at the top, the 64-bit ones under x64\.
windows-zip: windows
	bash tools/windows_zip.sh build-windows

# planeframe as a static 32-bit Linux program with the 32-bit Windows
# program's arithmetic flags (needs g++-multilib); `make test-linux32` runs
# every golden case on it under qemu-i386 (Debian's qemu-user).
linux32:
	cmake --preset linux32
	cmake --build --preset linux32 -j $(JOBS)

test-linux32: linux32
	ctest --preset linux32 -j $(JOBS)

# The golden cases and the report program's cases against the 64-bit
# Windows programs under Wine (the caller prepares WINEPREFIX, as
# .ci/windows does).
test-windows: windows
	ctest --preset windows-x86_64 -j $(JOBS)

clean:
	rm -rf build build-sanitize build-bench build-fuzz build-fuzz-fast build-windows build-package build-linux32 build-icount build-web \
	  build-python python/planeframe/_planeframe*.so

# The Python module (pybind11) --------------------------------------------
# `make python`: the extension built in place, into python/planeframe, for
# Debian's python3 (PYTHON), so that PYTHONPATH=python imports the package
# from the source tree. `make bench-python`: building and analysing a
# 1,025-node frame from Python, and 10,000 small frames through map_models
# with 1 and 2 workers. Installing: `python3 -m pip install
# --no-build-isolation .` (README).
PYTHON ?= /usr/bin/python3
PYTHON_PACKAGES := cmake g++ make nlohmann-json3-dev libeigen3-dev python3-dev pybind11-dev \
  python3-numpy python3-pytest python3-setuptools python3-pip python3-venv python3-distributed python3-pandas
.PHONY: python bench-python
python:
	@bash tools/build_deps.sh $(PYTHON_PACKAGES)
	CMAKE_BUILD_PARALLEL_LEVEL=$(JOBS) $(PYTHON) setup.py build_ext --inplace

bench-python: python
	PYTHONPATH=python $(PYTHON) python/benchmarks/bench_python.py

# The workbench in the browser (WebAssembly, Debian's emscripten) -------
# `make web`: build-web/planeframe.js (planeframe for Node.js, on the files
# of the current directory) and build-web/planeframe-workbench.html (the
# page, one self-contained file). `make test-web`: the golden cases on
# planeframe.js under Node.js, the core's model calls against the native
# planeframe-report and the page in headless chromium.
# `make bench-web`: the page's times in the browser, and its size; the
# core's model calls on a generated frame of 1,000 nodes under Node.js.
WEB_BUILD ?= build-web
EMSCRIPTEN_TOOLCHAIN ?= /usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake
# emcc's JavaScript optimizer finds Debian's acorn (node-acorn) here.
WEB_NODE_PATH ?= /usr/share/nodejs
.PHONY: web test-web bench-web web-node-modules
web:
	@bash tools/build_deps.sh cmake make emscripten node-acorn nodejs nlohmann-json3-dev libeigen3-dev
	NODE_PATH=$(WEB_NODE_PATH) cmake -S . -B $(WEB_BUILD) -DCMAKE_TOOLCHAIN_FILE=$(EMSCRIPTEN_TOOLCHAIN) \
	  -DCMAKE_BUILD_TYPE=Release -DPLANEFRAME_NATIVE_REPORT=$(abspath $(BUILD))/planeframe-report
	NODE_PATH=$(WEB_NODE_PATH) cmake --build $(WEB_BUILD) -j $(JOBS)

# playwright-core from web/package-lock.json, driving Debian's chromium.
web-node-modules:
	@bash tools/build_deps.sh chromium fonts-vlgothic
	@command -v npm >/dev/null || bash tools/build_deps.sh npm  # a Node.js of its own may bring npm
	bash -c '. .ci/install.sh && install_npm_packages web'

# The core's model calls are compared with a native planeframe-report,
# built here in BUILD.
test-web: web web-node-modules
	@bash tools/build_deps.sh g++
	cmake --preset default -B $(BUILD) $(CMAKE_ARGS)
	cmake --build $(BUILD) --target planeframe-report -j $(JOBS)
	cd $(WEB_BUILD) && ctest --output-on-failure --no-tests=error -j $(JOBS)

bench-web: web web-node-modules
	bash web/test/bench_web.sh $(abspath $(WEB_BUILD))/planeframe-workbench.html $(CURDIR)
	node web/test/model_bench.mjs $(WEB_BUILD)/planeframe_workbench_core.js $(WEB_BUILD)/planeframe-workbench.html
