#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for a given time, one after
# the other, on the seed corpus in fuzz/corpus/TARGET plus what earlier runs
# found (kept in the build directory, never in fuzz/corpus).
#
#   fuzz/run.sh [SECONDS] [TARGET...]    default: 60 seconds, every target
#
# Targets: decryption (record file bytes), recordliteral (record literal text),
# roundtrip (any record written to a file and read back), names (file names,
# counted.txt, pay.ini, tax.ini and the arrangements file).
# Prints one line of figures per target; the whole libFuzzer output goes to
# BUILD/logs/TARGET.log and an input that broke a target to
# BUILD/artifacts/TARGET/. Exits non-zero when any target found something.
# BUILD is build-fuzz beside this folder, or $SALARY_FUZZ_BUILD.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(decryption recordliteral roundtrip names)
case $seconds in
'' | *[!0-9]*)
    echo "usage: fuzz/run.sh [SECONDS] [TARGET...]" >&2
    exit 2
    ;;
esac

build=${SALARY_FUZZ_BUILD:-build-fuzz}
cmake -S . -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DSALARY_FUZZ=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" --parallel 2 --target "${targets[@]/#/fuzz_}" >/dev/null

status=0
for target in "${targets[@]}"; do
    corpus=$build/corpus/$target
    artifacts=$build/artifacts/$target
    log=$build/logs/$target.log
    mkdir -p "$corpus" "$artifacts" "$(dirname "$log")"
    options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
        -artifact_prefix="$artifacts/")
    [ -f "fuzz/$target.dict" ] && options+=(-dict="fuzz/$target.dict")

    result=0
    "$build/fuzz/fuzz_$target" "${options[@]}" "$corpus" "fuzz/corpus/$target" >"$log" 2>&1 ||
        result=$?

    # The last status line holds the coverage, the final stats the rest.
    last=$(grep -E '^#[0-9]+' "$log" | tail -n 1 || true)
    stat() { sed -n "s/^stat::$1: *//p" "$log" | tail -n 1; }
    field() { sed -n "s/.* $1: \([0-9a-zA-Z/]*\).*/\1/p" <<<"$last"; }
    printf '%s: %s runs in %s s, %s exec/s, cov %s, ft %s, corpus %s, peak %s MB, ' \
        "fuzz_$target" "$(stat number_of_executed_units)" "$seconds" \
        "$(stat average_exec_per_sec)" "$(field cov)" "$(field ft)" "$(field corp)" \
        "$(stat peak_rss_mb)"
    if [ "$result" -eq 0 ]; then
        echo "no finding"
    else
        echo "FINDING (exit $result), see $log"
        tail -n 40 "$log" >&2
        status=1
    fi
done
exit $status
