# Shared steps of the viewer tests: a display of their own, and for the Windows builds a Wine
# prefix and server of their own that draw on it. Whatever was started is stopped at the end.
#
#   source lib.sh; lv_begin NAME [--wine EMULATOR]
#
# Set by CMake: QP_LV_WORK (folders and artefacts), QP_WT_TEMPLATE (the template Wine prefix).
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
  command -v Xvfb >/dev/null || skip "no Xvfb"
  rm -rf "$LV_DIR"
  mkdir -p "$LV_DIR"
  # Named before anything can fail: the clean-up stops and removes this prefix only, never one
  # inherited from the caller.
  [[ -n $LV_WINE ]] && export WINEPREFIX=$LV_DIR/prefix
  at_exit lv_end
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
  timeout 120 "$WT_WINE64" cmd /c exit >/dev/null 2>&1 || fatal "no Wine session"
}

# lv_run SECONDS PROGRAM [ARGS...]: runs a program of the build under test, bounded in time
# (through Wine for the Windows builds).
lv_run() {
  local seconds=$1
  shift
  timeout "$seconds" ${LV_WINE:+"$LV_WINE"} "$@"
}

# lv_app FOLDER: a copy of the viewer program (VIEWER) in FOLDER, made if need be; VIEWER then
# names the copy.
lv_app() {
  mkdir -p "$1"
  cp "$VIEWER" "$1/" || fatal "no viewer $VIEWER"
  VIEWER=$1/$(basename "$VIEWER")
}

# lv_path FILE: the file's name as the program under test takes it (its Windows path under Wine).
lv_path() {
  if [[ -n $LV_WINE ]]; then
    WINEDEBUG=-all timeout 30 winepath -w "$1" 2>/dev/null
  else
    printf '%s' "$1"
  fi
}

# Waits for the window of the viewer program just started and keeps its id in WID.
lv_viewer_window() {
  WID=$(timeout 30 xdotool search --sync --onlyvisible --name '^LOG Viewer$' 2>/dev/null | head -1)
  [[ -n $WID ]] || fatal "no viewer window"
}

# The viewer's text through TEXT_TOOL, one line a row, without CRs and without the empty row
# after the last break.
lv_viewer_text() {
  if [[ -n $LV_WINE ]]; then
    lv_run 30 "$TEXT_TOOL" 2>/dev/null
  else
    xdotool windowfocus --sync "$WID" key --clearmodifiers ctrl+a ctrl+c 2>/dev/null
    "$TEXT_TOOL" text
  fi | tr -d '\r' | sed -e '$a\' | sed -e '${/^$/d}'
}

# True once the viewer program (VIEWER_PID) has ended with 0, within 20 seconds.
lv_ended_with_zero() { wait_exit "$VIEWER_PID" 20; }

lv_end() {
  if [[ -n $LV_WINE && -d ${WINEPREFIX:-} ]]; then
    wt_stop_server
    rm -rf "$WINEPREFIX"
  fi
  if [[ -n $LV_XVFB_PID ]]; then
    kill "$LV_XVFB_PID" 2>/dev/null
    wait "$LV_XVFB_PID" 2>/dev/null
  fi
}
