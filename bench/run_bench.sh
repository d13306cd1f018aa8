#!/usr/bin/env bash
# Runs the scan benchmark in a throwaway Wine prefix and prints one table:
# the real Uninstaller.exe against the system's own `uninstaller --list` and
# against a reference program that shows the same main window template over
# the same registrations and does nothing else, for N = 20, 100, 1,000 and
# 10,000 registrations. Build first (scripts/test.sh or scripts/run.sh
# configures build/win32).
#
#   BENCH_SIZES="20 100 1000 10000"  numbers of registrations
#   BENCH_ROUNDS=5                 timed runs of each side per size
#   BENCH_LIMIT=600                seconds a run may take before it is ended
#   BENCH_ARCH=win32               win64: a 64-bit prefix, where the program also
#                                  reads the machine's 64-bit registry view
#   BENCH_PROGRAM=build/win32/Uninstaller.exe
#                                  the executable measured (an older build, say)
#   BENCH_ALSO="a.exe b.exe"       other builds timed to ready in turn with the program,
#                                  each on a line of its own (before and after a change)
#   BENCH_IN_PROCESS=1             0: only the start-up columns (ready, peer, ref),
#                                  without the in-process scans and the peak memory
#                                  (each program is closed as soon as it is ready)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
sizes=${BENCH_SIZES:-20 100 1000 10000}
rounds=${BENCH_ROUNDS:-5}
limit=${BENCH_LIMIT:-600}
arch=${BENCH_ARCH:-win32}
program=${BENCH_PROGRAM:-build/win32/Uninstaller.exe}
in_process=()
[ "${BENCH_IN_PROCESS:-1}" = 0 ] && in_process=(--no-in-process)
cmake --build build/win32 -j2 --target scan_bench bench_icon_app bench_reference_app Uninstaller \
    language_files >/dev/null

source scripts/wine-env.sh
prefix=$(mktemp -d /tmp/uninstaller-bench-prefix.XXXXXX)
cleanup() {
    stop_wine_env
    rm -rf "$prefix"
}
trap cleanup EXIT
start_wine_env "$prefix" "$arch"
# A new prefix leaves a second services.exe behind, and the desktop then
# closes between programs: start its server afresh once, before measuring.
wineserver -k
wineserver -w
wineserver -p
wine wineboot </dev/null >/dev/null 2>&1

# The program as it is shipped, in a folder of its own; the files the
# registrations' icons point at are made from the two templates.
bench_dir="$prefix/drive_c/Bench"
mkdir -p "$bench_dir/Program" "$bench_dir/Templates" "$bench_dir/Reference"
cp build/win32/bench/bench_reference_app.exe "$bench_dir/Reference/Reference.exe"
cp "$program" "$bench_dir/Program/Uninstaller.exe"
cp package/common.xml package/Uninstaller.xml "$bench_dir/Program/"
# English whatever the prefix's language: the program and the in-process scans
# both read the file named after the program.
cp build/win32/languages/Uninstaller.en.lng "$bench_dir/Program/Uninstaller.lng"
cp build/win32/bench/bench_icon_app.exe "$bench_dir/Templates/app.exe"
cp resources/app.ico "$bench_dir/Templates/app.ico"

also=()
index=0
for other in ${BENCH_ALSO:-}; do
    index=$((index + 1))
    mkdir -p "$bench_dir/Also$index"
    cp "$other" "$bench_dir/Also$index/Uninstaller.exe"
    cp package/common.xml package/Uninstaller.xml "$bench_dir/Also$index/"
    cp build/win32/languages/Uninstaller.en.lng "$bench_dir/Also$index/Uninstaller.lng"
    also+=(--also "C:\\Bench\\Also$index\\Uninstaller.exe")
    echo "also $index: $other ($(sha1sum "$other" | cut -c1-12))"
done

started=$(date +%s)
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg) (1, 5, 15 min); $(nproc) cores; $arch prefix"
echo "program: $program ($(sha1sum "$program" | cut -c1-12))"
# shellcheck disable=SC2086  # the sizes are separate arguments
wine build/win32/bench/scan_bench.exe --program 'C:\Bench\Program\Uninstaller.exe' \
    --templates 'C:\Bench\Templates' --reference 'C:\Bench\Reference\Reference.exe' --rounds "$rounds" --limit "$limit" "${in_process[@]}" "${also[@]}" $sizes
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg) (1, 5, 15 min); the run took $(($(date +%s) - started)) s"
