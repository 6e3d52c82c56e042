#!/bin/bash
# The zip as a Windows user gets it: packed from this build, unpacked into Program Files of a
# fresh prefix, installed the way its README.txt says, started, pinging with the settings it
# ships, stopped and uninstalled.
# usage: zip-install.sh NAME EMULATOR CPACK_CONFIG SVCCTL PROGRAM...
#   PROGRAM... are the executables the zip must hold beside README.txt, QUELT.ini and LICENSE.txt.
source "$(dirname "$0")/win-package.sh"
name=$1 emulator=$2 config=$3 WT_SVCCTL=$4
shift 4
programs=("$@")
package_begin "$name" "$emulator"
package_zip "$config"

listing=$(cmake -E tar tf "$zip" | sort | tr '\n' ' ')
expect_eq "the zip's files" "$listing" \
  "$(printf '%s\n' "${programs[@]}" README.txt QUELT.ini LICENSE.txt | sort | tr '\n' ' ')"

WT_APP="$WINEPREFIX/drive_c/Program Files/Quelter Ping"
WT_EXE=$WT_APP/$WT_SERVICE.exe
WT_LOG=$WT_APP/$WT_SERVICE.log
at_exit wt_keep_log
mkdir -p "$WT_APP"
(cd "$WT_APP" && cmake -E tar xf "$zip") || fatal "the zip did not unpack"

for text in README.txt QUELT.ini LICENSE.txt; do
  # Every line, the last one too, ends in CR LF.
  [[ $(tail -c 2 "$WT_APP/$text" | od -An -c | tr -d ' ') == '\r\n' ]] &&
    ! grep -qE $'(^|[^\r])$' "$WT_APP/$text" || fatal "$text has lines without CR LF"
done
grep -qF "$WT_SERVICE.exe /install" "$WT_APP/README.txt" || fatal "README.txt does not say how to install"
host=$(tr -d '\r' <"$WT_APP/QUELT.ini" | sed -n 's/^IP=//p')
[[ -n $host ]] || fatal "QUELT.ini names no host"

wt_run /install || fatal "install exited $?"
qc=$(wt_qc) || fatal "no configuration: $qc"
expect_eq "command" "$(wt_field BINARY_PATH_NAME "$qc")" \
  "\"C:\\Program Files\\Quelter Ping\\$WT_SERVICE.exe\""
expect_eq "start type" "$(wt_field START_TYPE "$qc")" 2

wt_start
echoed() { (($(wt_messages | answered_echoes "$host") > 0)); }
wait_until 40 echoed || fatal "no echo from $host: $(wt_messages | tail -3)"

wt_stop
expect_eq "last line" "$(wt_messages | tail -1)" "Program exit"

wt_run /uninstall /silent || fatal "uninstall exited $?"
wt_sc query "$WT_SERVICE" >/dev/null && fatal "the service is still installed"
finish "${#programs[@]} programs unpacked, installed, pinged $host, uninstalled"
