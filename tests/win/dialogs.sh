#!/bin/bash
# The install and uninstall dialogs, shown for real under Xvfb, photographed (artefacts beside
# the test's logs) and dismissed: a failed install or uninstall shows its error box whether or
# not /silent was given, and then no success box; a plain /install shows the success box.
# usage: dialogs.sh NAME EMULATOR EXE SVCCTL SERVICE "DISPLAY"
source "$(dirname "$0")/lib.sh"
WT_SVCCTL=$4 WT_SERVICE=$5 display=$6
wt_begin "$1" "$2" "$3" --display

# Runs the executable with the arguments, dismisses the box titled TITLE (if one is expected)
# and checks that the box held TEXT and was the only one.
expect_box() {
  local title=$1 shot=$2 text=$3
  shift 3
  wt_run "$@" &
  local pid=$!
  if [[ -n $title ]]; then
    wt_dismiss_box "$title" "$shot" || { kill "$pid"; wt_fail "no \"$title\" box for $*"; }
  fi
  wait "$pid" || wt_fail "$* exited $?"
  wt_expect_eq "boxes of $*" "$(wt_escape "$text")" "$(wt_boxes)"
  cp "$WT_DIR/run-stderr.log" "$WT_DIR/$shot.stderr.log"
}

# ERROR_SERVICE_EXISTS and ERROR_SERVICE_DOES_NOT_EXIST, with the system's own texts.
already="System Error.  Code: 1073."$'\r\n'"$(wt_system_text 1073)"
missing="System Error.  Code: 1060."$'\r\n'"$(wt_system_text 1060)"

expect_box "" none "" /install /silent
expect_box Error install-twice \
  "Service \"$display\" failed to install with error: \"$already\"" /install /silent
expect_box "" none "" /uninstall /silent
expect_box Error uninstall-missing \
  "Service \"$display\" failed to uninstall with error: \"$missing\"" /uninstall
expect_box Information install "Service installed successfully" /install
wt_sc query "$WT_SERVICE" >/dev/null || wt_fail "/install did not install"
echo PASS
