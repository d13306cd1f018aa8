#!/usr/bin/env bash
# Builds the program for Windows and starts it under Wine with about forty demo
# registrations, in a 32-bit prefix of its own (build/demo-prefix, kept between
# runs; its Uninstall branch is refilled each time).
#
# With a usable X display (DISPLAY set and answering) the program opens there
# and the script waits until it is closed. Without one it runs on a private
# Xvfb display: the script waits for the main window, saves a screenshot to
# build/screenshots/run.png, closes the program and ends what it started.
#
#   UNINSTALLER_LANG=de   the user's interface language as Wine reports it
#                         (through the locale), which picks the language file:
#                         de, fr, es, en, or any other two letters (English)
#   UNINSTALLER_DPI=144   the screen scale of the demo prefix: 96 (the default,
#                         100 %), 120, 144 (150 %), 192 (200 %)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

language=${UNINSTALLER_LANG:-}
dpi=${UNINSTALLER_DPI:-96}
case "$language" in
    '') locale= ;;
    en | EN) locale=en_US.UTF-8 ;;
    [a-zA-Z][a-zA-Z]) locale="${language,,}_${language^^}.UTF-8" ;;
    *) echo "UNINSTALLER_LANG: two letters, as de or fr (not '$language')" >&2; exit 2 ;;
esac
if ! [[ "$dpi" =~ ^[0-9]+$ ]] || ((dpi < 96 || dpi > 480)); then
    echo "UNINSTALLER_DPI: dots per inch from 96 to 480, as 144 (not '$dpi')" >&2
    exit 2
fi
bash scripts/install-deps.sh

cmake --no-warn-unused-cli -S . -B build/win32 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake \
    -DCMAKE_BUILD_TYPE=Release >/dev/null
# Only what the demo needs: the distribution and the driver that closes it.
cmake --build build/win32 -j"$(nproc)" --target distribution uninstaller_remote >/dev/null

program=dist/Uninstaller.exe
remote=build/win32/tests/e2e/uninstaller_remote.exe
prefix=$root/build/demo-prefix
screenshot=$root/build/screenshots/run.png
branch='HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall'

display_answers() {
    [ -n "${DISPLAY:-}" ] || return 1
    if ! command -v xdpyinfo >/dev/null; then
        export DEBIAN_FRONTEND=noninteractive
        apt-get update -qq
        apt-get install -y -qq --no-install-recommends x11-utils >/dev/null
    fi
    timeout 10 xdpyinfo >/dev/null 2>&1
}

if display_answers; then
    user_display=1
    export KEEP_DISPLAY=1
else
    user_display=
    unset KEEP_DISPLAY
fi

source scripts/wine-env.sh
trap stop_wine_env EXIT
start_wine_env "$prefix"

# A window manager places and frames the window on the user's display; on the
# bare Xvfb, Wine draws the frame itself.
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d "$([ -n "$user_display" ] && echo Y || echo N)" /f \
    >/dev/null 2>&1
# Read by each program as it starts: no restart of the prefix is needed.
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
wine reg delete "$branch" /f >/dev/null 2>&1 || true
wine regedit /s "Z:${root//\//\\}\\scripts\\demo_registrations.reg"
echo "Demo prefix: $prefix ($(grep -c '^\[' scripts/demo_registrations.reg) registrations imported)"
shown_locale=${locale:-"the prefix's"}
echo "Screen scale: $dpi DPI; locale: $shown_locale (files: $(cd dist && echo Uninstaller*.lng))"
# Wine takes the interface language from the locale of the program it starts,
# and only then: the locale goes to the program alone.
run_program() {
    if [ -n "$locale" ]; then
        LC_ALL=$locale wine "$program"
    else
        wine "$program"
    fi
}

if [ -n "$user_display" ]; then
    echo "Starting $program on $DISPLAY; close its window to end."
    status=0
    run_program || status=$?
    echo "The program ended with exit code $status."
    exit 0
fi

echo "No usable display: running on Xvfb $DISPLAY."
run_program &
program_pid=$!
if ! wine "$remote" wait; then
    kill "$program_pid" 2>/dev/null || true
    exit 1
fi
# Give Wine a moment to put the painted window onto the X screen.
sleep 1
mkdir -p "$(dirname "$screenshot")"
import -display "$DISPLAY" -window root "$screenshot"
wine "$remote" close
status=0
wait "$program_pid" || status=$?
echo "The program ended with exit code $status."
echo "Screenshot: $screenshot"
