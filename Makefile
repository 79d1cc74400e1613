# make run    build the viewer and start it from build/ (under Xvfb when there is no display)
# make test   build and run every test, the sanitizer build's included
# make bench  build and run the benchmarks and print their table
# make check-shaders  hold lighting.vert and lighting.frag to what the viewer uses
JOBS ?= $(shell nproc 2>/dev/null || echo 4)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: run test bench build clean fuzz check-shaders

build:
	cmake -S . -B build $(CMAKE_FLAGS)
	cmake --build build -j $(JOBS)

run:
	@sh tools/install-deps.sh run
	@$(MAKE) --no-print-directory build
	@sh tools/run-viewer.sh

# The sanitizer build (clang, ASan, UBSan, leak checks, fuzz corpus replay) runs
# first; the plain build's ctest summary is the last line.
SANITIZE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DSPOTSCENE_SANITIZE=ON

test:
	@sh tools/install-deps.sh test
	@$(MAKE) --no-print-directory build
	cmake -S . -B build-sanitize $(SANITIZE_FLAGS)
	cmake --build build-sanitize -j $(JOBS)
	cd build-sanitize && ctest --output-on-failure -j $(JOBS)
	cd build && ctest --output-on-failure -j $(JOBS)

check-shaders:
	@sh tools/install-deps.sh run
	@$(MAKE) --no-print-directory build
	build/check_shaders lighting.vert lighting.frag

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

# make bench   the readers, the frame and the start-up, as one table
bench:
	@sh tools/install-deps.sh bench
	@$(MAKE) --no-print-directory build CMAKE_FLAGS="$(CMAKE_FLAGS) -DSPOTSCENE_BENCH=ON"
	@sh bench/run.sh
