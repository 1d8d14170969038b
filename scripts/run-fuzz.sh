#!/bin/bash
# Runs the libFuzzer targets of a fuzz build one after another, each for a given number of
# seconds on a corpus started from its seeds, and ends with a failure when any found something.
#   run-fuzz.sh <build folder> <seconds a target> [target...]   (no target: all of them)
set -u
build=$(cd "$1" && pwd)
seconds=$2
shift 2
list="$build/fuzz/targets.txt"
[ -f "$list" ] || { echo "no $list: configure with -DKELVANE_FUZZ=ON first" >&2; exit 2; }
root=$(cd "$(dirname "$0")/.." && pwd)
wanted=" $* "
failed=""
while read -r name seeds; do
  [ -z "$name" ] && continue
  [ $# -gt 0 ] && [[ "$wanted" != *" $name "* ]] && continue
  corpus="$build/corpus/$name"
  findings="$build/findings/$name"
  mkdir -p "$corpus" "$findings" "$build/logs"
  for folder in $seeds; do
    find "$folder" -maxdepth 1 -type f -exec cp -n {} "$corpus/" \;
  done
  echo "== $name: $seconds s, $(ls "$corpus" | wc -l) inputs in $corpus"
  (cd "$build" && QT_QPA_PLATFORM=offscreen \
    ASAN_OPTIONS=detect_leaks=1 \
    LSAN_OPTIONS=suppressions=$root/tests/lsan.supp:print_suppressions=0 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "./fuzz/fuzz_$name" "$corpus" -max_total_time="$seconds" -max_len=65536 \
      -rss_limit_mb=4096 -timeout=10 -artifact_prefix="$findings/" -print_final_stats=1) \
    > "$build/logs/$name.log" 2>&1
  status=$?
  grep -E '^#[0-9]+ +DONE|^stat::(number_of_executed_units|average_exec_per_sec|new_units_added)' \
    "$build/logs/$name.log" | sed "s/^/   /"
  if [ $status -ne 0 ] || [ -n "$(ls -A "$findings")" ]; then
    echo "   FINDING: see $build/logs/$name.log and $findings"
    failed="$failed $name"
  fi
done < "$list"
[ -z "$failed" ] || { echo "fuzz findings in:$failed" >&2; exit 1; }
