#!/bin/bash
# The installer as a Windows user gets it: built from this build's zip, installed with msiexec
# into Program Files of a fresh prefix, the service running and pinging with the settings it
# ships; an upgrade to a higher version (built here) keeps an edited QUELT.ini and runs the new
# service; the removal leaves no service, no event source and nothing but QUELT.ini and the logs.
# usage: msi-install.sh NAME EMULATOR CPACK_CONFIG SVCCTL ARCH VERSION
source "$(dirname "$0")/../win/lib.sh"
name=$1 emulator=$2 config=$3 WT_SVCCTL=$4 arch=$5 version=$6
packaging=$(cd "$(dirname "$0")/../../packaging" && pwd)
wt_skip_unless_root
unset DISPLAY
WT_BUDGET=200
wt_prefix "$name" "$emulator"
wt_session

timeout 120 cpack --config "$config" -G ZIP -B "$WT_DIR/cpack" >"$WT_DIR/cpack.log" 2>&1 ||
  wt_fail "cpack failed: $(tail -5 "$WT_DIR/cpack.log")"
zips=("$WT_DIR"/cpack/*.zip)
mkdir -p "$WT_DIR/files"
(cd "$WT_DIR/files" && cmake -E tar xf "${zips[0]}") || wt_fail "the zip did not unpack"
higher=${version%.*}.$((${version##*.} + 1))
for v in "$version" "$higher"; do
  "$packaging/msi.sh" "$WT_DIR/files" "$arch" "$v" "$WT_DIR/QUELT_Ping-$v-$arch.msi" \
    >"$WT_DIR/msi-$v.log" 2>&1 || wt_fail "no installer of $v: $(tail -5 "$WT_DIR/msi-$v.log")"
done

folder="Program Files"
[[ $arch == win32 ]] && folder="Program Files (x86)"
WT_APP="$WINEPREFIX/drive_c/$folder/Quelter Ping"
WT_EXE=$WT_APP/$WT_SERVICE.exe
WT_LOG=$WT_APP/$WT_SERVICE.log
keep_log() {
  local rc=$?
  cp -f "$WT_LOG" "$WT_DIR/" 2>/dev/null
  (exit $rc)
  wt_end
}
trap keep_log EXIT

# msiexec without a window; its log beside the test's others.
msiexec() {  # label switch version
  local msi
  msi=$(winepath -w "$WT_DIR/QUELT_Ping-$3-$arch.msi" 2>/dev/null)
  WINEDEBUG=-all timeout 120 "$WT_WINE64" msiexec "$2" "$msi" /qn /l*v "$(winepath -w "$WT_DIR/msiexec-$1.log" 2>/dev/null)" \
    >/dev/null 2>&1
  local rc=$?
  ((rc == 0)) || wt_fail "$1: msiexec $2 exited $rc (msiexec-$1.log)"
}
reg_query() { WINEDEBUG=-all timeout 30 "$WT_WINE64" reg query "$@" 2>/dev/null | tr -d '\r'; }
sources_key='HKLM\SYSTEM\CurrentControlSet\Services\EventLog\Application'
# The versions of Quelter Ping that Windows lists as installed, in either registry view.
installed() {
  local view
  for view in 64 32; do
    reg_query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' /s "/reg:$view" |
      awk '/^HKEY/ { name = 0 } /DisplayName .*Quelter Ping$/ { name = 1 } name && /DisplayVersion/ { print $NF }'
  done | sort -u | paste -sd' '
}
host=127.0.0.1
echoes() { wt_messages | grep -A1 -xF "Odesilam echo: $host" | grep -cxF "An Echo was received"; }
running_with_echo() { wt_state_is 4 && (($(echoes) >= $1)); }

# Install: the files in Program Files, the service running and pinging, its sources there.
msiexec install /i "$version"
wt_expect_eq "installed files" "QUELT.ini QUELT_LogView.exe QUELT_PingSrv.exe QUELT_Report.exe README.txt" \
  "$(cd "$WT_APP" && ls | grep -v '\.log$' | sort | paste -sd' ')"
wt_expect_eq "installed versions" "$version" "$(installed)"
qc=$(wt_qc) || wt_fail "no service: $qc"
wt_expect_eq "command" "\"C:\\$folder\\Quelter Ping\\$WT_SERVICE.exe\"" "$(wt_field BINARY_PATH_NAME "$qc")"
wt_expect_eq "start type" 2 "$(wt_field START_TYPE "$qc")"
wt_wait_until 40 running_with_echo 1 || wt_fail "not running and pinging: state $(wt_state), $(wt_messages | tail -3)"
reg_query "$sources_key\\$WT_SERVICE" >/dev/null || wt_fail "no event source $WT_SERVICE"

# Upgrade: an edited QUELT.ini stays as it is; the old service stopped, the new one runs.
printf '; edited by the administrator\r\n[PING]\r\nIP=%s\r\nINTERVAL=2\r\n' "$host" >"$WT_APP/QUELT.ini"
cp "$WT_APP/QUELT.ini" "$WT_DIR/edited.ini"
runs=$(wt_count "Program execute")
msiexec upgrade /i "$higher"
wt_expect_eq "upgraded versions" "$higher" "$(installed)"
cmp -s "$WT_DIR/edited.ini" "$WT_APP/QUELT.ini" || wt_fail "the upgrade changed QUELT.ini: $(tr -d '\r' <"$WT_APP/QUELT.ini")"
wt_expect_eq "the old run ended" 1 "$(wt_count "Program exit")"
wt_wait_until 30 wt_state_is 4 || wt_fail "not running after the upgrade: state $(wt_state)"
wt_expect_eq "a new run" $((runs + 1)) "$(wt_count "Program execute")"
reg_query "$sources_key\\$WT_SERVICE" >/dev/null || wt_fail "no event source after the upgrade"

# Removal: the service stopped and gone with its sources; only the settings and logs are left.
msiexec uninstall /x "$higher"
wt_sc query "$WT_SERVICE" >/dev/null && wt_fail "the service is still installed"
for source in "$WT_SERVICE" "$WT_SERVICE.exe"; do
  reg_query "$sources_key\\$source" >/dev/null && wt_fail "the event source $source is still there"
done
wt_expect_eq "last line" "Program exit" "$(wt_messages | tail -1)"
wt_expect_eq "files left" "QUELT.ini $WT_SERVICE.log" "$(cd "$WT_APP" && ls | sort | paste -sd' ')"
cmp -s "$WT_DIR/edited.ini" "$WT_APP/QUELT.ini" || wt_fail "the removal changed QUELT.ini"
wt_expect_eq "installed versions after the removal" "" "$(installed)"
echo "PASS: $arch installer $version, upgrade to $higher, removal"
