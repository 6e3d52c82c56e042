#!/bin/bash
# The zip as a Windows user gets it: packed from this build, unpacked into Program Files of a
# fresh prefix, installed the way its README.txt says, started, pinging with the settings it
# ships, stopped and uninstalled.
# usage: zip-install.sh NAME EMULATOR CPACK_CONFIG SVCCTL PROGRAM...
#   PROGRAM... are the executables the zip must hold beside README.txt and QUELT.ini.
source "$(dirname "$0")/../win/lib.sh"
name=$1 emulator=$2 config=$3 WT_SVCCTL=$4
shift 4
programs=("$@")
wt_skip_unless_root
# Without a display the success box of /install returns at once.
unset DISPLAY
wt_prefix "$name" "$emulator"
wt_session

timeout 120 cpack --config "$config" -G ZIP -B "$WT_DIR/cpack" >"$WT_DIR/cpack.log" 2>&1 ||
  wt_fail "cpack failed: $(tail -5 "$WT_DIR/cpack.log")"
zips=("$WT_DIR"/cpack/*.zip)
((${#zips[@]} == 1)) && [[ -f ${zips[0]} ]] || wt_fail "not one zip: ${zips[*]}"

listing=$(cmake -E tar tf "${zips[0]}" | sort | tr '\n' ' ')
wt_expect_eq "the zip's files" "$(printf '%s\n' "${programs[@]}" README.txt QUELT.ini | sort | tr '\n' ' ')" \
  "$listing"

WT_APP="$WINEPREFIX/drive_c/Program Files/Quelter Ping"
WT_EXE=$WT_APP/$WT_SERVICE.exe
WT_LOG=$WT_APP/$WT_SERVICE.log
# The prefix goes with the test's end; the service's log stays beside the other artefacts.
keep_log() {
  local rc=$?
  cp -f "$WT_LOG" "$WT_DIR/" 2>/dev/null
  (exit $rc)
  wt_end
}
trap keep_log EXIT
mkdir -p "$WT_APP"
(cd "$WT_APP" && cmake -E tar xf "${zips[0]}") || wt_fail "the zip did not unpack"

for text in README.txt QUELT.ini; do
  # Every line, the last one too, ends in CR LF.
  [[ $(tail -c 2 "$WT_APP/$text" | od -An -c | tr -d ' ') == '\r\n' ]] &&
    ! grep -qE $'(^|[^\r])$' "$WT_APP/$text" || wt_fail "$text has lines without CR LF"
done
grep -qF "$WT_SERVICE.exe /install" "$WT_APP/README.txt" || wt_fail "README.txt does not say how to install"
host=$(tr -d '\r' <"$WT_APP/QUELT.ini" | sed -n 's/^IP=//p')
[[ -n $host ]] || wt_fail "QUELT.ini names no host"

wt_run /install || wt_fail "install exited $?"
qc=$(wt_qc) || wt_fail "no configuration: $qc"
wt_expect_eq "command" "\"C:\\Program Files\\Quelter Ping\\$WT_SERVICE.exe\"" \
  "$(wt_field BINARY_PATH_NAME "$qc")"
wt_expect_eq "start type" 2 "$(wt_field START_TYPE "$qc")"

wt_sc start "$WT_SERVICE" >/dev/null || wt_fail "sc start failed"
wt_wait_until 20 wt_state_is 4 || wt_fail "not running: state $(wt_state)"
echoed() { wt_messages | grep -A1 -xF "Odesilam echo: $host" | grep -qxF "An Echo was received"; }
wt_wait_until 40 echoed || wt_fail "no echo from $host: $(wt_messages | tail -3)"

wt_sc stop "$WT_SERVICE" >/dev/null || wt_fail "sc stop failed"
wt_wait_until 20 wt_state_is 1 || wt_fail "not stopped: state $(wt_state)"
wt_expect_eq "last line" "Program exit" "$(wt_messages | tail -1)"

wt_run /uninstall /silent || wt_fail "uninstall exited $?"
wt_sc query "$WT_SERVICE" >/dev/null && wt_fail "the service is still installed"
echo "PASS: ${#programs[@]} programs unpacked, installed, pinged $host, uninstalled"
