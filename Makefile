# Dexaro: `make run` starts the app, `make test` runs every test.
BUILD_DIR ?= build
BUILD_TYPE ?= Release
JOBS ?= $(shell nproc)
# Fuzzing harnesses (clang, libFuzzer + ASan/UBSan, core modules only).
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 20
FUZZ_ONLY ?=
# make install: where the desktop finds Dexaro (DESTDIR=... stages it elsewhere).
PREFIX ?= /usr/local
# Unit tests of core/ and the CLI under ASan and UBSan.
SANITIZE_DIR ?= build-sanitize
SANITIZE_TESTS = $(basename $(notdir $(wildcard tests/core/*/tst_*.cpp tests/host/cli/tst_*.cpp)))

.PHONY: all setup configure build run test bench format clean fuzz fuzz-smoke test-sanitize install package

all: build

setup:
	@bash scripts/setup.sh

$(BUILD_DIR)/build.ninja:
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE)

configure: setup $(BUILD_DIR)/build.ninja

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	$(BUILD_DIR)/host/dexaro

test: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

# The programs, the shared library, the menu entry, icons, AppStream data,
# the man page and the shell completions under PREFIX.
install: build
	cmake --install $(BUILD_DIR) --prefix $(PREFIX)

# A .deb in $(BUILD_DIR) with the same files under /usr.
package: build
	cd $(BUILD_DIR) && cpack -G DEB

bench: configure
	cmake --build $(BUILD_DIR) --target benchmarks -j $(JOBS)
	@echo "Benchmarks are in $(BUILD_DIR)/bench; see bench/README.md"

$(FUZZ_DIR)/build.ninja:
	CC=clang CXX=clang++ cmake -S tests/fuzz -B $(FUZZ_DIR) -G Ninja

fuzz: setup $(FUZZ_DIR)/build.ninja
	cmake --build $(FUZZ_DIR) -j $(JOBS)

# Every harness over its seed corpus, then FUZZ_SECONDS of mutation each;
# any crash, sanitizer report, failed check, timeout or memory blow-up fails.
fuzz-smoke: fuzz
	bash tests/fuzz/run.sh $(FUZZ_DIR) $(FUZZ_SECONDS) $(FUZZ_ONLY)

$(SANITIZE_DIR)/build.ninja:
	cmake -S . -B $(SANITIZE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug \
	  -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-omit-frame-pointer" \
	  -DCMAKE_C_FLAGS="-fsanitize=address,undefined -fno-omit-frame-pointer"

# Builds what it can (-k 0) and runs every test that built, so one broken
# target still shows the others' results; the target fails if either failed.
test-sanitize: setup $(SANITIZE_DIR)/build.ninja
	built=0; cmake --build $(SANITIZE_DIR) -j $(JOBS) --target $(SANITIZE_TESTS) -- -k 0 || built=1; \
	ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:strict_string_checks=1 \
	UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	  ctest --test-dir $(SANITIZE_DIR) --output-on-failure -j $(JOBS) \
	  -R '^($(subst $(eval) ,|,$(strip $(SANITIZE_TESTS))))$$' && exit $$built

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD_DIR)
