#!/bin/bash
# Builds the Windows installer of one architecture from the folder of the zip's files. The same
# files, version and SOURCE_DATE_EPOCH give the same bytes: the product code follows from the
# architecture and the version (a new one per version, as an upgrade needs), the package code
# from everything the installer holds, and the dates are the release's.
# usage: msi.sh FILES-FOLDER ARCH(win64|win32) VERSION OUTPUT.msi
set -euo pipefail
files=$1 arch=$2 version=$3 out=$(realpath -m "$4")
wxs=$(realpath "$(dirname "$0")/QUELT_Ping.wxs")
case $arch in
  win64) wixl_arch=x64 platform=x64 bits64=256 ;;
  win32) wixl_arch=x86 platform=Intel bits64=0 ;;
  *) echo "msi.sh: no architecture $arch" >&2; exit 1 ;;
esac
for tool in wixl msibuild faketime; do
  command -v $tool >/dev/null || { echo "msi.sh: no $tool (scripts/setup installs it)" >&2; exit 1; }
done
# Dated as the packages are: the release's date, unless SOURCE_DATE_EPOCH gives another.
: "${SOURCE_DATE_EPOCH:=$("$(dirname "$0")/debian/release-date")}"

# A name-based UUID (version 5) of the text in the installers' own namespace, in capitals.
namespace=6B0E3F52-2C1D-4F8E-9A57-3D0C8B1E4A26
name_uuid() {  # text
  local h
  h=$({ printf "$(sed 's/../\\x&/g' <<<"${namespace//-/}")" && printf '%s' "$1"; } | sha1sum)
  printf '%s-%s-5%s-%x%s-%s' "${h:0:8}" "${h:8:4}" "${h:13:3}" $(((0x${h:16:1} & 3) | 8)) \
    "${h:17:3}" "${h:20:12}" | tr a-f A-F
}
product_code=$(name_uuid "product $wixl_arch $version")
contents=$(cd "$files" && find . -type f | LC_ALL=C sort | xargs -d '\n' sha1sum | cat - "$wxs" | sha1sum)
package_code=$(name_uuid "package $wixl_arch $version ${contents%% *}")
# wixl and msibuild stamp the summary and the storage with the clock: the release's date instead.
at=(faketime "$(date -u -d "@$SOURCE_DATE_EPOCH" '+%Y-%m-%d %H:%M:%S')")
# wixl takes the files' sources relative to where it runs.
(cd "$files" && TZ=UTC "${at[@]}" wixl -a "$wixl_arch" -D Arch="$wixl_arch" -D Version="$version" \
  -D ProductCode="$product_code" -D Files=. -o "$out" "$wxs")
# QUELT.ini's component is permanent (16) and never overwrites a file that is there (128).
attributes=$((bits64 | 16 | 128))
# wixl drops Execute="rollback": the action that takes the service away again is made a
# rollback action (1024 in the script, 256 only on rollback) that runs as the system (2048),
# whatever it returns (64), from an installed file (18).
rollback=$((2048 | 1024 | 256 | 64 | 18))
# wixl makes a random package code whatever the source says: msibuild sets it (with the
# summary's title and subject, author and platform).
TZ=UTC "${at[@]}" msibuild "$out" -q \
  "UPDATE \`Component\` SET \`Attributes\` = $attributes WHERE \`Component\` = 'Settings'" \
  -q "UPDATE \`CustomAction\` SET \`Type\` = $rollback WHERE \`Action\` = 'RollbackService'" \
  -q "UPDATE \`Component\` SET \`Condition\` = 'SERVICESTART <> \"#4\"' WHERE \`Component\` = 'ServiceStart'" \
  -s "Quelter Ping $version" "Quelter Ping" "$platform;1033" "{$package_code}"
