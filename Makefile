# Two commands set up a fresh machine:
#   make run   installs what is missing, builds, and starts the main program on a demo server folder
#   make test  installs what is missing, builds, and runs every test
#   make package  builds the Debian package of the installation tree (build/package/*.deb)
# Other targets: make build, make acceptance (a branch's day in the real programs under Xvfb), make asan (tests
# under the sanitizers), make bench (every benchmark beside its raw SQLite baseline), make lint (the .clang-tidy
# checks), make format, make clean.

PRESET ?= default
BUILD  := build
ROOT   := $(BUILD)/root
DEMO   := $(BUILD)/demo

.PHONY: deps configure build run test acceptance asan bench lint format clean package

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
	@rm -rf $(BUILD) $(BUILD)-debug $(BUILD)-asan $(BUILD)-bench
