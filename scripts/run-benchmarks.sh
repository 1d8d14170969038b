#!/usr/bin/env bash
# Runs every benchmark program of a benchmark build to its end, even after one fails, and
# fails at the end naming those that did. Arguments after the build folder go to every
# program (for example --benchmark_repetitions=5 --benchmark_report_aggregates_only=true).
set -uo pipefail
build_dir=${1:-build/bench}
shift || true
shopt -s nullglob
failed=()
ran=0
for b in "$build_dir"/bench/bench_*; do
  [ -f "$b" ] && [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  ran=$((ran + 1))
  "$b" "$@" || failed+=("$(basename "$b")")
done
if [ "$ran" -eq 0 ]; then
  echo "no benchmark programs in $build_dir/bench" >&2
  exit 1
fi
if [ "${#failed[@]}" -gt 0 ]; then
  echo "failed: ${failed[*]}" >&2
  exit 1
fi
echo "all $ran benchmark programs ran to their end"
