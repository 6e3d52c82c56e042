#!/bin/bash
# Builds the Windows installer of one architecture from the folder of the zip's files.
# usage: msi.sh FILES-FOLDER ARCH(win64|win32) VERSION OUTPUT.msi
set -euo pipefail
files=$1 arch=$2 version=$3 out=$(realpath -m "$4")
wxs=$(realpath "$(dirname "$0")/QUELT_Ping.wxs")
case $arch in
  win64) wixl_arch=x64 bits64=256 ;;
  win32) wixl_arch=x86 bits64=0 ;;
  *) echo "msi.sh: no architecture $arch" >&2; exit 1 ;;
esac
for tool in wixl msibuild; do
  command -v $tool >/dev/null || { echo "msi.sh: no $tool (scripts/setup installs it)" >&2; exit 1; }
done
# wixl takes the files' sources relative to where it runs.
(cd "$files" && wixl -a "$wixl_arch" -D Arch="$wixl_arch" -D Version="$version" -D Files=. -o "$out" "$wxs")
# QUELT.ini's component is permanent (16) and never overwrites a file that is there (128).
attributes=$((bits64 | 16 | 128))
msibuild "$out" -q "UPDATE \`Component\` SET \`Attributes\` = $attributes WHERE \`Component\` = 'Settings'"
