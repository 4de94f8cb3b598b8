# The two everyday commands:
#   make run   installs what is missing, builds the client against the development
#              service and starts both (make run API_BASE=https://… : the release
#              client against that service, no development service; FAKE_ARGS=…
#              options of the development service, e.g. "--hall-messages 10000")
#   make test  installs what is missing, builds the sanitized test build and runs every test
# Other targets: make build, make bench, make lint, make format,
#   make fake-service (the development service alone, its console on this terminal)
#   and make client (the client alone against it, from another terminal),
#   make fuzz (every fuzz target for a few minutes; FUZZ_SECONDS=N to change)
#   make screenshots (the page list in light and dark as PNG under build/screenshots/)

JOBS ?= $(shell nproc)
BUILD_DIR ?= build/release
TEST_DIR ?= build/test
BENCH_DIR ?= build/bench
DEV_DIR ?= build/dev
DEV_PORT ?= 8787
FAKE_ARGS ?=

.PHONY: deps build run client test bench lint format fake-service fuzz screenshots clean

deps:
	@bash scripts/install-deps.sh

$(BUILD_DIR)/build.ninja:
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVANE_BUILD_TESTS=OFF

build: deps $(BUILD_DIR)/build.ninja
	cmake --build $(BUILD_DIR) -j $(JOBS) --target orvane_client

run: deps
	JOBS=$(JOBS) BUILD_DIR=$(BUILD_DIR) DEV_DIR=$(DEV_DIR) DEV_PORT=$(DEV_PORT) API_BASE=$(API_BASE) bash scripts/run-client.sh $(FAKE_ARGS)

# The client alone, against the development service that make fake-service
# runs in another terminal (the same DEV_PORT); it starts no service.
client: deps
	JOBS=$(JOBS) DEV_DIR=$(DEV_DIR) DEV_PORT=$(DEV_PORT) bash scripts/run-client.sh --client-only

test: deps
	bash scripts/run-tests.sh

# Configured once: a folder with build files is only built (the build runs
# CMake again by itself when a CMake file has changed).
$(BENCH_DIR)/build.ninja:
	cmake -S . -B $(BENCH_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVANE_BUILD_TESTS=OFF -DORVANE_BUILD_BENCH=ON

bench: deps $(BENCH_DIR)/build.ninja
	cmake --build $(BENCH_DIR) -j $(JOBS)
	bash scripts/run-bench.sh $(BENCH_DIR)

FUZZ_SECONDS ?= 180
fuzz: deps
	bash scripts/run-fuzz.sh --seconds $(FUZZ_SECONDS)

lint: deps
	bash scripts/lint.sh

# The development service alone (see its --help), on DEV_PORT with the files of
# make run, its console reading this terminal; pass options as
# FAKE_ARGS="--chat-live". make client starts the client against it.
fake-service: deps
	JOBS=$(JOBS) DEV_DIR=$(DEV_DIR) DEV_PORT=$(DEV_PORT) bash scripts/run-client.sh --service-only $(FAKE_ARGS)

# Renders every page of tests/screenshots/screenshot_pages.cpp offscreen, in
# light and dark at the window sizes listed there.
$(TEST_DIR)/build.ninja:
	cmake -S . -B $(TEST_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DORVANE_SANITIZE=ON -DORVANE_SHARED_LIBS=ON -DORVANE_BUILD_TESTS=ON

screenshots: deps $(TEST_DIR)/build.ninja
	cmake --build $(TEST_DIR) -j $(JOBS) --target orvane_screenshots
	QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 $(TEST_DIR)/tests/screenshots/orvane-screenshots --out build/screenshots

format:
	git ls-files -co --exclude-standard -- "*.cpp" "*.h" | grep -vE "^build/" | xargs clang-format -i

clean:
	rm -rf build
