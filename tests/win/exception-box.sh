#!/bin/bash
# The process entry's exception box, shown for real under Xvfb: a module that cannot be created
# (here an EOSError, as when the service manager refuses access) shows "Application Error" with
# the class, the module and the offset, then the message; the process ends with 0 and nothing
# runs.
# usage: exception-box.sh NAME EMULATOR PROBE SVCCTL
source "$(dirname "$0")/lib.sh"
WT_SVCCTL=$4 WT_SERVICE=QP_HostProbe
wt_begin "$1" "$2" "$3" --display
touch "$WT_APP/fail-create"

wt_run /install &
pid=$!
wt_dismiss_box "Application Error" exception-box || { kill "$pid"; fatal "no exception box"; }
wait "$pid"
expect_eq "exit code" "$?" 0
message="System Error.  Code: 5."$'\r\n'"$(wt_system_text 5)"
[[ $message == *. ]] || message+=.
box=$(wt_boxes)
pattern="^Exception EOSError in module ${WT_EXE##*/} at [0-9A-F]{8,16}\\.\\\\r\\\\n"
[[ $box =~ $pattern ]] || fatal "box heading: [$box]"
expect_eq "box message" "${box#"${BASH_REMATCH[0]}"}" "$(wt_escape "$message"$'\r\n')"
wt_sc query "$WT_SERVICE" >/dev/null && fatal "installed although the module failed"
finish
