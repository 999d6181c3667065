# Two commands set up a fresh machine:
#   make run   installs what is missing, builds, and starts the main program on a demo server folder
#   make test  installs what is missing, builds, and runs every test
#   make package  builds the Debian package of the installation tree (build/package/*.deb)
# Other targets: make build, make acceptance (a branch's day in the real programs under Xvfb), make asan (tests
# under the sanitizers), make bench (every benchmark beside its raw SQLite baseline), make soak (the long kill and
# concurrency run), make fuzz (libFuzzer on every outside input), make lint (the .clang-tidy checks), make
# format, make clean.

PRESET ?= default
BUILD  := build
ROOT   := $(BUILD)/root
DEMO   := $(BUILD)/demo

.PHONY: deps configure build run test acceptance asan bench soak fuzz lint format clean package

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build --preset $(PRESET) -j2

test: build
	@ctest --preset $(PRESET)

# A branch's day in the real programs under Xvfb (also part of make test); screenshots in build/acceptance.
acceptance: build
	@/usr/bin/python3 tests/acceptance/acceptance_day.py --root $(ROOT) --artefacts $(BUILD)/acceptance

asan: deps
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j2
	@ctest --preset asan

# The long reliability run: SOAK_KILLS kills per command kind, then SOAK_MINUTES of SOAK_WRITERS concurrent
# writers, and a table of what it did and found (tests/reliability). SOAK_ARGS adds options, e.g. --seed N.
SOAK_KILLS ?= 100
SOAK_MINUTES ?= 10
SOAK_WRITERS ?= 6
SOAK_ARGS ?=
soak: build
	@/usr/bin/python3 tests/reliability/reliability.py --root $(ROOT) --kills $(SOAK_KILLS) \
	  --minutes $(SOAK_MINUTES) --writers $(SOAK_WRITERS) --limit-seconds 36000 $(SOAK_ARGS)

# Every outside input under libFuzzer with the sanitizers (clang), in build-fuzz, FUZZ_SECONDS per target;
# FUZZ_TARGETS names some of them (e.g. FUZZ_TARGETS="chat_handover sms_answer").
FUZZ_SECONDS ?= 30
FUZZ_TARGETS ?=
fuzz: deps
	@cmake -S . -B $(BUILD)-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DDRAV_FUZZ=ON -DDRAV_BUILD_TESTS=OFF >/dev/null
	@cmake --build $(BUILD)-fuzz -j2 --target fuzz_targets
	@bash tests/fuzz/run-fuzz.sh $(BUILD)-fuzz $(FUZZ_SECONDS) $(FUZZ_TARGETS)

# Every benchmark prints its own time, the time of the raw SQLite statements that read the same rows
# (raw_time, seconds) and the ratio of the two. BENCH_ARGS goes to each, e.g.
#   make bench BENCH_ARGS="--benchmark_filter=Search --benchmark_min_time=0.1"
BENCH_ARGS ?=
bench: deps
	@cmake --preset bench >/dev/null
	@cmake --build --preset bench -j2
	@set -e; for b in $(BUILD)-bench/bench/drav_*bench; do echo "== $$b"; $$b $(BENCH_ARGS); done

# The demo keeps its own settings and server folder under the build tree, made once.
run: build
	@bash scripts/run-demo.sh "$(ROOT)" "$(DEMO)"

# The .clang-tidy checks over every source of the build's compile database (after a build, so the generated
# sources exist). Not part of make test.
lint: build
	@run-clang-tidy -p $(BUILD) -quiet -j2 '^$(CURDIR)/(src|tests|bench)/.*\.cpp$$'

package: build
	@cd $(BUILD) && cpack -G DEB

format:
	@find src tests bench -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	@rm -rf $(BUILD) $(BUILD)-debug $(BUILD)-asan $(BUILD)-bench $(BUILD)-fuzz
