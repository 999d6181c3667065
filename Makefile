# Two commands set up a fresh machine:
#   make run   installs what is missing, builds, and starts the main program on a demo server folder
#   make test  installs what is missing, builds, and runs every test
# Other targets: make build, make asan (tests under the sanitizers), make bench, make format, make clean.

PRESET ?= default
BUILD  := build
ROOT   := $(BUILD)/root
DEMO   := $(BUILD)/demo

.PHONY: deps configure build run test asan bench format clean

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build --preset $(PRESET) -j2

test: build
	@ctest --preset $(PRESET)

asan: deps
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j2
	@ctest --preset asan

bench: deps
	@cmake --preset bench >/dev/null
	@cmake --build --preset bench -j2
	@for b in $(BUILD)-bench/bench/drav_*bench; do echo "== $$b"; $$b; done

# The demo keeps its own settings and server folder under the build tree, made once.
run: build
	@bash scripts/run-demo.sh "$(ROOT)" "$(DEMO)"

format:
	@find src tests bench -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	@rm -rf $(BUILD) $(BUILD)-debug $(BUILD)-asan $(BUILD)-bench
