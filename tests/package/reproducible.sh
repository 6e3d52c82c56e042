#!/bin/bash
# The packages of one source built twice, in two folders of different names and depths, come out
# byte for byte the same: the Debian packages, or the zip and the installer made from it. Only
# what the packages hold is built (no tests), each build with its own copy of the source.
# usage: reproducible.sh SOURCE WORK [CMAKE-ARGUMENT...] (the arguments of both configurations)
source "$(dirname "$0")/../lib/testlib.sh"
source=$1 work=$2
shift 2
configure=(-G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQP_BUILD_TESTS=OFF "$@")
rm -rf "$work"
mkdir -p "$work"
at_exit rm -rf "$work"
# The committed files and those not yet committed, as a checkout of this state would hold them.
mapfile -t files < <(git -C "$source" ls-files -co --exclude-standard) ||
  fatal "no git checkout at $source"

build() {  # folder: a copy of the source there, built and packed into folder/packages
  local top=$1
  mkdir -p "$top/src"
  (cd "$source" && printf '%s\0' "${files[@]}" | xargs -0 cp --parents -t "$top/src" 2>/dev/null)
  cmake -S "$top/src" -B "$top/build" "${configure[@]}" >"$top/configure.log" 2>&1 ||
    fatal "configure in $top: $(tail -5 "$top/configure.log")"
  cmake --build "$top/build" -j "${QP_JOBS:-6}" >"$top/build.log" 2>&1 ||
    fatal "build in $top: $(grep -m5 -E 'error|Error' "$top/build.log")"
  cpack --config "$top/build/CPackConfig.cmake" -B "$top/cpack" >"$top/cpack.log" 2>&1 ||
    fatal "cpack in $top: $(tail -5 "$top/cpack.log")"
  mkdir -p "$top/packages"
  mv "$top/cpack"/*.deb "$top/cpack"/*.zip "$top/packages/" 2>/dev/null
  local zip arch
  for zip in "$top/packages"/*.zip; do
    [[ -f $zip ]] || continue
    arch=${zip%.zip} arch=${arch##*-}
    mkdir -p "$top/files"
    (cd "$top/files" && cmake -E tar xf "$zip")
    "$top/src/packaging/msi.sh" "$top/files" "$arch" "$(version "$zip")" "${zip%.zip}.msi" \
      >"$top/msi.log" 2>&1 || fatal "msi.sh in $top: $(tail -5 "$top/msi.log")"
  done
}
version() { local name=${1##*/QUELT_Ping-}; echo "${name%-*}"; }

build "$work/a"
build "$work/second/build-b"
one=$work/a/packages two=$work/second/build-b/packages
expect_eq "packages" "$(ls "$two")" "$(ls "$one")"
[[ -n $(ls "$one") ]] || fatal "no packages in $one"
for package in "$one"/*; do
  name=${package##*/}
  cmp -s "$package" "$two/$name" && continue
  fail "$name differs between the two builds"
  # What differs, as far as the listings tell.
  case $name in
    *.deb) diff <(dpkg-deb -c "$package") <(dpkg-deb -c "$two/$name")
      diff <(dpkg-deb --ctrl-tarfile "$package" | tar -xOf - ./md5sums) \
        <(dpkg-deb --ctrl-tarfile "$two/$name" | tar -xOf - ./md5sums) ;;
    *.zip) diff <(unzip -lv "$package") <(unzip -lv "$two/$name") ;;
    *.msi) diff <(msiinfo suminfo "$package") <(msiinfo suminfo "$two/$name") ;;
  esac
done
finish
