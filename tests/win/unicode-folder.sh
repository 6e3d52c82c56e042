#!/bin/bash
# A service folder that the ANSI code page cannot spell (C:\Měření\Ping under an English
# locale, code page 1252): /install registers the service and its event sources at that very
# folder, and the service starts there, logs and writes its metrics; a program whose code page
# cannot carry the name (the probe, which has no UTF-8 manifest) refuses /install with status 1
# and its error box, and registers nothing.
# usage: unicode-folder.sh NAME EMULATOR EXE SVCCTL PROBE
source "$(dirname "$0")/lib.sh"
need_root "raw sockets under Wine"
WT_SVCCTL=$4 probe=$5
export LANG=en_US.UTF-8 LC_ALL=en_US.UTF-8
wt_prefix "$1" "$2"
WT_APP="$WINEPREFIX/drive_c/Měření/Ping"
WT_EXE=$WT_APP/$WT_SERVICE.exe
WT_LOG=$WT_APP/$WT_SERVICE.log
mkdir -p "$WT_APP"
cp "$3" "$WT_EXE" || fatal "no executable $3"
wt_session --display
wt_write_ini "IP=127.0.0.1" "INTERVAL=1" "[MONITOR]" "METRICS=quelt.prom"
at_exit wt_keep_log
# The message file of an event source, as reg exports it: a REG_EXPAND_SZ is hex(2), the bytes
# of its UTF-16 text, which carries any name.
message_file() {
  local out=$WT_DIR/source.reg
  rm -f "$out"
  WINEDEBUG=-all timeout 30 "$WT_WINE64" reg export \
    "HKLM\\SYSTEM\\CurrentControlSet\\Services\\EventLog\\Application\\$1" \
    "$(winepath -w "$out" 2>/dev/null)" >/dev/null 2>&1
  iconv -f UTF-16 -t UTF-8 "$out" 2>/dev/null | tr -d '\r' |
    sed -n '/^"EventMessageFile"=hex(2):/,/[^\\]$/p' | sed 's/^"EventMessageFile"=hex(2)://' |
    tr -d ' \\\n' | tr ',' '\n' | xxd -r -p | iconv -f UTF-16LE -t UTF-8 | tr -d '\0'
}

wt_run /install /silent || fatal "install exited $?"
file=$(winepath -w "$WT_EXE" 2>/dev/null)
[[ $file == 'C:\Měření\Ping\QUELT_PingSrv.exe' ]] || fatal "the folder is $file"
expect_eq "ImagePath" "$(wt_field BINARY_PATH_NAME "$(wt_qc)")" "\"$file\""
for s in "$WT_SERVICE" "$WT_SERVICE.exe"; do
  expect_eq "source $s" "$(message_file "$s")" "$file"
done
wt_start
echoes() { (($(wt_messages | answered_echoes 127.0.0.1) >= 2)); }
wait_until 30 echoes || fatal "no echoes logged in $WT_APP: $(wt_messages | tail -3)"
wait_until 10 test -s "$WT_APP/quelt.prom" || fatal "no metrics file: $(ls "$WT_APP")"
wt_stop
wt_run /uninstall /silent || fatal "uninstall exited $?"
wt_sc query "$WT_SERVICE" >/dev/null && fatal "uninstall left the service"

# Without the UTF-8 code page the name comes back as C:\Merení\Ping: refused, not registered.
WT_SERVICE=QP_HostProbe WT_EXE=$WT_APP/QP_HostProbe.exe
cp "$probe" "$WT_EXE"
text="The folder of QP_HostProbe.exe cannot be spelt in code page 1252: $(wt_system_text 1113)"
text+=" Move it to a folder whose name has only characters of that code page."
wt_expect_box Error refused \
  "Service \"Quelter Ping host probe\" failed to install with error: \"$text\"" /install /silent
expect_eq "a name the code page cannot carry: exit code" "$?" 1
wt_sc query "$WT_SERVICE" >/dev/null && fatal "the refused install left a service"
finish "installed, ran and logged in $file"
