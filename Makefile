# SPDX-License-Identifier: GPL-3.0-or-later
# Front door. `make run` and `make test` do all set-up on a fresh Debian 12 or
# 13 machine: missing Debian packages, CMake configuration, build.

BUILD    ?= build
JOBS     ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_BUILD_TYPE ?= RelWithDebInfo

# Robustness checks, each in a build directory of its own: the logic and its
# tests under AddressSanitizer and UndefinedBehaviorSanitizer (g++), and the
# libFuzzer targets (the release's clang). `make fuzz` runs each fuzz target for
# FUZZ_SECONDS; `make test` runs each for FUZZ_SMOKE_SECONDS.
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_SMOKE_SECONDS ?= 10
SANITIZE_FLAGS := -O1 -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer

# Each feature keeps its own list: tools/debian-packages*.txt. A list that
# only an optional command needs is installed by that command alone.
OPTIONAL_LISTS := tools/debian-packages-screenshot.txt tools/debian-packages-debian-root.txt \
  tools/debian-packages-web-npm.txt
PACKAGE_LISTS := $(filter-out $(OPTIONAL_LISTS),$(sort $(wildcard tools/debian-packages*.txt)))

.PHONY: all deps build test run clean

# Warnings as errors (the CMake option DMSCONV_WERROR): `make test` turns it
# on in every build directory it builds (TEST_WERROR=OFF lets it through a new
# compiler's warning while that is being fixed). The other commands configure
# a new build directory without it and leave an existing one as it is, so that
# `make run` after `make test` rebuilds nothing.
TEST_WERROR ?= ON
WERROR ?=
# $(call set_werror,DIR): with WERROR set, reconfigures DIR if its cache holds
# the other value.
set_werror = $(if $(WERROR),@grep -qx 'DMSCONV_WERROR:BOOL=$(WERROR)' $(1)/CMakeCache.txt \
  || cmake -S . -B $(1) -DDMSCONV_WERROR:BOOL=$(WERROR))
CONFIGURE_WERROR = -DDMSCONV_WERROR:BOOL=$(or $(WERROR),OFF)

all: build

deps:
	@tools/install-deps.sh $(PACKAGE_LISTS)

$(BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(CMAKE_BUILD_TYPE) $(CONFIGURE_WERROR)

build: deps $(BUILD)/CMakeCache.txt
	$(call set_werror,$(BUILD))
	cmake --build $(BUILD) -j $(JOBS)

# The sanitizer build and the short fuzz runs come first, so that the last
# lines printed are the summary of the full test suite.
test: deps
	@$(MAKE) --no-print-directory build WERROR=$(TEST_WERROR)
	@$(MAKE) --no-print-directory sanitize-test WERROR=$(TEST_WERROR)
	@$(MAKE) --no-print-directory fuzz FUZZ_SECONDS=$(FUZZ_SMOKE_SECONDS) WERROR=$(TEST_WERROR)
	@$(MAKE) --no-print-directory windows-test WERROR=$(TEST_WERROR)
	@$(MAKE) --no-print-directory windows-installer-test WERROR=$(TEST_WERROR)
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

.PHONY: sanitize-test fuzz

$(ASAN_BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DDMSCONV_BUILD_UI=OFF \
	  "-DCMAKE_CXX_FLAGS=$(SANITIZE_FLAGS)" $(CONFIGURE_WERROR)

# Any sanitizer report fails the test that made it.
sanitize-test: deps $(ASAN_BUILD)/CMakeCache.txt
	$(call set_werror,$(ASAN_BUILD))
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	UBSAN_OPTIONS=print_stacktrace=1 ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

$(FUZZ_BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
	  -DDMSCONV_BUILD_UI=OFF -DBUILD_TESTING=OFF -DDMSCONV_FUZZ=ON $(CONFIGURE_WERROR)

fuzz: deps $(FUZZ_BUILD)/CMakeCache.txt
	$(call set_werror,$(FUZZ_BUILD))
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	tools/run-fuzzers.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

# Benchmarks and the Debian package, each in a Release build directory of its
# own. Benchmarks are not tests: `make test` never runs them.
BENCH_BUILD ?= build-bench
PKG_BUILD ?= build-pkg

.PHONY: bench package

$(BENCH_BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release

bench: deps $(BENCH_BUILD)/CMakeCache.txt
	cmake --build $(BENCH_BUILD) --target bench -j $(JOBS)

$(PKG_BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(PKG_BUILD) -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF

package: deps $(PKG_BUILD)/CMakeCache.txt
	cmake --build $(PKG_BUILD) -j $(JOBS)
	cd $(PKG_BUILD) && cpack -G DEB

# Without a graphical session Qt would abort with advice to reinstall; say
# what is missing instead, in one line and before building. QT_QPA_PLATFORM
# names another way to show the window (offscreen, vnc, ...).
NO_SESSION := make run needs a graphical session (DISPLAY and WAYLAND_DISPLAY are unset): start it from a desktop, or see "The window" in README.md for a picture under Xvfb
run:
	$(if $(DISPLAY)$(WAYLAND_DISPLAY)$(QT_QPA_PLATFORM),,$(error $(NO_SESSION)))
	@$(MAKE) --no-print-directory build
	$(BUILD)/ui/dmsconv

# The picture of the window in the README (docs/dmsconv.png is a copy of it):
# the real program on a virtual X display, Greek locale, both panels
# converted.
.PHONY: screenshot
screenshot: build
	@tools/install-deps.sh tools/debian-packages-screenshot.txt
	tools/screenshot.sh $(BUILD)/ui/dmsconv $(BUILD)/dmsconv.png

# `make test` in a fresh Debian 13 root (tools/test-in-debian.sh, as root;
# CI runs it after `make test`), which also installs and starts there the
# package built here.
.PHONY: test-debian13
test-debian13: package
	tools/test-in-debian.sh --deb "$$(ls -t $(PKG_BUILD)/dmsconv_*.deb | head -n1)" trixie

# The Debian roots go with their own file system only: rm never follows a
# mount out of them.
clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(BENCH_BUILD) $(PKG_BUILD) $(WIN_TEST_BUILD)
	rm -rf --one-file-system build-debian*/

# ---- Windows: the Win32 window and the logic, cross-compiled and tested under Wine
# Its own build directory and Wine prefix (build-win-test/wineprefix). The
# pictures are decoded by the host build's embed-picture, so it follows
# `build`. Skipped, with one line, only where the cross compiler or Wine is
# missing (tools/debian-packages-windows.txt could not be installed).
WIN_TEST_BUILD ?= build-win-test
WINDOWS_TOOLCHAIN := cmake/mingw-w64-x86_64.cmake

.PHONY: windows-test

$(WIN_TEST_BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(WIN_TEST_BUILD) -DCMAKE_TOOLCHAIN_FILE=$(WINDOWS_TOOLCHAIN) \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDMSCONV_EMBED_PICTURE=$(abspath $(BUILD))/ui/embed-picture \
	  $(CONFIGURE_WERROR)

# The Wine prefix is made while the programs build (its first start takes
# tens of seconds); should that fail, the first test makes it again and
# shows why.
windows-test: build
	@if ! command -v x86_64-w64-mingw32-g++-posix >/dev/null || ! command -v wine >/dev/null; then \
	  echo "windows-test: skipped: the MinGW-w64 cross compiler or Wine is not installed (tools/debian-packages-windows.txt)"; \
	else \
	  $(MAKE) --no-print-directory $(WIN_TEST_BUILD)/CMakeCache.txt && \
	  { tests/win32/run-in-wine.sh $(abspath $(WIN_TEST_BUILD))/wineprefix true >$(WIN_TEST_BUILD)/wineprefix.log 2>&1 & \
	    prefix=$$!; \
	    $(MAKE) --no-print-directory windows-test-build; built=$$?; \
	    wait $$prefix; test $$built -eq 0; } && \
	  ctest --test-dir $(WIN_TEST_BUILD) --output-on-failure; \
	fi

.PHONY: windows-test-build
windows-test-build: build $(WIN_TEST_BUILD)/CMakeCache.txt
	$(call set_werror,$(WIN_TEST_BUILD))
	cmake --build $(WIN_TEST_BUILD) -j $(JOBS)

# The picture of the Windows window under Wine (docs/dmsconv-windows.png is a
# copy of it), filled in and converted as `make screenshot` does the Qt one.
.PHONY: screenshot-windows
screenshot-windows: windows-test-build
	@tools/install-deps.sh tools/debian-packages-screenshot.txt
	tools/screenshot-windows.sh $(WIN_TEST_BUILD)/win32/dmsconv.exe $(WIN_TEST_BUILD)/wineprefix \
	  $(WIN_TEST_BUILD)/dmsconv-windows.png
# ---- end of Windows

# ---- Windows downloads: `make windows`, the installer's test, the Windows
# start-up benchmark.
# `make windows` cross-compiles dmsconv.exe in Release into WIN_BUILD, the
# pictures decoded by the host build's embed-picture as for the Windows
# tests, copies it without its symbols and the debugging information of the
# static runtime (0.6 MB) to WIN_BUILD/dmsconv.exe, and makes the installer and the portable zip beside it
# (packaging/windows/make-packages.sh). `make test` installs, starts and
# uninstalls that installer under Wine (tests/packaging/windows-installer.sh,
# in WIN_BUILD's own Wine prefix); `make bench` times dmsconv.exe's start-up
# under Wine against bench/win32's minimal window. The test and the
# benchmark's build are skipped, with one line, where the cross compiler,
# NSIS or Wine is missing (tools/debian-packages-windows*.txt).
WIN_BUILD ?= build-win
WIN_VERSION := $(shell sed -n 's/^project(dmsconv VERSION \([0-9.]*\).*)$$/\1/p' CMakeLists.txt)
WIN_TOOLS := x86_64-w64-mingw32-g++-posix makensis zip wine wineserver Xvfb xdotool
WIN_TOOLS_MISSING = $(strip $(foreach tool,$(WIN_TOOLS),$(if $(shell command -v $(tool)),,$(tool))))
WIN_SKIPPED = skipped: $(WIN_TOOLS_MISSING) not installed (tools/debian-packages-windows*.txt)

.PHONY: windows windows-exe windows-installer-test windows-bench-build windows-clean

$(WIN_BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(WIN_BUILD) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
	  -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DDMSCONV_EMBED_PICTURE=$(abspath $(BUILD))/ui/embed-picture \
	  $(CONFIGURE_WERROR)

windows-exe: deps $(BUILD)/CMakeCache.txt $(WIN_BUILD)/CMakeCache.txt
	cmake --build $(BUILD) --target embed-picture -j $(JOBS)
	$(call set_werror,$(WIN_BUILD))
	cmake --build $(WIN_BUILD) --target dmsconv -j $(JOBS)
	x86_64-w64-mingw32-strip -o $(WIN_BUILD)/dmsconv.exe $(WIN_BUILD)/win32/dmsconv.exe

windows: windows-exe
	packaging/windows/make-packages.sh $(WIN_BUILD)/dmsconv.exe $(WIN_VERSION) $(WIN_BUILD)

# `make test` runs it after `build`, which also makes the picture decoder.
windows-installer-test: build
	@if [ -n "$(WIN_TOOLS_MISSING)" ]; then echo "windows-installer-test: $(WIN_SKIPPED)"; else \
	  $(MAKE) --no-print-directory windows && \
	  tests/packaging/windows-installer.sh $(WIN_BUILD)/dmsconv-$(WIN_VERSION)-setup.exe $(WIN_BUILD)/wineprefix; fi

# bench/CMakeLists.txt runs bench/win32/run-startup-bench.sh on what this builds.
bench: windows-bench-build
windows-bench-build: deps
	@if [ -n "$(WIN_TOOLS_MISSING)" ]; then echo "windows-bench-build: $(WIN_SKIPPED)"; else \
	  $(MAKE) --no-print-directory windows-exe && \
	  cmake --build $(WIN_BUILD) --target minimal_window native_controls_window startup_bench_win32 frameprobe -j $(JOBS); fi

clean: windows-clean
windows-clean:
	rm -rf $(WIN_BUILD)
# ---- end of the Windows downloads

# ---- Web: the window in a web browser (web/, tests/web/)
# `make web` compiles the logic to WebAssembly in WEB_BUILD
# (cmake/wasm32-wasi.cmake) and assembles the static site and the single
# file dmsconv.html in WEB_OUT, from the page that the host build's make-page
# prints from the layout table. `make serve-web` serves WEB_OUT on
# 127.0.0.1. `make test` runs the module's tests under Node and the page's in
# headless Chromium (WEB_BUILD's ctest); they are skipped, with one line, only
# where the wasm toolchain or Chromium is missing
# (tools/debian-packages-web.txt could not be installed). axe-core comes from
# npm, at the version tests/web/package-lock.json fixes.
WEB_BUILD ?= build-wasm
WEB_OUT ?= build-web
WEB_PORT ?= 8000
WEB_TOOLS := clang++-19 wasm-ld-19 node chromium chromedriver
WEB_TOOLS_MISSING = $(strip $(foreach tool,$(WEB_TOOLS),$(if $(shell command -v $(tool)),,$(tool))))

.PHONY: web web-test serve-web web-clean web-npm

$(WEB_BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(WEB_BUILD) -DCMAKE_TOOLCHAIN_FILE=cmake/wasm32-wasi.cmake -DCMAKE_BUILD_TYPE=MinSizeRel \
	  -DDMSCONV_HOST_BUILD=$(abspath $(BUILD)) -DDMSCONV_WEB_OUTPUT=$(abspath $(WEB_OUT)) \
	  $(CONFIGURE_WERROR)

web: deps $(BUILD)/CMakeCache.txt $(WEB_BUILD)/CMakeCache.txt
	cmake --build $(BUILD) --target make-page numeric-probe -j $(JOBS)
	$(call set_werror,$(WEB_BUILD))
	cmake --build $(WEB_BUILD) -j $(JOBS)

# npm itself only where no npm runs (Debian's nodejs has none).
web-npm: deps
	@command -v npm >/dev/null || tools/install-deps.sh tools/debian-packages-web-npm.txt

# As a prerequisite of `test` it runs first, so it builds BUILD with the
# same warning setting as `test` does afterwards (nothing is built twice).
test: web-test
web-test: deps
	@if [ -n "$(WEB_TOOLS_MISSING)" ]; then \
	  echo "web-test: skipped: $(WEB_TOOLS_MISSING) not installed (tools/debian-packages-web.txt)"; \
	else \
	  $(MAKE) --no-print-directory build web web-npm WERROR=$(TEST_WERROR) && \
	  ctest --test-dir $(WEB_BUILD) --output-on-failure; \
	fi

serve-web: web
	@echo "serve-web: open http://127.0.0.1:$(WEB_PORT)/ (Ctrl+C stops the server)"
	cd $(WEB_OUT) && python3 -m http.server --bind 127.0.0.1 $(WEB_PORT)

# `make bench` also measures the page (bench/web/run-web-bench.sh): its load
# in Chromium against a minimal page, a click in the module against the same
# handler native (the Release build's web-native-clicks), and the single
# file's size. It prints MISSED for a goal missed but lets the other
# benchmarks run.
WEB_LOAD_RUNS ?= 20
bench: web-bench
.PHONY: web-bench
web-bench: web $(BENCH_BUILD)/CMakeCache.txt
	@if [ -n "$(WEB_TOOLS_MISSING)" ]; then echo "web-bench: skipped: $(WEB_TOOLS_MISSING) not installed"; else \
	  cmake --build $(BENCH_BUILD) --target web-native-clicks -j $(JOBS) && \
	  bench/web/run-web-bench.sh $(WEB_OUT) $(BENCH_BUILD)/web/web-native-clicks $(WEB_LOAD_RUNS) || true; fi

# The pictures of the page (docs/dmsconv-web.png and docs/dmsconv-web-phone.png
# are copies of them), with the desktop windows' example.
.PHONY: screenshot-web
screenshot-web: web
	tools/screenshot-web.sh $(WEB_OUT) $(WEB_BUILD)/dmsconv-web.png $(WEB_BUILD)/dmsconv-web-phone.png

clean: web-clean
web-clean:
	rm -rf $(WEB_BUILD) $(WEB_OUT)
# ---- end of the web
