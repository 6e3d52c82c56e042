#!/bin/bash
# The service's recovery after a crash as /install sets it: restart after 60 s on the first, the
# second and every later failure, the count reset after a day, read back from the FailureActions
# value of the service's key; /uninstall takes it away with the service.
# usage: recovery-actions.sh NAME EMULATOR EXE
source "$(dirname "$0")/lib.sh"
wt_begin "$1" "$2" "$3"
key="HKLM\\SYSTEM\\CurrentControlSet\\Services\\$WT_SERVICE"

# The value as reg prints it: one line of hex digits.
failure_actions() {
  wt_reg query "$key" /v FailureActions | sed -nE 's/^ *FailureActions +REG_BINARY +([0-9A-Fa-f]+)$/\1/p'
}
dword() { printf '%02X%02X%02X%02X' $(($1 & 255)) $(($1 >> 8 & 255)) $(($1 >> 16 & 255)) $(($1 >> 24)); }
restart=$(dword 1)$(dword 60000)
# Reset period, no reboot message, no command, three actions, the list's mark, then the list.
wanted=$(dword 86400)$(dword 0)$(dword 0)$(dword 3)$(dword 20)$restart$restart$restart

wt_run /install /silent || fatal "install exited $?"
expect_eq "recovery actions" "$(failure_actions | tr a-f A-F)" "$wanted"
wt_run /uninstall /silent || fatal "uninstall exited $?"
wt_sc query "$WT_SERVICE" >/dev/null && fatal "the service is still there"
expect_eq "recovery actions after uninstall" "$(failure_actions)" ""
finish
