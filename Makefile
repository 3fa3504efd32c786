# Front door. `make run` and `make test` do all set-up on a fresh Debian 12
# machine: missing Debian packages, CMake configuration, build.

BUILD    ?= build
JOBS     ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_BUILD_TYPE ?= RelWithDebInfo

# Each feature keeps its own list: tools/debian-packages*.txt
PACKAGE_LISTS := $(sort $(wildcard tools/debian-packages*.txt))

.PHONY: all deps build test run clean

all: build

deps:
	@tools/install-deps.sh $(PACKAGE_LISTS)

$(BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(CMAKE_BUILD_TYPE)

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

run: build
	$(BUILD)/ui/dmsconv

clean:
	rm -rf $(BUILD)
