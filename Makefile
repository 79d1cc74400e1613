# make run    build the viewer and start it from build/ (under Xvfb when there is no display)
# make lab    build the lab and start it from build/ (under Xvfb, a picture with its panel, when there is no display)
# make lesson  list the lessons; make lesson N=3 starts lesson 3 in the lab (its working folder in build/)
# make test   build and run every test, the sanitizer builds' and the other platforms' included (as CI does)
# make crlf   build and run the unit tests in a clone whose text files have CR LF line ends, as on Windows
# make check  the everyday run: the plain and the sanitizer builds' tests, without the other platforms
# make tsan   the reader's tests on several threads under ThreadSanitizer
# make bench  build and run the benchmarks and print their table
# make check-shaders  hold lighting.vert and lighting.frag to what the viewer uses
# make includes  hold every source to include what it uses (include-what-you-use)
# make scan-readings  record the differential tests' reference again (glibc's readings)
JOBS ?= $(shell nproc 2>/dev/null || echo 4)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: run lab lesson test check plain-and-sanitize bench build clean fuzz check-shaders scan-readings libcxx windows crlf \
  tsan includes

# BUILD_TARGET names the one target to build (every target when empty).
BUILD_TARGET ?=
build:
	cmake -S . -B build $(CMAKE_FLAGS)
	cmake --build build -j $(JOBS) $(if $(BUILD_TARGET),--target $(BUILD_TARGET))

run:
	@sh tools/install-deps.sh run
	@$(MAKE) --no-print-directory build BUILD_TARGET=spotscene
	@sh tools/run-viewer.sh

lab:
	@sh tools/install-deps.sh lab
	@$(MAKE) --no-print-directory build BUILD_TARGET=spotscene_lab
	@sh tools/run-viewer.sh lab

# make lesson N=3: N is a lesson's number, checked by make itself (one word of digits)
# before any shell sees it.
N ?=
not_digits = $(strip $(subst 0,,$(subst 1,,$(subst 2,,$(subst 3,,$(subst 4,,$(subst 5,,$(subst 6,,$(subst 7,,$(subst \
  8,,$(subst 9,,$(1))))))))))))
lesson:
	$(if $(or $(call not_digits,$(N)),$(filter-out 0 1,$(words $(N)))),$(error N is a lesson's number, as in N=3))
	@sh tools/install-deps.sh lab
	@$(MAKE) --no-print-directory build BUILD_TARGET=spotscene_lab
	@if [ -z "$(N)" ]; then cd build && ./spotscene_lab --lessons; else sh tools/run-viewer.sh lab --lesson $(N); fi

# The sanitizer build's configuration (make test, make check, make fuzz).
SANITIZE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DSPOTSCENE_SANITIZE=ON

test:
	@sh tools/install-deps.sh test
	@$(MAKE) --no-print-directory windows
	@$(MAKE) --no-print-directory libcxx
	@if git rev-parse -q --verify HEAD > /dev/null 2>&1; then $(MAKE) --no-print-directory crlf; \
	  else echo "make crlf is skipped: not a Git checkout"; fi
	@$(MAKE) --no-print-directory tsan
	@if grep -qx 'ID=debian' /etc/os-release 2>/dev/null && grep -qx 'VERSION_ID="12"' /etc/os-release; then \
	  $(MAKE) --no-print-directory includes; \
	  else echo "make includes is skipped: its map of the libraries' headers is written for Debian 12's"; fi
	@$(MAKE) --no-print-directory plain-and-sanitize WINDOWS_VIEWER=$(CURDIR)/build-windows/spotscene.exe

check:
	@sh tools/install-deps.sh test
	@$(MAKE) --no-print-directory plain-and-sanitize

# The plain build, then the sanitizer build (clang, ASan, UBSan, leak checks, fuzz
# corpus replay) and its tests, then the plain build's tests, whose ctest summary is the
# last line. WINDOWS_VIEWER, when set, is the cross-built viewer that the plain build's
# wine_viewer test runs (make test); without it the plain build has no such test.
WINDOWS_VIEWER ?=
plain-and-sanitize:
	@$(MAKE) --no-print-directory build CMAKE_FLAGS="$(CMAKE_FLAGS) -DSPOTSCENE_WINDOWS_VIEWER=$(WINDOWS_VIEWER)"
	cmake -S . -B build-sanitize $(SANITIZE_FLAGS)
	cmake --build build-sanitize -j $(JOBS)
	cd build-sanitize && ctest --output-on-failure --no-tests=error -j $(JOBS)
	cd build && ctest --output-on-failure --no-tests=error -j $(JOBS)

# The other platforms' builds from the same source, warnings in our code as errors.
# macOS stand-in: clang with libc++ (Apple's C++ library, cmake/clang-libcxx.cmake)
# against the library versions Homebrew ships: GLFW, Dear ImGui, fast_float and
# tinyobjloader built once from Debian's next release's sources with libc++, and
# GoogleTest from Debian's (tools/libcxx-deps.sh). The viewer, the lab, the tools and the unit
# tests are built, with AddressSanitizer and UBSan as a Mac developer's checking build has
# them (libc++'s vectors then stop a write beyond their size), and the unit tests run. A
# new prefix is configured afresh, so that
# no library found before it stays in the cache.
# (A toolchain file counts at a tree's first configure only; CMake warns when it is given
# again. The shell looks, at the time: a recipe may have removed the cache.)
toolchain = $$(test -f $(1)/CMakeCache.txt || echo -DCMAKE_TOOLCHAIN_FILE=$(2))
libcxx: build-libcxx/deps/prefix/done
	cmake -S . -B build-libcxx $(call toolchain,build-libcxx,cmake/clang-libcxx.cmake) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_PREFIX_PATH=$(CURDIR)/build-libcxx/deps/prefix -DSPOTSCENE_WERROR=ON -DSPOTSCENE_SANITIZE=ON
	cmake --build build-libcxx -j $(JOBS) \
	  --target spotscene spotscene_lab check_shaders prepare_model make_models unit_tests
	cd build-libcxx && ctest --output-on-failure --no-tests=error -R '^unit_tests$$'

build-libcxx/deps/prefix/done:
	JOBS=$(JOBS) sh tools/libcxx-deps.sh build-libcxx/deps
	rm -f build-libcxx/CMakeCache.txt

# Windows: a mingw-w64 cross-build (cmake/mingw-w64-x86_64.cmake) against GLFW, GLEW,
# GLM, fast_float and GoogleTest built once from Debian's source packages. Its unit
# tests run under wine, finding the libraries' DLLs through WINEPATH; the plain
# build's wine_viewer test runs the viewer under wine.
WINE64 = $(shell command -v wine64 || echo /usr/lib/wine/wine64)
WINE_ENV = WINEPREFIX=$(CURDIR)/build-windows/wineprefix WINEDEBUG=-all WINEPATH=$(CURDIR)/build-windows/deps/prefix/bin
windows: build-windows/deps/prefix/done
	cmake -S . -B build-windows $(call toolchain,build-windows,cmake/mingw-w64-x86_64.cmake) -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_PREFIX_PATH=$(CURDIR)/build-windows/deps/prefix -DCMAKE_CROSSCOMPILING_EMULATOR=$(WINE64) \
	  -DSPOTSCENE_WERROR=ON
	cmake --build build-windows -j $(JOBS)
	cd build-windows && $(WINE_ENV) ctest --output-on-failure --no-tests=error

build-windows/deps/prefix/done:
	JOBS=$(JOBS) sh tools/windows-deps.sh build-windows/deps

# Git for Windows checks text files out with CR LF line ends (core.autocrlf=true): the
# commit checked out here (HEAD; what is not committed is not in it) is cloned so into
# build-crlf/src, and its unit tests, which read some of its files as text, are built
# and run there. The clone is made afresh each time.
crlf:
	rm -rf build-crlf/src
	git clone --quiet --no-checkout -c core.autocrlf=true "$(CURDIR)" build-crlf/src
	git -C build-crlf/src checkout --quiet --detach $$(git rev-parse HEAD)
	cmake -S build-crlf/src -B build-crlf/build -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build build-crlf/build -j $(JOBS) --target unit_tests
	cd build-crlf/build && ctest --output-on-failure --no-tests=error -R '^unit_tests$$'

# Once build/check_shaders exists only that tool is brought up to date (quietly, its
# log shown when it fails) and the packages are not checked; the first time they are,
# and the tool is built.
check-shaders:
	@if [ -x build/check_shaders ]; then \
	  cmake --build build -j $(JOBS) --target check_shaders > build/check_shaders-build.log 2>&1 || \
	    { cat build/check_shaders-build.log; exit 1; }; \
	else \
	  sh tools/install-deps.sh run && $(MAKE) --no-print-directory build BUILD_TARGET=check_shaders; \
	fi
	build/check_shaders lighting.vert lighting.frag

# make scan-readings   record glibc's readings of the differential tests' inputs again
# (tests/fixtures/scan_readings.txt), after changing the inputs
scan-readings:
	@sh tools/install-deps.sh test
	@$(MAKE) --no-print-directory build BUILD_TARGET=record_scan_readings
	build/tests/record_scan_readings tests/corpus/obj tests/fixtures/scan_readings.txt

clean:
	rm -rf build build-*

# make fuzz SECONDS=600 WORKERS=4 [TARGETS="name..."]   run the libFuzzer targets of
# fuzz/targets.txt (clang, ASan, UBSan)
SECONDS ?= 60
TARGETS ?=
WORKERS ?= 1
fuzz:
	@sh tools/install-deps.sh test
	cmake -S . -B build-sanitize $(SANITIZE_FLAGS)
	cmake --build build-sanitize -j $(JOBS)
	sh tools/fuzz.sh $(SECONDS) $(WORKERS) $(TARGETS)

# make tsan   the reader's tests on several threads under ThreadSanitizer (clang),
# built in build-tsan/ (only the unit tests are built there)
TSAN_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DSPOTSCENE_TSAN=ON
tsan:
	@sh tools/install-deps.sh test
	cmake -S . -B build-tsan $(TSAN_FLAGS)
	cmake --build build-tsan -j $(JOBS) --target unit_tests
	cd build-tsan && ctest --output-on-failure -R '^reader_threads$$'

# make includes   include-what-you-use over every source a Linux build compiles, in
# build-includes/ (tools/check-includes.sh; tools/iwyu.imp maps the libraries' headers).
# Not part of make check: what it finds depends on iwyu's, clang's and the C++
# library's versions (the map is written for Debian 12's), not on the code alone.
includes:
	@sh tools/install-deps.sh test
	JOBS=$(JOBS) sh tools/check-includes.sh build-includes

# make bench   the readers, the frame and the start-up, as one table
bench:
	@sh tools/install-deps.sh bench
	@$(MAKE) --no-print-directory build CMAKE_FLAGS="$(CMAKE_FLAGS) -DSPOTSCENE_BENCH=ON"
	@sh bench/run.sh
