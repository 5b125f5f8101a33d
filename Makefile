# The two commands a newcomer needs: `make run` and `make test`. Both install what is missing first.
BUILD      ?= build
ASAN_BUILD ?= build-asan
JOBS       ?= $(shell nproc)
ARGS       ?=
CMAKE_FLAGS ?=

.PHONY: all setup configure build run test bench perf asan content format clean

all: build

setup:
	@scripts/setup

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

configure: setup $(BUILD)/build.ninja

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/lantern-letters $(ARGS)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

bench: configure
	cmake --build $(BUILD) -j $(JOBS) --target lantern-bench
	$(BUILD)/lantern-bench $(ARGS)

# Start-up, rest, drag and memory figures in a window under Xvfb and headless, and the headless run
# of every level; by hand, never part of `make test`.
perf: build
	@scripts/setup --perf
	python3 tests/perf/window_perf.py --binary $(BUILD)/lantern-letters
	python3 tests/perf/headless_levels.py --binary $(BUILD)/lantern-letters

$(ASAN_BUILD)/build.ninja:
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLANTERN_SANITIZE=ON $(CMAKE_FLAGS)

asan: setup $(ASAN_BUILD)/build.ninja
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

content:
	@scripts/setup --content
	@$(MAKE) --no-print-directory configure
	cmake --build $(BUILD) -j $(JOBS) --target content

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
