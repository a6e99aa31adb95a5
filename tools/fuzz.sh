#!/usr/bin/env bash
# Builds the fuzz targets of fuzz/ with clang for libFuzzer (with AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each for MINUTES minutes (default 1) on a copy of its
# seed corpus, with its dictionary. Inputs that crash a target are left in build/fuzz/crashes/;
# copy the ones worth keeping into fuzz/regressions/<target>/. Prints executions per target.
set -euo pipefail
cd "$(dirname "$0")/.."
minutes=${1:-1}
if ! [[ $minutes =~ ^[0-9]+$ ]] || [ "$minutes" -lt 1 ]; then
  echo "usage: tools/fuzz.sh [MINUTES]  (a whole number of minutes per target, at least 1)" >&2
  exit 2
fi
./tools/setup.sh fuzz

targets=(levels aircraft settings daily_timestamp promotion_xml picture)
declare -A seeds=([levels]=data/levels.json [aircraft]=data/aircraft.json
                  [settings]=data/settings.json)
declare -A dicts=([levels]=json [aircraft]=json [settings]=json)

build=build/fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DFERNFLIGHT_FUZZ=ON -DFERNFLIGHT_BENCHMARKS=OFF -DFERNFLIGHT_WINDOW=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target "${targets[@]/#/fuzz_}"

mkdir -p "$build/crashes"
summary=()
status=0
for t in "${targets[@]}"; do
  work="$build/corpus/$t"
  mkdir -p "$work"
  cp -f fuzz/corpus/"$t"/* fuzz/regressions/"$t"/* "$work"/ 2>/dev/null || true
  [ -n "${seeds[$t]:-}" ] && cp -f "${seeds[$t]}" "$work"/
  dict="$build/$t.dict"
  cat fuzz/dict/"$t".dict > "$dict"
  [ -n "${dicts[$t]:-}" ] && cat fuzz/dict/"${dicts[$t]}".dict >> "$dict"
  log="$build/$t.log"
  echo "== fuzz_$t for $minutes min"
  if ! "$build/fuzz/fuzz_$t" "$work" -dict="$dict" -max_total_time=$((minutes * 60)) \
      -artifact_prefix="$build/crashes/$t-" -print_final_stats=1 -max_len=65536 >"$log" 2>&1; then
    status=1
    echo "fuzz_$t found a crash; see $log and $build/crashes/"
  fi
  execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
  speed=$(grep -o 'stat::average_exec_per_sec: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
  cover=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*' || echo "?")
  summary+=("fuzz_$t: $execs executions ($speed per second), coverage $cover")
done
printf '%s\n' "${summary[@]}"
exit $status
