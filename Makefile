# SPDX-License-Identifier: GPL-3.0-or-later
# Front door. `make run` and `make test` do all set-up on a fresh Debian 12 or
# 13 machine: missing Debian packages, CMake configuration, build.

JOBS ?= $(shell nproc 2>/dev/null || echo 2)

# ---- Build folders
# Each is made from the CMake preset of the same name (CMakePresets.json),
# which holds its settings; an IDE finds them there too.
BUILD      := build
ASAN_BUILD := build-asan
FUZZ_BUILD := build-fuzz
BENCH_BUILD := build-bench
PKG_BUILD  := build-pkg
WIN_BUILD  := build-win
WEB_BUILD  := build-wasm
WEB_OUT    := build-web

# Warnings as errors (the CMake option DMSCONV_WERROR) are set by each
# folder's preset, whichever command configures it. WERROR=OFF (or ON) on the
# command line overrides it for the folders that command configures, to get
# past a new compiler's warning while it is being fixed; the next command
# without it goes back to the preset's.
WERROR ?=
# $(call configure,PRESET,FOLDER): configures FOLDER from PRESET when it has
# no CMake cache yet, when CMakePresets.json has changed since it was last
# configured from it, and when WERROR differs from the override it was
# configured with (both in FOLDER/preset.stamp; CMake leaves an unchanged
# cache untouched).
configure = @if [ ! -f $(2)/CMakeCache.txt ] || [ ! CMakePresets.json -ot $(2)/preset.stamp ] || \
  [ "$$(cat $(2)/preset.stamp)" != "$(WERROR)" ]; then \
  cmake --preset $(1) $(if $(WERROR),-DDMSCONV_WERROR:BOOL=$(WERROR)) && echo "$(WERROR)" >$(2)/preset.stamp; fi
# A make started by a target that has done the set-up (deps) skips it: the
# set-up runs once per command.
SUBMAKE = $(MAKE) --no-print-directory DMSCONV_DEPS_DONE=1
# $(call sub_make,TARGET): one step of `make test`, and the time it took.
sub_make = @start=$$(date +%s); $(SUBMAKE) $(1); status=$$?; \
  echo "make test: $(firstword $(1)) took $$(($$(date +%s) - start)) s"; exit $$status

.PHONY: all deps build run test clean
all: build

# ---- Set-up
# Each need keeps its own list: tools/debian-packages*.txt. A command
# installs the lists of what it does and no more: `make deps`, and so
# `make test` and `make bench`, every list but those of optional commands,
# which only those commands install; `make build`, `make run` and
# `make check` only the window's (the compiler, CMake, Qt and its translation
# tools, the faces); `make web`, `make windows` and `make package` those and
# their own toolchain's.
OPTIONAL_LISTS := tools/debian-packages-screenshot.txt tools/debian-packages-debian-root.txt \
  tools/debian-packages-web-npm.txt tools/debian-packages-release.txt
PACKAGE_LISTS := $(filter-out $(OPTIONAL_LISTS),$(sort $(wildcard tools/debian-packages*.txt)))
WINDOW_LISTS := tools/debian-packages.txt tools/debian-packages-ui.txt
DEPS_build := $(WINDOW_LISTS)
DEPS_check := $(WINDOW_LISTS)
DEPS_web := $(WINDOW_LISTS) tools/debian-packages-web.txt
DEPS_windows := $(WINDOW_LISTS) tools/debian-packages-windows.txt tools/debian-packages-windows-packaging.txt
# The package build runs the check tests.
DEPS_package := $(DEPS_check) tools/debian-packages-deb.txt

deps:
ifndef DMSCONV_DEPS_DONE
	@tools/install-deps.sh $(PACKAGE_LISTS)
endif

# deps-COMMAND: the set-up of one command, DEPS_COMMAND.
DEPS_COMMANDS := deps-build deps-check deps-web deps-windows deps-package
.PHONY: $(DEPS_COMMANDS)
$(DEPS_COMMANDS): deps-%:
ifndef DMSCONV_DEPS_DONE
	@tools/install-deps.sh $(DEPS_$*)
endif

# ---- The program
build: deps-build
	$(call configure,default,$(BUILD))
	cmake --build --preset default -j $(JOBS)

# Without a graphical session Qt would abort with advice to reinstall; say
# what is missing instead, in one line and before building. QT_QPA_PLATFORM
# names another way to show the window (offscreen, vnc, ...).
NO_SESSION := make run needs a graphical session (DISPLAY and WAYLAND_DISPLAY are unset): start it from a desktop, or see "The window" in README.md for a picture under Xvfb
# Only the program and what it is built from, not the tests.
run:
	$(if $(DISPLAY)$(WAYLAND_DISPLAY)$(QT_QPA_PLATFORM),,$(error $(NO_SESSION)))
	@$(MAKE) --no-print-directory deps-build
	$(call configure,default,$(BUILD))
	cmake --build --preset default --target dmsconv -j $(JOBS)
	$(BUILD)/ui/dmsconv

# ---- Tests
# The sanitizer build and the short fuzz runs come first, so that the last
# lines printed are the summary of the full test suite.
test: deps
	$(call sub_make,build)
	$(call sub_make,sanitize-test)
	$(call sub_make,fuzz FUZZ_SECONDS=$(FUZZ_SMOKE_SECONDS))
	$(call sub_make,windows-test)
	$(call sub_make,windows-installer-test)
	$(call sub_make,web-test)
	@start=$$(date +%s); ctest --preset default -j $(JOBS); status=$$?; \
	  echo "make test: the full suite of $(BUILD) took $$(($$(date +%s) - start)) s"; exit $$status

# The inner loop of a change to the logic, the layout table or the Qt
# window: builds build/ and runs the logic and layout tests and the window's
# offscreen tests (the check test preset), without the display servers, the
# screen reader, the package, the other builds and the browsers.
.PHONY: check
check: deps-check
	@$(SUBMAKE) build
	ctest --preset check -j $(JOBS)

# The logic, the window and their tests under AddressSanitizer and
# UndefinedBehaviorSanitizer (g++), run offscreen; the tests that need a
# real display server, a screen reader or the package stay out (the asan
# test preset). Any report fails the test that made it.
.PHONY: sanitize-test
sanitize-test: deps
	$(call configure,asan,$(ASAN_BUILD))
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

# The libFuzzer targets (the release's clang): `make fuzz` runs each for
# FUZZ_SECONDS, `make test` for FUZZ_SMOKE_SECONDS.
FUZZ_SECONDS ?= 60
FUZZ_SMOKE_SECONDS ?= 10
.PHONY: fuzz
fuzz: deps
	$(call configure,fuzz,$(FUZZ_BUILD))
	cmake --build --preset fuzz -j $(JOBS)
	tools/run-fuzzers.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

# ---- Benchmarks (not tests: `make test` never runs them), in Release. The
# Windows start-up benchmark runs on what windows-bench-build builds.
.PHONY: bench
# The page's benchmark (web-bench) runs after the others, whatever they gave;
# `make bench` succeeds only when both do.
bench: deps windows-bench-build
	$(call configure,bench,$(BENCH_BUILD))
	@status=0; cmake --build --preset bench -j $(JOBS) || status=1; \
	  $(SUBMAKE) web-bench || status=1; exit $$status

# ---- The Debian package (debian/), built the Debian way by
# dpkg-buildpackage from a clean copy of the sources in build-pkg/
# (tools/build-deb.sh), with the check tests. Its file name is written to
# build-pkg/deb-file-name. With SOURCE_DATE_EPOCH set to the same time, the
# same sources give the same .deb, byte for byte.
.PHONY: package
package: deps-package
	tools/build-deb.sh $(PKG_BUILD)
	@echo "package: $(PKG_BUILD)/$$(cat $(PKG_BUILD)/deb-file-name)"

# `make test` in a fresh Debian 13 root (tools/test-in-debian.sh, as root;
# CI runs it after `make test`), which also installs and starts there the
# package built here, without its check tests (`make test` runs them).
.PHONY: test-debian13
test-debian13:
	DEB_BUILD_OPTIONS=nocheck $(MAKE) --no-print-directory package
	tools/test-in-debian.sh --deb "$(PKG_BUILD)/$$(cat $(PKG_BUILD)/deb-file-name)" trixie

# The picture of the window in the README (docs/dmsconv.png is a copy of it):
# the real program on a virtual X display, Greek locale, both panels
# converted.
.PHONY: screenshot
screenshot: build
	@tools/install-deps.sh tools/debian-packages-screenshot.txt
	tools/screenshot.sh $(BUILD)/ui/dmsconv $(BUILD)/dmsconv.png

# ---- Windows: the Win32 window, cross-compiled once, into build-win
# The tests run under Wine in its one Wine prefix (build-win/wineprefix),
# on the same win32/dmsconv.exe that `make windows` strips of its symbols
# and the static runtime's debugging information (0.6 MB) into
# build-win/dmsconv.exe and ships, in the installer and the portable zip
# (packaging/windows/make-packages.sh). `make test` runs the tests, then
# installs, starts and uninstalls that installer under Wine
# (tests/packaging/windows-installer.sh); `make bench` times dmsconv.exe's
# start-up under Wine. The pictures are decoded by the native embed-picture
# that the windows build makes first. Each step is skipped, with one line,
# where a tool is missing (tools/debian-packages-windows*.txt could not be
# installed).
WIN_VERSION := $(shell cat VERSION)
WIN_SETUP := $(WIN_BUILD)/dmsconv-$(WIN_VERSION)-setup.exe
WIN_BUILD_TOOLS := x86_64-w64-mingw32-g++-posix wine wineserver Xvfb
WIN_PACKAGE_TOOLS := $(WIN_BUILD_TOOLS) makensis zip unzip xdotool
# $(call missing_tools,TOOLS): those of TOOLS not installed (looked up when a
# recipe runs, after deps).
missing_tools = $(strip $(foreach tool,$(1),$(if $(shell command -v $(tool)),,$(tool))))
# $(call win_skip,STEP,TOOLS,COMMANDS): COMMANDS, or one line saying why not.
win_skip = @missing="$(call missing_tools,$(2))"; \
  if [ -n "$$missing" ]; then echo "$(1): skipped: $$missing not installed (tools/debian-packages-windows*.txt)"; \
  else $(3); fi

.PHONY: windows windows-exe windows-test windows-installer-test windows-bench-build screenshot-windows

# Only the program (and the native picture decoder it builds first).
# strip writes the PE header afresh, with a link time stamp that Debian's
# binutils take from SOURCE_DATE_EPOCH, by default the last commit's time,
# so that the same sources give the same program.
windows-exe: deps-windows
	$(call configure,windows,$(WIN_BUILD))
	cmake --build --preset windows --target dmsconv -j $(JOBS)
	SOURCE_DATE_EPOCH=$${SOURCE_DATE_EPOCH:-$$(git log -1 --format=%ct 2>/dev/null || echo 0)} \
	  x86_64-w64-mingw32-strip -o $(WIN_BUILD)/dmsconv.exe $(WIN_BUILD)/win32/dmsconv.exe

windows: windows-exe
	packaging/windows/make-packages.sh $(WIN_BUILD)/dmsconv.exe $(WIN_VERSION) $(WIN_BUILD)

# The first test makes the Wine prefix (tests/win32/run-in-wine.sh).
windows-test: deps
	$(call win_skip,windows-test,$(WIN_BUILD_TOOLS), \
	  $(SUBMAKE) windows-exe && \
	  cmake --build --preset windows -j $(JOBS) && ctest --preset windows)

windows-installer-test: deps
	$(call win_skip,windows-installer-test,$(WIN_PACKAGE_TOOLS), \
	  $(SUBMAKE) windows && \
	  tests/packaging/windows-installer.sh $(WIN_SETUP) $(WIN_BUILD)/wineprefix)

# bench/CMakeLists.txt runs bench/win32/run-startup-bench.sh on what this builds.
windows-bench-build: deps
	$(call win_skip,windows-bench-build,$(WIN_BUILD_TOOLS), \
	  $(SUBMAKE) windows-exe && \
	  cmake --build --preset windows --target minimal_window native_controls_window startup_bench_win32 frameprobe -j $(JOBS))

# The picture of the Windows window under Wine (docs/dmsconv-windows.png is a
# copy of it), filled in and converted as `make screenshot` does the Qt one.
screenshot-windows: windows-exe
	@tools/install-deps.sh tools/debian-packages-screenshot.txt
	tools/screenshot-windows.sh $(WIN_BUILD)/win32/dmsconv.exe $(WIN_BUILD)/wineprefix \
	  $(WIN_BUILD)/dmsconv-windows.png

# ---- Web: the window in a web browser (web/, tests/web/), in build-wasm
# `make web` compiles the logic to WebAssembly (the web preset,
# cmake/wasm32-wasi.cmake) and assembles the static site and the single file
# dmsconv.html in build-web/, from the page that the native make-page, which
# the web build makes first, prints from the layout table. `make serve-web`
# serves build-web/ on 127.0.0.1. `make test` runs the module's tests under
# Node and the page's in headless Chromium; they are skipped, with one line,
# only where the wasm toolchain or Chromium is missing
# (tools/debian-packages-web*.txt could not be installed). axe-core comes
# from npm, at the version tests/web/package-lock.json fixes.
WEB_PORT ?= 8000
WEB_TOOLS := clang++-19 wasm-ld-19 node chromium chromedriver
# $(call web_skip,STEP,COMMANDS): COMMANDS, or one line saying why not.
web_skip = @missing="$(call missing_tools,$(WEB_TOOLS))"; \
  if [ -n "$$missing" ]; then echo "$(1): skipped: $$missing not installed (tools/debian-packages-web*.txt)"; \
  else $(2); fi

.PHONY: web web-npm web-test serve-web web-bench screenshot-web

web: deps-web
	$(call configure,web,$(WEB_BUILD))
	cmake --build --preset web -j $(JOBS)

# npm itself only where no npm runs (Debian's nodejs has none).
web-npm: deps
	@command -v npm >/dev/null || tools/install-deps.sh tools/debian-packages-web-npm.txt

web-test: deps
	$(call web_skip,web-test,$(SUBMAKE) web web-npm && ctest --preset web)

serve-web: web
	@echo "serve-web: open http://127.0.0.1:$(WEB_PORT)/ (Ctrl+C stops the server)"
	cd $(WEB_OUT) && python3 -m http.server --bind 127.0.0.1 $(WEB_PORT)

# Run by `make bench` after the other benchmarks (bench/web/run-web-bench.sh):
# the page's first and repeat visits in Chromium against their floors, a
# click and a key press to the next frame against the page without its
# module, a click in the module against the same handler native (the bench
# build's web-native-clicks), and the single file's size. Exits 1 when a
# goal is MISSED or UNDECIDED (bench/web/verdict.py).
WEB_LOAD_RUNS ?= 10
# Without the tools it is NOT RUN, which fails `make bench` as a miss does.
web-bench: deps
	@missing="$(call missing_tools,$(WEB_TOOLS))"; \
	if [ -n "$$missing" ]; then echo "web-bench: NOT RUN: $$missing not installed (tools/debian-packages-web*.txt)"; exit 2; fi
	$(SUBMAKE) web
	cmake --build $(BENCH_BUILD) --target web-native-clicks -j $(JOBS)
	bench/web/run-web-bench.sh $(WEB_OUT) $(BENCH_BUILD)/web/web-native-clicks $(WEB_LOAD_RUNS)

# The pictures of the page (docs/dmsconv-web.png and docs/dmsconv-web-phone.png
# are copies of them), with the desktop windows' example.
screenshot-web: web
	tools/screenshot-web.sh $(WEB_OUT) $(WEB_BUILD)/dmsconv-web.png $(WEB_BUILD)/dmsconv-web-phone.png \
	  $(WEB_BUILD)/dmsconv-web-landscape.png

# ---- Releases: every download of the checked-out commit in dist/, with
# SHA256SUMS and a .buildinfo (tools/release.sh), signed when
# DMSCONV_SIGNING_KEY names a gpg key; the same bytes from every build of a
# commit, which `make release-check` shows by making it twice in two fresh
# clones under different conditions (tools/release-check.sh; its folders and
# diffoscope's reports stay in build-release-check/). `make release-merge`
# gathers the dist/ folders of several Debian releases (RELEASE_PARTS) into
# RELEASE_DIST with one SHA256SUMS (tools/release-sums.sh), as the forge's
# workflow does (.github/workflows/release.yml).
RELEASE_DIST ?= dist
RELEASE_PARTS ?=
.PHONY: release release-check release-merge release-deps
release-deps:
	@tools/install-deps.sh tools/debian-packages-release.txt

release: release-deps
	tools/release.sh $(RELEASE_DIST)

release-check: release-deps
	tools/release-check.sh build-release-check

release-merge:
	tools/release-sums.sh $(RELEASE_DIST) $(RELEASE_PARTS)

# ---- Cleaning
# The Debian roots go with their own file system only: rm never follows a
# mount out of them.
clean:
	rm -rf dist build-release-check $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(BENCH_BUILD) $(PKG_BUILD) $(WIN_BUILD) $(WEB_BUILD) $(WEB_OUT)
	rm -rf --one-file-system build-debian*/
