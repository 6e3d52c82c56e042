#!/bin/bash
# Each Windows program given is linked for the GUI subsystem (2), so that the system opens no
# console window for it: the subsystem field of the PE optional header, at the same offset in
# PE32 and PE32+.
source "$(dirname "$0")/../lib/testlib.sh"
field() {  # file offset size: a little-endian unsigned number
  od -An -tu"$3" -j"$2" -N"$3" --endian=little "$1" | tr -d ' '
}
for exe in "$@"; do
  pe=$(field "$exe" 60 4)
  signature=$(od -An -c -j"$pe" -N4 "$exe" | tr -d ' ')
  [[ $signature == 'PE\0\0' ]] || { fail "$exe: no PE signature"; continue; }
  subsystem=$(field "$exe" $((pe + 24 + 68)) 2)
  expect_eq "$(basename "$exe"): subsystem (2: GUI)" "$subsystem" 2
done
finish
