#!/usr/bin/env bash
# Writes docs/dependencies.dot: the links between the project's libraries, as CMake sees them (cmake --graphviz),
# without tests, benchmarks, programs and outside libraries. Usage: scripts/dependency-graph.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
cmake --preset default -B "$build" >/dev/null
cat > "$build/CMakeGraphVizOptions.cmake" <<'OPTIONS'
set(GRAPHVIZ_EXTERNAL_LIBS FALSE)
set(GRAPHVIZ_EXECUTABLES FALSE)
set(GRAPHVIZ_INTERFACE_LIBS FALSE)
set(GRAPHVIZ_GENERATE_PER_TARGET FALSE)
set(GRAPHVIZ_GENERATE_DEPENDERS FALSE)
set(GRAPHVIZ_IGNORE_TARGETS "^drav_(test|bench|synthetic|branch_fixture|session_test|agents_test)" "^test_" "^render_")
OPTIONS
out="$(mktemp -d)"
(cd "$build" && cmake --graphviz="$out/deps.dot" . >/dev/null)
cp "$out/deps.dot" docs/dependencies.dot
rm -rf "$out"
echo "docs/dependencies.dot written"
