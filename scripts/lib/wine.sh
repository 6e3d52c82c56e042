# Wine prefix and server for the Windows tests; source it, then call wine_up / wine_down.
# One prefix serves both the i686 and the x86_64 build (it is made after wine32 is installed).
QP_ROOT=${QP_ROOT:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}
export WINEPREFIX=${WINEPREFIX:-$QP_ROOT/build/wine/prefix}
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEDEBUG=${WINEDEBUG:--all}

wine_up() {
  if [[ ! -f $WINEPREFIX/system.reg ]]; then
    mkdir -p "$WINEPREFIX"
    /usr/lib/wine/wine64 wineboot -i >/dev/null 2>&1
  fi
  # A persistent server keeps one session for all tests: much faster, and services started by
  # `sc start` are not shut down when the last ordinary Wine process ends.
  wineserver -p
  /usr/lib/wine/wine64 cmd /c exit >/dev/null 2>&1 || true
}

wine_down() {
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
}
