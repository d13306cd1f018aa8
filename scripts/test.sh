#!/usr/bin/env bash
# Builds everything and runs every test: the platform-free logic natively under
# AddressSanitizer and UBSan, the fuzzers for a bounded time, then the Windows
# build under Wine in a throwaway 32-bit prefix with its own Xvfb display, and
# the tests labelled wow64 in a throwaway 64-bit prefix.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
bash scripts/install-deps.sh

jobs=$(nproc)
fuzz_seconds=${FUZZ_SECONDS:-8}

echo "== Format: every source file as .clang-format says (at ${SECONDS} s)"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    sources=$(git ls-files '*.c' '*.cpp' '*.h')
else
    sources=$(find . -path ./build -prune -o \( -name '*.c' -o -name '*.cpp' -o -name '*.h' \) -print)
fi
# shellcheck disable=SC2086  # one file name per word
clang-format --dry-run --Werror $sources

echo "== Layers: includes and links as ARCHITECTURE.md's table says (at ${SECONDS} s)"
bash scripts/check-layers.sh
bash tests/layers/check_layers_test.sh >/dev/null

echo "== Native logic tests (AddressSanitizer, UBSan) (at ${SECONDS} s)"
cmake -S . -B build/native -DSANITIZE=ON -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build/native -j"$jobs" >/dev/null
ctest --test-dir build/native -j"$jobs" --output-on-failure | tail -n 3

echo "== Fuzzers, ${fuzz_seconds} s each (at ${SECONDS} s)"
CC=clang CXX=clang++ cmake -S . -B build/fuzz -DFUZZ=ON -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build/fuzz -j"$jobs" >/dev/null
for target in build/fuzz/tests/fuzz/fuzz_*; do
    [ -x "$target" ] && [ -f "$target" ] || continue
    corpus=$(mktemp -d)
    log=$(mktemp)
    if ! "$target" -max_total_time="$fuzz_seconds" -print_final_stats=1 "$corpus" >"$log" 2>&1; then
        cat "$log"
        echo "$(basename "$target"): FAILED"
        exit 1
    fi
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    echo "$(basename "$target"): $runs executions in ${fuzz_seconds} s, no finding"
    rm -rf "$corpus" "$log"
done

echo "== Windows build under Wine (at ${SECONDS} s)"
cmake --no-warn-unused-cli -S . -B build/win32 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/win32 -j"$jobs" >/dev/null

source scripts/wine-env.sh
prefix=
cleanup() {
    stop_wine_env
    [ -n "$prefix" ] && rm -rf "$prefix"
    prefix=
}
trap cleanup EXIT
# Serial: the tests share the prefix's registry. Tests labelled wow64 need a
# 64-bit system and run in a 64-bit prefix of their own afterwards.
prefix=$(mktemp -d /tmp/uninstaller-test-prefix.XXXXXX)
start_wine_env "$prefix" win32
ctest --test-dir build/win32 --output-on-failure --timeout 300 -LE wow64
cleanup

echo "== WOW64 tests in a 64-bit prefix (at ${SECONDS} s)"
prefix=$(mktemp -d /tmp/uninstaller-test-prefix64.XXXXXX)
start_wine_env "$prefix" win64
ctest --test-dir build/win32 --output-on-failure --timeout 300 -L wow64
echo "== All tests passed in ${SECONDS} s"
