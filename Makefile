# The two commands a newcomer needs: `make run` and `make test`. Both install what is missing first.
BUILD         ?= build
ASAN_BUILD    ?= build-asan
RELEASE_BUILD ?= build-release
TSAN_BUILD    ?= build-tsan
JOBS          ?= $(shell nproc)
ARGS          ?=
# Empty: CMake's default for this project (RelWithDebInfo).
BUILD_TYPE    ?=
CMAKE_FLAGS   ?=
# Developers' builds stop at the first warning; a plain cmake build (a packager's) does not.
WERROR        ?= ON
FUZZ_SECONDS  ?= 60

DEV_FLAGS = -DLANTERN_WERROR=$(WERROR)
# A build folder made before the warnings option existed, or with the other setting, is switched.
werror_check = grep -q '^LANTERN_WERROR:BOOL=$(WERROR)$$' $(1)/CMakeCache.txt || cmake $(1) $(DEV_FLAGS) >/dev/null

.PHONY: all setup configure build run test bench perf asan tsan release fuzz content format clean install package web web-serve web-smoke web-test

all: build

setup:
	@scripts/setup

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja $(if $(BUILD_TYPE),-DCMAKE_BUILD_TYPE=$(BUILD_TYPE)) $(DEV_FLAGS) $(CMAKE_FLAGS)

configure: setup $(BUILD)/build.ninja
	@$(call werror_check,$(BUILD))

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/lantern-letters $(ARGS)

# CTest names the tests it skipped but not why: scripts/skipped prints each one's reason after it.
# Where emscripten is installed, the browser build is tested too (make web-test; WEB_TEST=off
# leaves it out).
WEB_TEST      ?= auto
test: build
	@status=0; ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) || status=$$?; \
	  scripts/skipped $(BUILD); \
	  if [ "$(WEB_TEST)" = off ]; then \
	    echo "web-test: skipped (WEB_TEST=off)"; \
	  elif ! command -v emcc >/dev/null 2>&1; then \
	    echo "web-test: skipped: emscripten is not installed (scripts/setup --web installs it)"; \
	  else \
	    $(MAKE) --no-print-directory web-test || status=$$?; \
	  fi; \
	  exit $$status

bench: configure
	cmake --build $(BUILD) -j $(JOBS) --target lantern-bench
	$(BUILD)/lantern-bench $(ARGS)

# Start-up, rest, drag and memory figures in a window under Xvfb and headless, and the headless run
# of every level; by hand, never part of `make test`.
perf: build
	@scripts/setup --perf
	python3 tests/perf/window_perf.py --binary $(BUILD)/lantern-letters $(PERF_ARGS)
	python3 tests/perf/headless_levels.py --binary $(BUILD)/lantern-letters

# One clang build serves the sanitizer tests and the fuzz targets: address and undefined-behaviour
# sanitizers, libFuzzer's coverage instrumentation, -O1 with assertions on. Compiling the game once
# for both keeps CI's two-core run short; the instrumentation costs the tests little.
$(ASAN_BUILD)/build.ninja:
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g" -DLANTERN_SANITIZE=ON -DLANTERN_FUZZ=ON $(DEV_FLAGS) $(CMAKE_FLAGS)

asan:
	@scripts/setup --fuzz
	@$(MAKE) --no-print-directory $(ASAN_BUILD)/build.ninja
	@$(call werror_check,$(ASAN_BUILD))
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitizers/lsan.supp \
	  ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

# The ad SDK client and its simulator under the thread sanitizer: threads, blocking waits and
# callbacks at once. Builds only that test program.
$(TSAN_BUILD)/build.ninja:
	cmake -S . -B $(TSAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLANTERN_TSAN=ON $(DEV_FLAGS) $(CMAKE_FLAGS)

tsan: setup $(TSAN_BUILD)/build.ninja
	@$(call werror_check,$(TSAN_BUILD))
	cmake --build $(TSAN_BUILD) -j $(JOBS) --target tests_bridge
	TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 $(TSAN_BUILD)/tests_bridge

# `make test` on the build a packager makes (optimised, no debug information).
release:
	@$(MAKE) --no-print-directory test BUILD=$(RELEASE_BUILD) BUILD_TYPE=Release

# The fuzz targets (libFuzzer, in the sanitizer build above), each run for FUZZ_SECONDS on its seed
# corpus in fuzz/corpus. New inputs and crashes go to $(ASAN_BUILD).
fuzz:
	@scripts/setup --fuzz
	@$(MAKE) --no-print-directory $(ASAN_BUILD)/build.ninja
	@$(call werror_check,$(ASAN_BUILD))
	cmake --build $(ASAN_BUILD) -j $(JOBS) --target fuzzers
	scripts/fuzz $(ASAN_BUILD) $(FUZZ_SECONDS)

content:
	@scripts/setup --content
	@$(MAKE) --no-print-directory configure
	cmake --build $(BUILD) -j $(JOBS) --target content

# A desktop install (program, assets, menu entry, icons, metainfo); DESTDIR is honoured.
PREFIX        ?= /usr/local
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

# The Debian package, in $(BUILD)/package.
package: build
	cmake --build $(BUILD) --target package

# The game in a browser: build-web/ holds the page (index.html, the .js/.wasm, the assets' data
# file, the web manifest and the service worker). Its libraries are built once from Debian's
# sources by scripts/web-deps into a cache outside the checkout (LANTERN_WEB_CACHE).
WEB_BUILD     ?= build-web
WEB_PORT      ?= 8133
web:
	@scripts/setup --web
	@prefix=$$(scripts/web-deps | tail -n 1) && \
	  if [ ! -f $(WEB_BUILD)/build.ninja ]; then \
	    NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B $(WEB_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release \
	      -DLANTERN_WEB_PREFIX=$$prefix $(DEV_FLAGS) $(CMAKE_FLAGS); \
	  else cmake $(WEB_BUILD) -DLANTERN_WEB_PREFIX=$$prefix $(DEV_FLAGS) >/dev/null; fi
	NODE_PATH=/usr/share/nodejs cmake --build $(WEB_BUILD) -j $(JOBS)

# The page's download against its budget (gzip bytes), then the page played in headless Chromium
# as a phone (390 x 844, touch): the level, a swipe, a reload, a second tab, the offline copy.
# Serves build-web/ itself on a free loopback port.
web-test: web
	@out=$$(NODE_PATH=/usr/share/nodejs cmake --build $(WEB_BUILD) --target web-size 2>&1) || \
	  { echo "$$out"; exit 1; }; echo "$$out" | tail -n 1
	python3 tests/web/web_test.py $(WEB_BUILD)

# Serves build-web/ on loopback only, for trying the page in a browser.
web-serve: web
	@echo "web-serve: open http://127.0.0.1:$(WEB_PORT)/ (Ctrl-C stops)"
	python3 -m http.server --bind 127.0.0.1 $(WEB_PORT) --directory $(WEB_BUILD)

# Headless Chromium at a phone's size opens the page and waits for the game's first frame.
web-smoke: web
	python3 tests/web/web_smoke.py $(WEB_BUILD)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(RELEASE_BUILD) $(TSAN_BUILD) $(WEB_BUILD)
