# Sourced by the scripts: a throwaway 32-bit Wine prefix and an Xvfb display,
# both ended by stop_wine_env. Only what was started here is ended.

start_wine_env() {  # start_wine_env PREFIX_DIR
    export WINEPREFIX="$1" WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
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
        wine reg add 'HKCR\.exe' /ve /t REG_SZ /d exefile /f >/dev/null 2>&1
        cp /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
    fi
    # Wine's background services must not inherit the test runner's pipes.
    wineserver -p 2>/dev/null || true
    wine wineboot </dev/null >/dev/null 2>&1
}

stop_wine_env() {
    [ -n "${WINEPREFIX:-}" ] && wineserver -k >/dev/null 2>&1 || true
    if [ -n "${XVFB_PID:-}" ]; then
        kill "$XVFB_PID" 2>/dev/null || true
        wait "$XVFB_PID" 2>/dev/null || true
        XVFB_PID=
    fi
}
