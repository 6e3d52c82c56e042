#!/bin/bash
# Each Windows program given is linked for the GUI subsystem (2), so that the system opens no
# console window for it: the subsystem field of the PE optional header, at the same offset in
# PE32 and PE32+.
set -uo pipefail
failed=0
field() {  # file offset size: a little-endian unsigned number
  od -An -tu"$3" -j"$2" -N"$3" --endian=little "$1" | tr -d ' '
}
for exe in "$@"; do
  pe=$(field "$exe" 60 4)
  signature=$(od -An -c -j"$pe" -N4 "$exe" | tr -d ' ')
  if [[ $signature != 'PE\0\0' ]]; then
    echo "FAIL: $exe: no PE signature"
    failed=1
    continue
  fi
  subsystem=$(field "$exe" $((pe + 24 + 68)) 2)
  if [[ $subsystem != 2 ]]; then
    echo "FAIL: $(basename "$exe"): subsystem $subsystem, wanted 2 (GUI)"
    failed=1
  fi
done
((failed)) && exit 1
echo "passed"
