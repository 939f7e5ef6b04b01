# The two commands of the README: `make run` and `make test`. Both install what
# is missing first, so a fresh Debian machine needs nothing else.
BUILD_DIR ?= build
PREFIX ?= /usr/local
BENCH_DIR ?= build-bench
SANITIZE_DIR ?= build-sanitize
TSAN_DIR ?= build-tsan
FUZZ_DIR ?= build-fuzz
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
# Precompiled Qt and test-framework headers halve what each file costs.
PRECOMPILED_HEADERS ?= ON
# Debug information; the continuous build, which starts from nothing on a small
# machine, goes without it.
DEBUG_INFO ?= ON
# A test that hangs fails after this many seconds instead of holding the run.
TEST_TIMEOUT ?= 300

# The sanitized test run stops at the first fault; leaks that Qt, fontconfig,
# D-Bus and X keep until exit are listed in tools/sanitize/lsan.supp.
SANITIZE_ENV = ASAN_OPTIONS=detect_leaks=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/tools/sanitize/lsan.supp:print_suppressions=0 \
	UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

# A thread-sanitized run fails at the first data race it finds; races inside
# libraries not built with the sanitizer are listed in tools/sanitize/tsan.supp.
TSAN_ENV = TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:suppressions=$(CURDIR)/tools/sanitize/tsan.supp

.PHONY: deps configure build run install package test fuzzers fuzz sanitize monkey tsan bench format clean

deps:
	@tools/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS) -DVM_PRECOMPILED_HEADERS=$(PRECOMPILED_HEADERS) -DVM_DEBUG_INFO=$(DEBUG_INFO) >/dev/null

# Qt's moc is asked to look again at every build: with globbed sources and
# Ninja it otherwise misses a new Q_OBJECT header after a pull or a merge.
build: configure
	@find $(BUILD_DIR) -path '*_autogen/timestamp' -delete
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	$(BUILD_DIR)/bin/VantaMark9

# The program folder goes to $(PREFIX)/lib/vantamark9, the command vantamark9 to
# $(PREFIX)/bin, the desktop entry, file type and icon to $(PREFIX)/share. The
# desktop's caches are refreshed, so design files open in the designer at once.
install: build
	cmake --install $(BUILD_DIR) --prefix $(PREFIX)
	update-mime-database $(PREFIX)/share/mime
	update-desktop-database -q $(PREFIX)/share/applications

# A Debian package of the same installation, under /usr, in the build folder.
package: build
	cd $(BUILD_DIR) && cpack -G DEB

test: build
	QT_QPA_PLATFORM=offscreen ctest --test-dir $(BUILD_DIR) --output-on-failure --timeout $(TEST_TIMEOUT) -j $(JOBS)

# The readers' fuzz targets, built with clang's libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer in a folder of their own. A test run only replays
# their seed inputs through the readers as the program has them.
fuzzers: deps
	@cmake -S tests/fuzz -B $(FUZZ_DIR) -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVM_DEBUG_INFO=$(DEBUG_INFO) >/dev/null
	@cmake --build $(FUZZ_DIR) -j $(JOBS)

# Each fuzz target for FUZZ_SECONDS from a random seed, growing the corpus kept
# in the fuzz targets' folder. The memory limit counts the process's peak, and
# AddressSanitizer's quarantine of freed memory (256 MB unless a target sets
# less) counts in it: the metafile player's target keeps 32 MB, so that its
# limit measures the drawing.
FUZZ_SECONDS ?= 600
fuzz: fuzzers
	FUZZ_SECONDS=$(FUZZ_SECONDS) ctest --test-dir $(FUZZ_DIR) --output-on-failure --timeout $$(($(FUZZ_SECONDS) + 120)) -j $(JOBS)

# The whole program and its tests built with AddressSanitizer and
# UndefinedBehaviorSanitizer in a build folder of their own, and every test run;
# then each fuzz target tries briefly, from a fixed seed, what its seeds lead to,
# and the monkey drives the main window with random seeds for MONKEY_SECONDS.
# It goes without precompiled headers, so a file that forgets an include fails
# here and no header is precompiled with other flags.
MONKEY_SECONDS ?= 600
sanitize: fuzzers
	@cmake -S . -B $(SANITIZE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVM_SANITIZE=ON -DVM_PRECOMPILED_HEADERS=OFF -DVM_DEBUG_INFO=$(DEBUG_INFO) >/dev/null
	@find $(SANITIZE_DIR) -path '*_autogen/timestamp' -delete
	@cmake --build $(SANITIZE_DIR) -j $(JOBS)
	$(SANITIZE_ENV) QT_QPA_PLATFORM=offscreen ctest --test-dir $(SANITIZE_DIR) --output-on-failure --timeout $(TEST_TIMEOUT) -j $(JOBS)
	ctest --test-dir $(FUZZ_DIR) --output-on-failure --timeout $(TEST_TIMEOUT) -j $(JOBS)
	$(MAKE) --no-print-directory monkey BUILD_DIR=$(SANITIZE_DIR)

# The monkey's long run on the main window: random seeds for MONKEY_SECONDS,
# each faulty run reported with its seed, its steps and how to replay it.
monkey:
	$(SANITIZE_ENV) QT_QPA_PLATFORM=offscreen VM_MONKEY_SECONDS=$(MONKEY_SECONDS) \
		$(BUILD_DIR)/tests/test_monkey --gtest_filter=MainWindowMonkey.RandomSeedsForAWhile

# The merge print's threads built with ThreadSanitizer in a build folder of
# their own: only the print pipeline, the headless print and their tests are
# built, and those tests run. The long single-threaded CSV merge is left out:
# it starts no thread to check.
tsan: deps
	@cmake -S . -B $(TSAN_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVM_THREAD_SANITIZE=ON -DVM_PRECOMPILED_HEADERS=$(PRECOMPILED_HEADERS) -DVM_DEBUG_INFO=$(DEBUG_INFO) >/dev/null
	@find $(TSAN_DIR) -path '*_autogen/timestamp' -delete
	@cmake --build $(TSAN_DIR) -j $(JOBS) --target test_print_threads
	$(TSAN_ENV) QT_QPA_PLATFORM=offscreen ctest --test-dir $(TSAN_DIR) --output-on-failure --timeout $(TEST_TIMEOUT) -j $(JOBS) -E KXDCsvMerge

bench: deps
	@cmake -S . -B $(BENCH_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DVM_BUILD_TESTS=OFF -DVM_BUILD_BENCH=ON >/dev/null
	@cmake --build $(BENCH_DIR) -j $(JOBS)
	@for b in $(BENCH_DIR)/bench/bench_*; do if [ -f "$$b" ] && [ -x "$$b" ]; then QT_QPA_PLATFORM=offscreen "$$b" || exit 1; fi; done

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD_DIR) $(BENCH_DIR) $(SANITIZE_DIR) $(TSAN_DIR) $(FUZZ_DIR)
