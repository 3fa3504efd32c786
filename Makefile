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
OPTIONAL_LISTS := tools/debian-packages-screenshot.txt tools/debian-packages-debian-root.txt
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
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(BENCH_BUILD) $(PKG_BUILD)
	rm -rf --one-file-system build-debian*/
