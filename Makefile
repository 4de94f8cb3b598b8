# The two everyday commands:
#   make run   installs what is missing, builds the client against the development
#              service and starts both (make run API_BASE=https://… : the release
#              client against that service, no development service)
#   make test  installs what is missing, builds the sanitized test build and runs every test
# Other targets: make build, make bench, make lint, make format, make fake-service,
#   make fuzz (every fuzz target for a few minutes; FUZZ_SECONDS=N to change)
#   make screenshots (the page list in light and dark as PNG under build/screenshots/)

JOBS ?= $(shell nproc)
BUILD_DIR ?= build/release
TEST_DIR ?= build/test
BENCH_DIR ?= build/bench
DEV_DIR ?= build/dev
FAKE_ARGS ?=

.PHONY: deps build run test bench lint format fake-service fuzz screenshots clean

deps:
	@bash scripts/install-deps.sh

$(BUILD_DIR)/build.ninja:
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVANE_BUILD_TESTS=OFF

build: deps $(BUILD_DIR)/build.ninja
	cmake --build $(BUILD_DIR) -j $(JOBS) --target orvane_client

run: deps
	JOBS=$(JOBS) BUILD_DIR=$(BUILD_DIR) DEV_DIR=$(DEV_DIR) API_BASE=$(API_BASE) bash scripts/run-client.sh

test: deps
	bash scripts/run-tests.sh

bench: deps
	cmake -S . -B $(BENCH_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVANE_BUILD_TESTS=OFF -DORVANE_BUILD_BENCH=ON
	cmake --build $(BENCH_DIR) -j $(JOBS)
	bash scripts/run-bench.sh $(BENCH_DIR)

FUZZ_SECONDS ?= 180
fuzz: deps
	bash scripts/run-fuzz.sh --seconds $(FUZZ_SECONDS)

lint: deps
	bash scripts/lint.sh

# The development service alone (see its --help), with the accounts file of make run;
# pass options as FAKE_ARGS="--port 9000".
fake-service: deps
	cmake -S . -B $(DEV_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVANE_BUILD_TESTS=ON
	cmake --build $(DEV_DIR) -j $(JOBS) --target orvane_fake_service_app
	$(DEV_DIR)/tools/fake-service/orvane-fake-service --accounts $(DEV_DIR)/fake-service-accounts.json $(FAKE_ARGS)

# Renders every page of tests/screenshots/screenshot_pages.cpp offscreen, in
# light and dark at the window sizes listed there.
screenshots: deps
	cmake -S . -B $(TEST_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DORVANE_SANITIZE=ON -DORVANE_SHARED_LIBS=ON -DORVANE_BUILD_TESTS=ON
	cmake --build $(TEST_DIR) -j $(JOBS) --target orvane_screenshots
	QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 $(TEST_DIR)/tests/screenshots/orvane-screenshots --out build/screenshots

format:
	git ls-files -co --exclude-standard -- "*.cpp" "*.h" | grep -vE "^build/" | xargs clang-format -i

clean:
	rm -rf build
