# Shared steps of the Windows package tests under Wine: a prefix and session of the test's own,
# the build's zip packed, installers of the build's version and of higher ones built from it, and
# msiexec without a window.
source "$(dirname "${BASH_SOURCE[0]}")/../win/lib.sh"
package_folder=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../packaging" && pwd)

# package_begin NAME EMULATOR: as root (raw sockets), without a display (the success box of
# /install returns at once).
package_begin() {
  need_root "raw sockets under Wine"
  unset DISPLAY
  wt_prefix "$1" "$2"
  wt_session
}

# package_zip CPACK_CONFIG: packs the zip; its path is zip.
package_zip() {
  timeout 120 cpack --config "$1" -G ZIP -B "$WT_DIR/cpack" >"$WT_DIR/cpack.log" 2>&1 ||
    fatal "cpack failed: $(tail -5 "$WT_DIR/cpack.log")"
  local zips=("$WT_DIR"/cpack/*.zip)
  ((${#zips[@]} == 1)) && [[ -f ${zips[0]} ]] || fatal "not one zip: ${zips[*]}"
  zip=${zips[0]}
}

# msi_begin NAME EMULATOR CPACK_CONFIG ARCH VERSION [HOW-MANY-HIGHER]: the zip's files unpacked
# and installers built from them; sets arch, version, higher (the next version), higher2 (the
# one after, when two are asked for) and folder (Program Files, or Program Files (x86) for win32).
msi_begin() {
  local v versions
  arch=$4 version=$5
  package_begin "$1" "$2"
  package_zip "$3"
  mkdir -p "$WT_DIR/files"
  (cd "$WT_DIR/files" && cmake -E tar xf "$zip") || fatal "the zip did not unpack"
  higher=${version%.*}.$((${version##*.} + 1))
  higher2=${version%.*}.$((${version##*.} + 2))
  versions=("$version" "$higher")
  ((${6:-1} > 1)) && versions+=("$higher2")
  for v in "${versions[@]}"; do
    "$package_folder/msi.sh" "$WT_DIR/files" "$arch" "$v" "$WT_DIR/QUELT_Ping-$v-$arch.msi" \
      >"$WT_DIR/msi-$v.log" 2>&1 || fatal "no installer of $v: $(tail -5 "$WT_DIR/msi-$v.log")"
  done
  folder="Program Files"
  [[ $arch == win32 ]] && folder="Program Files (x86)"
}

# msiexec LABEL SWITCH VERSION [STATUS [PROPERTY=VALUE...]]: msiexec without a window, its log
# beside the test's others; fatal unless it ends with the status given (0 by default; "failed"
# for any failure: a failed action is 1603 on Windows, 1627 under Wine; Wine passes on the
# low 8 bits).
msiexec() {
  local label=$1 switch=$2 msi log rc
  msi=$(winepath -w "$WT_DIR/QUELT_Ping-$3-$arch.msi" 2>/dev/null)
  log=$(winepath -w "$WT_DIR/msiexec-$label.log" 2>/dev/null)
  local status=${4:-0}
  shift $(($# < 4 ? $# : 4))
  WINEDEBUG=-all timeout 120 "$WT_WINE64" msiexec "$switch" "$msi" /qn /l*v "$log" "$@" \
    >/dev/null 2>&1
  rc=$?
  if [[ $status == failed ]]; then
    ((rc != 0)) || fatal "$label: msiexec $switch succeeded (msiexec-$label.log)"
    return
  fi
  ((rc == status % 256)) || fatal "$label: msiexec $switch exited $rc (msiexec-$label.log)"
}

sources_key='HKLM\SYSTEM\CurrentControlSet\Services\EventLog\Application'

# The versions of Quelter Ping that Windows lists as installed, in either registry view.
installed() {
  local view
  for view in 64 32; do
    wt_reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' /s "/reg:$view" |
      awk '/^HKEY/ { name = 0 } /DisplayName .*Quelter Ping$/ { name = 1 }
        name && /DisplayVersion/ { print $NF }'
  done | sort -u | paste -sd' '
}

# The service's event sources that are registered, one a line.
registered_sources() {
  local source
  for source in "$WT_SERVICE" "$WT_SERVICE.exe"; do
    wt_reg query "$sources_key\\$source" >/dev/null && echo "$source"
  done
}
