#!/usr/bin/env bash
# Runs the scan benchmark for N = 100, 1,000 and 10,000 registrations in a
# throwaway Wine prefix and prints one table. Build first (scripts/test.sh or
# scripts/run.sh builds build/win32).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
cmake --build build/win32 -j"$(nproc)" --target scan_bench Uninstaller >/dev/null

source scripts/wine-env.sh
prefix=$(mktemp -d /tmp/uninstaller-bench-prefix.XXXXXX)
cleanup() {
    stop_wine_env
    rm -rf "$prefix"
}
trap cleanup EXIT
start_wine_env "$prefix"

program=$(winepath -w build/win32/Uninstaller.exe 2>/dev/null)
echo "     N listed  floor  floor(s) first(s)  ratio refresh(s)  ratio peak(MiB)  peer(s) start(s)"
for n in ${BENCH_SIZES:-100 1000 10000}; do
    # Start-to-window is measured where it is asked for: N = 100.
    if [ "$n" = 100 ]; then
        wine build/win32/bench/scan_bench.exe "$n" "$program"
    else
        wine build/win32/bench/scan_bench.exe "$n"
    fi
done
echo "floor: registry reads and two icon lookups per listed entry, no window;"
echo "first: the scan while the main window initialises (hidden); refresh: a rescan"
echo "with the main window shown; peer: 'uninstaller --list' over the same keys;"
echo "start: process start to the main window shown (N = 100)."
