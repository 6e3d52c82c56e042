#!/bin/bash
# The event sources of the installed service as an event viewer finds them: /install registers
# the service's name and the executable's file name with the executable as their message file,
# whose messages 0, 1 and 2 give each entry's string back exactly (errors, warnings and
# information); /uninstall removes them; an install
# that cannot register them fails with its error box and leaves neither service nor source.
# usage: event-sources.sh NAME EMULATOR EXE SVCCTL EVENTSOURCE SERVICE "DISPLAY"
source "$(dirname "$0")/lib.sh"
WT_SVCCTL=$4 tool=$5 WT_SERVICE=$6 display=$7
wt_begin "$1" "$2" "$3" --display
sources=("$WT_SERVICE" "$WT_SERVICE.exe")

eventsource() { WINEDEBUG=-all timeout 30 "$WT_WINE" "$tool" "$@" 2>/dev/null | tr -d '\r'; }
missing="RegOpenKeyExA failed: 2"

wt_run /install /silent || fatal "install exited $?"
file=$(winepath -w "$WT_EXE" 2>/dev/null)
for s in "${sources[@]}"; do
  expect_eq "source $s" "$(eventsource show "$s" | paste -sd '|')" \
    "EventMessageFile : REG_EXPAND_SZ $file|TypesSupported : REG_DWORD 7"
  out=$(eventsource format "$s") || fatal "message file of $s: $out"
done

wt_run /uninstall /silent || fatal "uninstall exited $?"
for s in "${sources[@]}"; do
  expect_eq "source $s after uninstall" "$(eventsource show "$s")" "$missing"
done

# A key nobody may write, in the place of the second source: the first one, already written,
# must go again with the service.
eventsource lock "${sources[1]}" || fatal "cannot lock ${sources[1]}"
denied="System Error.  Code: 5."$'\r\n'"$(wt_system_text 5)"
wt_expect_box Error install-denied \
  "Service \"$display\" failed to install with error: \"$denied\"" /install /silent
wt_sc query "$WT_SERVICE" >/dev/null && fatal "the failed install left the service"
expect_eq "first source after the failed install" "$(eventsource show "${sources[0]}")" "$missing"
expect_eq "the locked key is left as it was" "$(eventsource show "${sources[1]}")" ""
finish
