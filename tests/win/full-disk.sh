#!/bin/bash
# full-disk.sh NAME EMULATOR LOGGING_TEST: the log writer's full-disk cases (FullDisk.*) under
# Wine, on a drive letter of the test's own held by a small tmpfs. The mount lives in a mount
# namespace of this test alone, with the Wine server that opens the files, and is gone with it.
source "$(dirname "$0")/lib.sh"
if [[ -z ${QP_FULL_DISK_NS:-} ]]; then
  [[ $EUID -eq 0 ]] || { echo "skipped: mounting a file system needs root"; exit 77; }
  QP_FULL_DISK_NS=1 exec unshare --mount --propagation private bash "$0" "$@"
fi
WT_NAME=$1 WT_WINE=$2 TEST_EXE=$3
WT_DIR=$QP_WT_WORK/$WT_NAME WT_XVFB_PID='' WT_WATCHDOG_PID=''
rm -rf "$WT_DIR"
mkdir -p "$WT_DIR/disk"
export WINEPREFIX=$WT_DIR/prefix
trap wt_end EXIT
wt_watchdog
mount -t tmpfs -o size=6m,mode=0755 qp-small-disk "$WT_DIR/disk" || wt_fail "no tmpfs"
wt_template
wt_clone_prefix "$WINEPREFIX"
ln -sfn "$WT_DIR/disk" "$WINEPREFIX/dosdevices/q:"
wineserver -p
QP_SMALL_DISK='Q:\' WINEDEBUG=-all timeout 120 "$(dirname "$0")/wine-run.sh" "$WT_WINE" \
  "$TEST_EXE" --gtest_filter='FullDisk.*' >"$WT_DIR/test.log" 2>&1
rc=$?
tr -d '\r' <"$WT_DIR/test.log"
((rc == 0)) || wt_fail "the full-disk cases failed"
grep -q '^\[  SKIPPED \]' <(tr -d '\r' <"$WT_DIR/test.log") && wt_fail "the full-disk cases were skipped"
grep -q '^\[  PASSED  \] 2 tests' <(tr -d '\r' <"$WT_DIR/test.log") || wt_fail "not both cases passed"
echo "PASS"
