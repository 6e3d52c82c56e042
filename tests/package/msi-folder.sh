#!/bin/bash
# The installer in a folder of the administrator's choice (INSTALLDIR=...), under Wine's
# msiexec: an installation that fails after the service's /install takes the service away
# again, so that the next one goes through; the folder is remembered, so that upgrades go there
# and keep its QUELT.ini, and the removal takes the service, its event sources and its files
# from there; an upgrade keeps the administrator's choice: a service disabled and stopped stays
# so, a running one runs the new program.
# usage: msi-folder.sh NAME EMULATOR CPACK_CONFIG SVCCTL ARCH VERSION
source "$(dirname "$0")/win-package.sh"
WT_SVCCTL=$4
WT_BUDGET=220
msi_begin "$1" "$2" "$3" "$5" "$6" 2
chosen='C:\Monitoring\Quelter Ping'
WT_APP="$WINEPREFIX/drive_c/Monitoring/Quelter Ping"
WT_EXE=$WT_APP/$WT_SERVICE.exe
WT_LOG=$WT_APP/$WT_SERVICE.log
default="$WINEPREFIX/drive_c/$folder/Quelter Ping"
at_exit wt_keep_log
running_with_echo() { wt_state_is 4 && (($(wt_messages | answered_echoes 127.0.0.1) >= 1)); }
command_is_chosen() {
  expect_eq "$1: the service's command" "$(wt_field BINARY_PATH_NAME "$(wt_qc)")" \
    "\"$chosen\\$WT_SERVICE.exe\""
}

# A failure after /install, with the service running: rolled back, service and all.
msiexec failed /i "$version" failed "INSTALLDIR=$chosen" QP_TEST_FAIL=1
grep -q 'Action start .*: InstallService\.' "$WT_DIR/msiexec-failed.log" ||
  fatal "the failed installation never ran /install"
# A service deleted while it still stops goes once it has stopped.
service_gone() { ! wt_sc query "$WT_SERVICE" >/dev/null; }
wait_until 20 service_gone ||
  fatal "the failed installation left the service: $(wt_sc query "$WT_SERVICE" | grep STATE)"
expect_eq "sources after the failure" "$(registered_sources)" ""
expect_eq "versions after the failure" "$(installed)" ""
[[ -e $WT_EXE ]] && fatal "the failed installation left $WT_EXE"

# A new installation into the folder goes through.
msiexec install /i "$version" 0 "INSTALLDIR=$chosen"
command_is_chosen install
wait_until 40 running_with_echo || fatal "not running: state $(wt_state), $(wt_messages | tail -3)"
printf '; edited\r\n[PING]\r\nIP=127.0.0.1\r\nINTERVAL=2\r\n' >"$WT_APP/QUELT.ini"
cp "$WT_APP/QUELT.ini" "$WT_DIR/edited.ini"

# Disabled and stopped by the administrator: an upgrade without INSTALLDIR goes to the same
# folder, keeps QUELT.ini, and leaves the service disabled and stopped.
wt_stop
wt_svcctl starttype "$WT_SERVICE" 4 >/dev/null || fatal "the start type cannot be set"
msiexec upgrade /i "$higher"
expect_eq "upgraded versions" "$(installed)" "$higher"
command_is_chosen upgrade
[[ -e $default ]] && fatal "the upgrade went to $default"
cmp -s "$WT_DIR/edited.ini" "$WT_APP/QUELT.ini" || fatal "the upgrade changed QUELT.ini"
expect_eq "start type after the upgrade" "$(wt_field START_TYPE "$(wt_qc)")" 4
sleep 2
expect_eq "state after the upgrade" "$(wt_state)" 1

# Running: after the upgrade the new program runs.
wt_svcctl starttype "$WT_SERVICE" 2 >/dev/null || fatal "the start type cannot be set"
wt_start
runs=$(wt_count "Program execute")
msiexec upgrade2 /i "$higher2"
expect_eq "versions after the second upgrade" "$(installed)" "$higher2"
command_is_chosen "second upgrade"
wait_until 30 wt_state_is 4 || fatal "not running after the upgrade: state $(wt_state)"
expect_eq "a new run" "$(wt_count "Program execute")" $((runs + 1))
expect_eq "start type after the second upgrade" "$(wt_field START_TYPE "$(wt_qc)")" 2

# A repair finds the folder too. (Wine's msiexec /f takes no package file, 1605: the same
# reinstallation through /i.)
rm -f "$WT_APP/README.txt"
msiexec repair /i "$higher2" 0 REINSTALL=ALL REINSTALLMODE=omus
[[ -f $WT_APP/README.txt ]] || fatal "the repair did not put README.txt back"
[[ -e $default ]] && fatal "the repair went to $default"

# The removal, without INSTALLDIR, from the chosen folder.
msiexec uninstall /x "$higher2"
wt_sc query "$WT_SERVICE" >/dev/null && fatal "the removal left the service"
expect_eq "sources after the removal" "$(registered_sources)" ""
expect_eq "versions after the removal" "$(installed)" ""
expect_eq "files left" "$(cd "$WT_APP" && ls | sort | paste -sd' ')" "QUELT.ini $WT_SERVICE.log"
finish "$arch installer into $chosen: rollback, upgrades, removal"
