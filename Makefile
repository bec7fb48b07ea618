# Entry points of the README: `make demo` and `make test`; `make check` for contributors.
BUILD ?= build
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 60

.PHONY: all release asan demo test check test-release test-asan windows test-windows format-check lint bench fuzz clean

all: release

# The builds whose tests run, configured with them, and how the sanitizer build's tests run.
configure_tested = cmake -S . -B $(BUILD)/$(1) -DCMAKE_BUILD_TYPE=$(2) -DVARNEL_BUILD_TESTS=ON
SANITIZER_OPTIONS = ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1

release:
	bash scripts/install-deps.sh build
	cmake -S . -B $(BUILD)/release -DCMAKE_BUILD_TYPE=Release -DVARNEL_BUILD_TESTS=OFF
	cmake --build $(BUILD)/release -j $(JOBS)

demo: release
	bash scripts/demo.sh $(BUILD)/release $(BUILD)/demo

test: format-check lint test-release test-asan test-windows

# The quick loop: the release build's tests that need no more than the check set of
# scripts/install-deps.sh, and the sanitizer build's unit tests. The tests that need
# Chromium, Nipype or Slurm skip (each says why), and the Windows build is not made.
CHECK_LEAVES_OUT = chromium nipype slurm
check:
	bash scripts/install-deps.sh check
	$(call configure_tested,release,Release)
	cmake --build $(BUILD)/release -j $(JOBS)
	cd $(BUILD)/release && VARNEL_TESTS_LEAVE_OUT="$(CHECK_LEAVES_OUT)" \
	  ctest --output-on-failure -j $(JOBS)
	$(call configure_tested,asan,Asan)
	cmake --build $(BUILD)/asan -j $(JOBS) --target varnel_unit_tests
	cd $(BUILD)/asan && $(SANITIZER_OPTIONS) ctest --output-on-failure -j $(JOBS) -L unit
	@echo "make check: passed; make test also runs the tests that need $(CHECK_LEAVES_OUT)," \
	  "the formatters and lints, and the Windows build under Wine"

test-release:
	bash scripts/install-deps.sh test
	$(call configure_tested,release,Release)
	cmake --build $(BUILD)/release -j $(JOBS)
	cd $(BUILD)/release && ctest --output-on-failure -j $(JOBS)

asan:
	bash scripts/install-deps.sh test
	$(call configure_tested,asan,Asan)
	cmake --build $(BUILD)/asan -j $(JOBS)

test-asan: asan
	cd $(BUILD)/asan && $(SANITIZER_OPTIONS) ctest --output-on-failure -j $(JOBS)

# Varnel.dll and ArdanisKT.exe, cross-built; their tests under Wine compare them
# with the Linux build's varnel.
windows:
	bash scripts/install-deps.sh windows
	cmake -S . -B $(BUILD)/release -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD)/release -j $(JOBS) --target varnel
	bash scripts/build-windows.sh $(BUILD)/windows $(BUILD)/release

test-windows: windows
	cd $(BUILD)/windows && ctest --output-on-failure -j $(JOBS)

# clang-format for the C++, flake8 for the Python.
format-check:
	bash scripts/install-deps.sh test
	bash scripts/format-check.sh
	bash scripts/lint-python.sh

# Each kind's extension, --type value and FileTypeId named only where the kind is described.
lint:
	bash scripts/install-deps.sh check
	python3 scripts/lint_kinds.py

bench:
	bash scripts/install-deps.sh bench
	cmake -S . -B $(BUILD)/bench -DCMAKE_BUILD_TYPE=Release -DVARNEL_BUILD_BENCH=ON -DVARNEL_BUILD_TESTS=OFF
	cmake --build $(BUILD)/bench -j $(JOBS)
	bash scripts/bench.sh $(BUILD)/bench

fuzz:
	bash scripts/install-deps.sh test
	BUILD=$(BUILD) bash scripts/fuzz.sh $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD)
