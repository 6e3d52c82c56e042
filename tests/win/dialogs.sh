#!/bin/bash
# The install and uninstall dialogs, shown for real under Xvfb, photographed (artefacts beside
# the test's logs) and dismissed: a failed install or uninstall shows its error box whether or
# not /silent was given, then no success box, and ends with status 1; a plain /install shows the
# success box.
# usage: dialogs.sh NAME EMULATOR EXE SVCCTL SERVICE "DISPLAY"
source "$(dirname "$0")/lib.sh"
WT_SVCCTL=$4 WT_SERVICE=$5 display=$6
wt_begin "$1" "$2" "$3" --display

# ERROR_SERVICE_EXISTS and ERROR_SERVICE_DOES_NOT_EXIST, with the system's own texts.
already="System Error.  Code: 1073."$'\r\n'"$(wt_system_text 1073)"
missing="System Error.  Code: 1060."$'\r\n'"$(wt_system_text 1060)"

# A failure ends with a non-zero status, so that a script that installs can tell.
wt_expect_box "" none "" /install /silent || fatal "exited $?"
wt_expect_box Error install-twice \
  "Service \"$display\" failed to install with error: \"$already\"" /install /silent
expect_eq "install twice: exit code" "$?" 1
wt_expect_box "" none "" /uninstall /silent || fatal "exited $?"
wt_expect_box Error uninstall-missing \
  "Service \"$display\" failed to uninstall with error: \"$missing\"" /uninstall
expect_eq "uninstall missing: exit code" "$?" 1
wt_expect_box Information install "Service installed successfully" /install || fatal "exited $?"
wt_sc query "$WT_SERVICE" >/dev/null || fatal "/install did not install"
finish
