# Shared steps of the viewer tests: a display of their own, and for the Windows builds a Wine
# prefix and server of their own that draw on it. Whatever was started is stopped at the end.
#
#   source lib.sh; lv_begin NAME [--wine EMULATOR]
#
# Set by CMake: QP_LV_WORK (folders and artefacts), QP_WT_TEMPLATE (the template Wine prefix).
set -uo pipefail
LV_HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$LV_HERE/../win/lib.sh"

lv_begin() {
  LV_NAME=$1
  shift
  LV_WINE=
  if [[ ${1:-} == --wine ]]; then
    LV_WINE=$2
    shift 2
  fi
  LV_DIR=$QP_LV_WORK/$LV_NAME
  LV_XVFB_PID=
  command -v Xvfb >/dev/null || { echo "skipped: no Xvfb"; exit 77; }
  rm -rf "$LV_DIR"
  mkdir -p "$LV_DIR"
  # Named before anything can fail: the clean-up stops and removes this prefix only, never one
  # inherited from the caller.
  [[ -n $LV_WINE ]] && export WINEPREFIX=$LV_DIR/prefix
  trap lv_end EXIT
  lv_display
  if [[ -n $LV_WINE ]]; then lv_wine_session; fi
}

# A display of the test's own (the Windows tests' helper), stopped by lv_end.
lv_display() {
  wt_display "$LV_DIR" 1280x1024x24
  LV_XVFB_PID=$WT_XVFB_PID
}

# The display is exported before the session's first Wine process, which ties the session to it.
lv_wine_session() {
  set +e
  export QP_WT_TEMPLATE WINEDEBUG=-all
  wt_template
  wt_clone_prefix "$WINEPREFIX"
  wineserver -p
  timeout 120 /usr/lib/wine/wine64 cmd /c exit >/dev/null 2>&1 || wt_fail "no Wine session"
}

# lv_run SECONDS PROGRAM [ARGS...]: runs a program of the build under test, bounded in time
# (through Wine for the Windows builds).
lv_run() {
  local seconds=$1
  shift
  timeout "$seconds" ${LV_WINE:+"$LV_WINE"} "$@"
}

lv_end() {
  local rc=$?
  trap - EXIT
  if [[ -n $LV_WINE && -d ${WINEPREFIX:-} ]]; then
    wineserver -k 2>/dev/null
    timeout 20 wineserver -w 2>/dev/null
    rm -rf "$WINEPREFIX"
  fi
  if [[ -n $LV_XVFB_PID ]]; then
    kill "$LV_XVFB_PID" 2>/dev/null
    wait "$LV_XVFB_PID" 2>/dev/null
  fi
  exit $rc
}
