#!/bin/bash
# The installer as a Windows user gets it: built from this build's zip, refused beside a service
# of the same name installed by hand, installed with msiexec into Program Files of a fresh
# prefix, the service running and pinging with the settings it ships; an upgrade to a higher
# version (built here) keeps an edited QUELT.ini and runs the new service; the removal leaves no
# service, no event source and nothing but QUELT.ini and the logs, also where the service was
# uninstalled by hand before.
# usage: msi-install.sh NAME EMULATOR CPACK_CONFIG SVCCTL ARCH VERSION
source "$(dirname "$0")/win-package.sh"
WT_SVCCTL=$4
WT_BUDGET=200
msi_begin "$1" "$2" "$3" "$5" "$6"
WT_APP="$WINEPREFIX/drive_c/$folder/Quelter Ping"
WT_EXE=$WT_APP/$WT_SERVICE.exe
WT_LOG=$WT_APP/$WT_SERVICE.log
at_exit wt_keep_log

host=127.0.0.1
running_with_echo() { wt_state_is 4 && (($(wt_messages | answered_echoes "$host") >= $1)); }

# A service of the name installed by hand from another folder: the installer stops before it
# changes anything (1603), instead of a /install that would fail where nobody sees its box.
WT_EXE=$WT_DIR/files/$WT_SERVICE.exe
wt_run /install /silent || fatal "install from the zip's folder exited $?"
msiexec beside-other /i "$version" 1603
[[ -e $WT_APP ]] && fatal "the refused installation left $WT_APP"
expect_eq "refused: installed versions" "$(installed)" ""
wt_run /uninstall /silent || fatal "uninstall from the zip's folder exited $?"
WT_EXE=$WT_APP/$WT_SERVICE.exe

# Install: the files in Program Files, the service running and pinging, its sources there.
msiexec install /i "$version"
expect_eq "installed files" "$(cd "$WT_APP" && ls | grep -v '\.log$' | sort | paste -sd' ')" \
  "LICENSE.txt QUELT.ini QUELT_LogView.exe QUELT_PingSrv.exe QUELT_Report.exe README.txt"
expect_eq "installed versions" "$(installed)" "$version"
qc=$(wt_qc) || fatal "no service: $qc"
expect_eq "command" "$(wt_field BINARY_PATH_NAME "$qc")" "\"C:\\$folder\\Quelter Ping\\$WT_SERVICE.exe\""
expect_eq "start type" "$(wt_field START_TYPE "$qc")" 2
wait_until 40 running_with_echo 1 ||
  fatal "not running and pinging: state $(wt_state), $(wt_messages | tail -3)"
wt_reg query "$sources_key\\$WT_SERVICE" >/dev/null || fatal "no event source $WT_SERVICE"

# Upgrade: an edited QUELT.ini stays as it is; the old service stopped, the new one runs.
printf '; edited by the administrator\r\n[PING]\r\nIP=%s\r\nINTERVAL=2\r\n' "$host" >"$WT_APP/QUELT.ini"
cp "$WT_APP/QUELT.ini" "$WT_DIR/edited.ini"
runs=$(wt_count "Program execute")
msiexec upgrade /i "$higher"
expect_eq "upgraded versions" "$(installed)" "$higher"
cmp -s "$WT_DIR/edited.ini" "$WT_APP/QUELT.ini" ||
  fatal "the upgrade changed QUELT.ini: $(tr -d '\r' <"$WT_APP/QUELT.ini")"
expect_eq "the old run ended" "$(wt_count "Program exit")" 1
wait_until 30 wt_state_is 4 || fatal "not running after the upgrade: state $(wt_state)"
expect_eq "a new run" "$(wt_count "Program execute")" $((runs + 1))
wt_reg query "$sources_key\\$WT_SERVICE" >/dev/null || fatal "no event source after the upgrade"

# Removal: the service stopped and gone with its sources; only the settings and logs are left.
msiexec uninstall /x "$higher"
wt_sc query "$WT_SERVICE" >/dev/null && fatal "the service is still installed"
for source in "$WT_SERVICE" "$WT_SERVICE.exe"; do
  wt_reg query "$sources_key\\$source" >/dev/null && fatal "the event source $source is still there"
done
expect_eq "last line" "$(wt_messages | tail -1)" "Program exit"
expect_eq "files left" "$(cd "$WT_APP" && ls | sort | paste -sd' ')" "QUELT.ini $WT_SERVICE.log"
cmp -s "$WT_DIR/edited.ini" "$WT_APP/QUELT.ini" || fatal "the removal changed QUELT.ini"
expect_eq "installed versions after the removal" "$(installed)" ""
grep -q 'Action start .*: UninstallService\.' "$WT_DIR/msiexec-uninstall.log" ||
  fail "the removal did not run the service's /uninstall"

# A service the administrator uninstalled by hand: the removal leaves out /uninstall, which
# would fail with a box that nobody sees, and goes through.
msiexec again /i "$higher"
wt_stop
wt_run /uninstall /silent || fatal "uninstall by hand exited $?"
msiexec after-hand /x "$higher"
grep -q 'Action start .*: UninstallService\.' "$WT_DIR/msiexec-after-hand.log" &&
  fail "the removal ran /uninstall for a service that is gone"
expect_eq "removed after the hand: installed versions" "$(installed)" ""
expect_eq "removed after the hand: files left" "$(cd "$WT_APP" && ls | sort | paste -sd' ')" \
  "QUELT.ini $WT_SERVICE.log"
finish "$arch installer $version, upgrade to $higher, removal"
