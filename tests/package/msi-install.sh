#!/bin/bash
# The installer as a Windows user gets it: built from this build's zip, refused beside a service
# of the same name installed by hand, installed with msiexec into Program Files of a fresh
# prefix, the service running and pinging with the settings it ships; an upgrade to a higher
# version (built here) keeps an edited QUELT.ini and runs the new service; the removal leaves no
# service, no event source and nothing but QUELT.ini and the logs, also where the service was
# uninstalled by hand before.
# usage: msi-install.sh NAME EMULATOR CPACK_CONFIG SVCCTL ARCH VERSION
source "$(dirname "$0")/../win/lib.sh"
name=$1 emulator=$2 config=$3 WT_SVCCTL=$4 arch=$5 version=$6
packaging=$(cd "$(dirname "$0")/../../packaging" && pwd)
need_root "raw sockets under Wine"
unset DISPLAY
WT_BUDGET=200
wt_prefix "$name" "$emulator"
wt_session

timeout 120 cpack --config "$config" -G ZIP -B "$WT_DIR/cpack" >"$WT_DIR/cpack.log" 2>&1 ||
  fatal "cpack failed: $(tail -5 "$WT_DIR/cpack.log")"
zips=("$WT_DIR"/cpack/*.zip)
mkdir -p "$WT_DIR/files"
(cd "$WT_DIR/files" && cmake -E tar xf "${zips[0]}") || fatal "the zip did not unpack"
higher=${version%.*}.$((${version##*.} + 1))
for v in "$version" "$higher"; do
  "$packaging/msi.sh" "$WT_DIR/files" "$arch" "$v" "$WT_DIR/QUELT_Ping-$v-$arch.msi" \
    >"$WT_DIR/msi-$v.log" 2>&1 || fatal "no installer of $v: $(tail -5 "$WT_DIR/msi-$v.log")"
done

folder="Program Files"
[[ $arch == win32 ]] && folder="Program Files (x86)"
WT_APP="$WINEPREFIX/drive_c/$folder/Quelter Ping"
WT_EXE=$WT_APP/$WT_SERVICE.exe
WT_LOG=$WT_APP/$WT_SERVICE.log
at_exit wt_keep_log

# msiexec without a window, its log beside the test's others; fatal unless it ends with the
# status given (0 by default; Wine passes on its low 8 bits).
msiexec() {  # label switch version [status]
  local msi log rc
  msi=$(winepath -w "$WT_DIR/QUELT_Ping-$3-$arch.msi" 2>/dev/null)
  log=$(winepath -w "$WT_DIR/msiexec-$1.log" 2>/dev/null)
  WINEDEBUG=-all timeout 120 "$WT_WINE64" msiexec "$2" "$msi" /qn /l*v "$log" >/dev/null 2>&1
  rc=$?
  ((rc == ${4:-0} % 256)) || fatal "$1: msiexec $2 exited $rc (msiexec-$1.log)"
}
sources_key='HKLM\SYSTEM\CurrentControlSet\Services\EventLog\Application'
# The versions of Quelter Ping that Windows lists as installed, in either registry view.
installed() {
  local view
  for view in 64 32; do
    wt_reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' /s "/reg:$view" |
      awk '/^HKEY/ { name = 0 } /DisplayName .*Quelter Ping$/ { name = 1 }
        name && /DisplayVersion/ { print $NF }'
  done | sort -u | paste -sd' '
}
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
