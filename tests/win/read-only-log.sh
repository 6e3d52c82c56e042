#!/bin/bash
# read-only-log.sh NAME EMULATOR LOGGING_TEST: the tail of a log that its reader may read but not
# write (WinLogFiles.TailOfAReadOnlyLog) under Wine. Wine run by root may write any file, so the
# test program runs as an ordinary user, in a prefix and with a server of that user's own.
source "$(dirname "$0")/lib.sh"
[[ $EUID -eq 0 ]] || { echo "skipped: switching to another user needs root"; exit 77; }
WT_NAME=$1 WT_WINE=$2 TEST_EXE=$3
WT_DIR=$QP_WT_WORK/$WT_NAME
AS_READER=(setpriv --reuid=65534 --regid=65534 --clear-groups  # nobody
  env HOME="$WT_DIR/home" USER=nobody WINEPREFIX="$WT_DIR/prefix" WINEDEBUG=-all
  WINEDLLOVERRIDES="$WINEDLLOVERRIDES")
rm -rf "$WT_DIR"
mkdir -p "$WT_DIR/home"
chown -R 65534:65534 "$WT_DIR"

# The reader's server is stopped by the reader, and its prefix goes; the output stays.
end() {
  local rc=$?
  trap - EXIT
  "${AS_READER[@]}" wineserver -k 2>/dev/null
  timeout 20 "${AS_READER[@]}" wineserver -w 2>/dev/null
  rm -rf "$WT_DIR/prefix"
  exit $rc
}
trap end EXIT

timeout 120 "${AS_READER[@]}" "$WT_WINE64" wineboot -i >/dev/null 2>&1 ||
  wt_fail "no prefix for the reader"
# The case skips itself when the reader could write the read-only log.
wt_gtest "$TEST_EXE" 'WinLogFiles.TailOfAReadOnlyLog' 1 "${AS_READER[@]}"
echo "PASS"
