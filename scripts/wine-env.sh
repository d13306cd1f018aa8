# Sourced by the scripts: a throwaway Wine prefix (32-bit by default, or 64-bit
# for the WOW64 tests) and an Xvfb display, both ended by stop_wine_env. Only
# what was started here is ended.

start_wine_env() {  # start_wine_env PREFIX_DIR [win32|win64]
    local arch=${2:-win32}
    case "$arch" in
        win32 | win64) ;;
        *) echo "start_wine_env: unknown prefix kind '$arch' (win32 or win64)" >&2; return 2 ;;
    esac
    export WINEPREFIX="$1" WINEARCH="$arch" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    unset WINELOADER WINESERVER
    local display
    if [ -z "${KEEP_DISPLAY:-}" ] || [ -z "${DISPLAY:-}" ]; then
        for display in $(seq 90 140); do
            [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ] || break
        done
        Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
        XVFB_PID=$!
        export DISPLAY=":$display"
        for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done
    fi
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        mkdir -p "$WINEPREFIX"
        wineboot -i </dev/null >/dev/null 2>&1
        # Without a window manager, unmanaged windows hide and close quickly.
        wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
        # Windows maps ".exe" to its file class; a fresh Wine prefix does not,
        # and its shell then gives every program the generic document icon.
        # (Both keys are shared by the 32-bit and 64-bit views.)
        wine reg add 'HKCR\.exe' /ve /t REG_SZ /d exefile /f >/dev/null 2>&1
        cp /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
        # The server wineboot started ends on its own when idle and leaves a
        # second services.exe behind: replace it by a persistent one.
        wineserver -k >/dev/null 2>&1 || true
        wineserver -w >/dev/null 2>&1 || true
    fi
    # Wine's background services must not inherit the test runner's pipes.
    wineserver -p 2>/dev/null || true
    wine wineboot </dev/null >/dev/null 2>&1
}

stop_wine_env() {
    [ -n "${WINEPREFIX:-}" ] && wineserver -k >/dev/null 2>&1 || true
    [ -n "${WINEPREFIX:-}" ] && wineserver -w >/dev/null 2>&1 || true
    if [ -n "${XVFB_PID:-}" ]; then
        kill "$XVFB_PID" 2>/dev/null || true
        wait "$XVFB_PID" 2>/dev/null || true
        XVFB_PID=
    fi
}
