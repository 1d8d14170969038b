#!/usr/bin/env bash
# Runs every benchmark program of a benchmark build.
set -euo pipefail
build_dir=${1:-build/bench}
shopt -s nullglob
for b in "$build_dir"/bench/bench_*; do
  [ -f "$b" ] && [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b"
done
