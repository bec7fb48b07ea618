# Entry points of the README: `make demo` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: all deps release asan demo test test-release test-asan bench clean

all: release

deps:
	bash scripts/install-deps.sh

release: deps
	cmake -S . -B $(BUILD)/release -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD)/release -j $(JOBS)

asan: deps
	cmake -S . -B $(BUILD)/asan -DCMAKE_BUILD_TYPE=Asan
	cmake --build $(BUILD)/asan -j $(JOBS)

demo: release
	bash scripts/demo.sh $(BUILD)/release $(BUILD)/demo

test: test-release test-asan

test-release: release
	cd $(BUILD)/release && ctest --output-on-failure -j $(JOBS)

test-asan: asan
	cd $(BUILD)/asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --output-on-failure -j $(JOBS)

bench: deps
	cmake -S . -B $(BUILD)/bench -DCMAKE_BUILD_TYPE=Release -DVARNEL_BUILD_BENCH=ON -DVARNEL_BUILD_TESTS=OFF
	cmake --build $(BUILD)/bench -j $(JOBS)
	bash scripts/bench.sh $(BUILD)/bench

clean:
	rm -rf $(BUILD)
