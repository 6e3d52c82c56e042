#!/bin/bash
# read-only-log.sh NAME EMULATOR LOGGING_TEST: the tail of a log that its reader may read but not
# write (WinLogFiles.TailOfAReadOnlyLog) under Wine. Wine run by root may write any file, so the
# test program runs as an ordinary user, in a prefix and with a server of that user's own.
source "$(dirname "$0")/lib.sh"
[[ $EUID -eq 0 ]] || skip "switching to another user needs root"
WT_NAME=$1 WT_WINE=$2
WT_DIR=$QP_WT_WORK/$WT_NAME
rm -rf "$WT_DIR"
mkdir -p "$WT_DIR"
# The reader's home, prefix, test program and its starter lie in a folder of their own that the
# reader may reach wherever the checkout lies; the output stays in the test's folder.
reachable_folder READER_DIR
cp "$3" "$(dirname "$0")/wine-run.sh" "$READER_DIR/" || fatal "no test program $3"
TEST_EXE=$READER_DIR/$(basename "$3") WT_RUN_SH=$READER_DIR/wine-run.sh
mkdir -p "$READER_DIR/home"
chown -R 65534:65534 "$READER_DIR"
AS_READER=(setpriv --reuid=65534 --regid=65534 --clear-groups  # nobody
  env HOME="$READER_DIR/home" USER=nobody WINEPREFIX="$READER_DIR/prefix" WINEDEBUG=-all
  WINEDLLOVERRIDES="$WINEDLLOVERRIDES")

# The reader's server is stopped by the reader (before its folder goes).
at_exit wt_stop_server "${AS_READER[@]}"

timeout 120 "${AS_READER[@]}" "$WT_WINE64" wineboot -i >/dev/null 2>&1 ||
  fatal "no prefix for the reader"
# The case skips itself when the reader could write the read-only log.
wt_gtest "$TEST_EXE" 'WinLogFiles.TailOfAReadOnlyLog' 1 "${AS_READER[@]}"
finish
