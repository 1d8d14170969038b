# Thin wrappers over CMake and CTest. `make run` and `make test` do all set-up themselves.
JOBS        ?= $(shell nproc)
RUN_DIR     := build/release
TEST_DIR    := build/test
BENCH_DIR   := build/bench
BENCH_ARGS  ?=
# Runs of each side at each size when `make bench` sets the PDF export against dxf2pdf.
COMPARE_RUNS ?= 3
FUZZ_DIR    := build/fuzz
FUZZ_TIME   ?= 60
FUZZ_TARGETS ?=
GENERATOR   := -G Ninja
export CCACHE_SLOPPINESS := pch_defines,time_macros,include_file_mtime,include_file_ctime
# Paths inside the checkout hash relative to it, so clones and worktrees share cached objects.
export CCACHE_BASEDIR := $(CURDIR)
# -g puts the build folder into the hash unless told not to; clones and worktrees then never share.
export CCACHE_NOHASHDIR := true

.PHONY: deps run build test bench fuzz format clean

deps:
	bash scripts/install-deps.sh

build: deps
	cmake -S . -B $(RUN_DIR) $(GENERATOR) -DCMAKE_BUILD_TYPE=Release -DKELVANE_TESTS=OFF
	cmake --build $(RUN_DIR) -j $(JOBS)

run: build
	bash scripts/install-data.sh $(RUN_DIR)
	bash scripts/run.sh $(RUN_DIR)

test: deps
	cmake -S . -B $(TEST_DIR) $(GENERATOR) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" -DKELVANE_SANITIZE=ON -DKELVANE_PCH=OFF -DKELVANE_BENCH=ON
	cmake --build $(TEST_DIR) -j $(JOBS)
	cd $(TEST_DIR) && QT_QPA_PLATFORM=offscreen GTEST_BRIEF=1 \
	  ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --output-on-failure -j $(JOBS)

bench:
	bash scripts/install-deps.sh bench
	cmake -S . -B $(BENCH_DIR) $(GENERATOR) -DCMAKE_BUILD_TYPE=Release -DKELVANE_TESTS=OFF -DKELVANE_BENCH=ON
	cmake --build $(BENCH_DIR) -j $(JOBS)
	QT_QPA_PLATFORM=offscreen bash scripts/run-benchmarks.sh $(BENCH_DIR) $(BENCH_ARGS)
	python3 scripts/compare-dxf2pdf.py $(BENCH_DIR) $(COMPARE_RUNS)

# The readers of files under libFuzzer (clang, AddressSanitizer, UBSan), each target for
# FUZZ_TIME seconds on a corpus started from its seeds (files the program writes, made by the
# seed step, and the engine's test drawings). FUZZ_TARGETS picks some ("item_file report_settings").
# `make test` runs every target over its seeds instead, built with the test build's compiler.
fuzz: deps
	cmake -S . -B $(FUZZ_DIR) $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_CXX_COMPILER=clang++ -DKELVANE_FUZZ=ON -DKELVANE_TESTS=OFF
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target fuzz_all
	bash scripts/run-fuzz.sh $(FUZZ_DIR) $(FUZZ_TIME) $(FUZZ_TARGETS)

format:
	find src tests bench -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf build
