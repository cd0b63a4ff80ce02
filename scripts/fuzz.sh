#!/usr/bin/env bash
# Builds the libFuzzer targets with clang, AddressSanitizer and UndefinedBehaviorSanitizer,
# and runs each for a bounded time (KIV_FUZZ_SECONDS, default 60) from its seed corpus; an input
# that runs longer than 10 s counts as a hang and fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${KIV_FUZZ_SECONDS:-60}
dir=build-fuzz
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKIV_FUZZ=ON \
      -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
ninja -C "$dir" fuzzers

shopt -s nullglob
fuzzers=("$dir"/bin/fuzz_*)
if [ ${#fuzzers[@]} -eq 0 ]; then
  echo "no fuzz targets"
  exit 0
fi

export ASAN_OPTIONS=detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
for f in "${fuzzers[@]}"; do
  name=$(basename "$f"); name=${name#fuzz_}
  corpus="$dir/fuzz-work/$name"
  mkdir -p "$corpus"
  seeds="$dir/bin/fuzz-corpus/$name"
  echo "-- fuzzing $name for ${seconds}s"
  "$f" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 "$corpus" $( [ -d "$seeds" ] && echo "$seeds" ) 2>&1 | tail -n 12
done
