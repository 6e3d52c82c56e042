#!/bin/bash
# The Debian package as packed: exactly its files, with their modes and owner, its maintainer
# scripts, and lintian without an error.
# usage: deb-check.sh DEB_DIR PROGRAM...
source "$(dirname "$0")/../lib/testlib.sh"
dir=$1
shift

debs=("$dir"/*.deb)
((${#debs[@]} == 1)) && [[ -f ${debs[0]} ]] || fatal "not one package in $dir: ${debs[*]}"
deb=${debs[0]}

opt=./opt/quelt-ping doc=./usr/share/doc/quelt-ping
expected=(
  "-rw-r--r-- root/root $opt/QUELT.ini.example"
  "-rw-r--r-- root/root $opt/README.md"
  "-rw-r--r-- root/root $doc/changelog.gz"
  "-rw-r--r-- root/root $doc/copyright"
  "-rw-r--r-- root/root ./usr/share/lintian/overrides/quelt-ping"
)
for p in "$@"; do expected+=("-rwxr-xr-x root/root $opt/$p"); done
want=$(printf '%s\n' "${expected[@]}" | sort)
got=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $1, $2, $6}' | sort)
[[ $got == "$want" ]] || fail "files differ from what is expected:
$(diff <(echo "$want") <(echo "$got"))"

control=$(mktemp -d)
at_exit rm -rf "$control"
dpkg-deb -e "$deb" "$control" || fatal "no control part"
for script in postinst prerm postrm; do
  [[ -x $control/$script ]] || fail "no executable $script"
done

# Warnings and notes are shown, errors fail (lintian warns about running as root: it may).
lintian --fail-on error "$deb" 2>&1 | grep -v 'running with root privileges'
rc=${PIPESTATUS[0]}
((rc == 0)) || fail "lintian found errors (exit $rc)"
finish "$(basename "$deb")"
