#!/bin/bash
# full-disk.sh NAME EMULATOR LOGGING_TEST: the log writer's full-disk cases (FullDisk.*) under
# Wine, on a drive letter of the test's own held by a small tmpfs. The mount lives in a mount
# namespace of this test alone, with the Wine server that opens the files, and is gone with it.
source "$(dirname "$0")/lib.sh"
if [[ -z ${QP_FULL_DISK_NS:-} ]]; then
  need_root "mounting a file system"
  QP_FULL_DISK_NS=1 exec unshare --mount --propagation private bash "$0" "$@"
fi
TEST_EXE=$3
wt_prefix "$1" "$2"
mkdir -p "$WT_DIR/disk"
mount -t tmpfs -o size=6m,mode=0755 qp-small-disk "$WT_DIR/disk" || fatal "no tmpfs"
ln -sfn "$WT_DIR/disk" "$WINEPREFIX/dosdevices/q:"
QP_SMALL_DISK='Q:\' wt_gtest "$TEST_EXE" 'FullDisk.*' 2
finish
