#!/usr/bin/env bash
# Runs every libFuzzer target of a fuzz build for a bounded time and prints what it did:
#   run-fuzz.sh BUILD_FOLDER SECONDS_PER_TARGET [TARGET...]
# Each target starts from its corpus in the repository (tests/fuzz/corpus/<target>, only read) and keeps what it
# finds in BUILD_FOLDER/fuzz-work/<target>; a crash, a leak, a time-out (10 s for one input) or a sanitizer
# report is kept as BUILD_FOLDER/fuzz-work/artifacts/<target>-*. The exit code is 1 when any target found one.
set -uo pipefail

build=$1
seconds=$2
shift 2
here=$(cd "$(dirname "$0")" && pwd)
work="$build/fuzz-work"
mkdir -p "$work/artifacts"

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for exe in "$build"/tests/fuzz/fuzz_*; do
    targets+=("$(basename "$exe" | sed 's/^fuzz_//')")
  done
fi

status=0
rows=()
for target in "${targets[@]}"; do
  exe="$build/tests/fuzz/fuzz_$target"
  corpus="$work/$target"
  mkdir -p "$corpus"
  log="$work/$target.log"
  echo "== fuzz_$target for ${seconds}s"
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    "$exe" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$work/artifacts/$target-" "$corpus" "$here/corpus/$target" >"$log" 2>&1
  code=$?
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -1)
  found=$(find "$work/artifacts" -name "$target-*" | wc -l)
  if [ "$code" -ne 0 ] || [ "$found" -ne 0 ]; then
    status=1
    echo "   fuzz_$target found a fault (exit $code): see $log and $work/artifacts"
  fi
  rows+=("| \`$target\` | ${runs:-0} | $found |")
done

echo
echo "| Target | Executions | Crashes, hangs or sanitizer reports |"
echo "|---|--:|--:|"
printf '%s\n' "${rows[@]}"
exit $status
