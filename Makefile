# make run    build the viewer and start it from build/ (under Xvfb when there is no display)
# make test   build and run every test, the sanitizer build's included
# make bench  build and run the benchmarks and print their table
JOBS ?= $(shell nproc 2>/dev/null || echo 4)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: run test bench build clean fuzz

build:
	cmake -S . -B build $(CMAKE_FLAGS)
	cmake --build build -j $(JOBS)

run:
	@sh tools/install-deps.sh run
	@$(MAKE) --no-print-directory build
	@sh tools/run-viewer.sh

test:
	@sh tools/install-deps.sh test
	@$(MAKE) --no-print-directory build
	cd build && ctest --output-on-failure -j $(JOBS)

clean:
	rm -rf build build-*

# make fuzz SECONDS=600 WORKERS=4   run the libFuzzer targets (clang, ASan, UBSan)
SECONDS ?= 60
WORKERS ?= 1
fuzz:
	@sh tools/install-deps.sh test
	CC=clang CXX=clang++ cmake -S . -B build-sanitize -DSPOTSCENE_SANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build build-sanitize -j $(JOBS)
	sh tools/fuzz.sh $(SECONDS) $(WORKERS)
