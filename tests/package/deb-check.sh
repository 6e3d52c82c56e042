#!/bin/bash
# The Debian packages as packed: quelt-ping and quelt-ping-viewer with exactly their files,
# modes and owner (no ./opt/ of their own), the service's maintainer scripts, its unit (the
# text of /install for the packaged executable, with the raw socket's capability), the
# viewer's X11 libraries in the viewer's dependencies alone, and lintian without an error or a
# warning for either.
# usage: deb-check.sh DEB_DIR VERSION SERVICE REPORT VIEWER (the programs' file names)
source "$(dirname "$0")/../lib/testlib.sh"
dir=$1 version=$2 service=$3 report=$4 viewer=$5

mapfile -t debs < <(cd "$dir" && ls -- *.deb 2>/dev/null)
expect="quelt-ping-viewer_${version}_amd64.deb quelt-ping_${version}_amd64.deb"
[[ "${debs[*]}" == "$(tr ' ' '\n' <<<"$expect" | sort | paste -sd' ')" ]] ||
  fatal "packages in $dir: [${debs[*]}], wanted [$expect]"

opt=./opt/quelt-ping
files() {  # package file...
  local package=$1 doc=./usr/share/doc/$1 want got
  shift
  want=$(printf '%s\n' "$@" "-rw-r--r-- root/root $doc/changelog.gz" \
    "-rw-r--r-- root/root $doc/copyright" \
    "-rw-r--r-- root/root ./usr/share/lintian/overrides/$package" | sort)
  got=$(dpkg-deb -c "$dir/${package}_${version}_amd64.deb" | awk '$1 !~ /^d/ {print $1, $2, $6}' | sort)
  [[ $got == "$want" ]] || fail "$package: files differ from what is expected:
$(diff <(echo "$want") <(echo "$got"))"
  dpkg-deb -c "$dir/${package}_${version}_amd64.deb" | awk '{print $6}' | grep -qx './opt/' &&
    fail "$package: the archive lists ./opt/"
}
# The README's pages and picture, as the source holds them.
user_docs=()
for page in "$(dirname "$0")"/../../docs/*.md "$(dirname "$0")"/../../docs/*.png; do
  user_docs+=("-rw-r--r-- root/root $opt/docs/${page##*/}")
done
files quelt-ping "-rw-r--r-- root/root $opt/QUELT.ini.example" "${user_docs[@]}" \
  "-rw-r--r-- root/root $opt/README.md" "-rwxr-xr-x root/root $opt/$service" \
  "-rwxr-xr-x root/root $opt/$report" \
  "-rw-r--r-- root/root $opt/monitoring/quelt-ping-dashboard.json" \
  "-rw-r--r-- root/root $opt/monitoring/quelt-ping-rules.yml" \
  "-rw-r--r-- root/root ./lib/systemd/system/QUELT_PingSrv.service" \
  "lrwxrwxrwx root/root ./usr/sbin/$service" "lrwxrwxrwx root/root ./usr/bin/$report" \
  "-rw-r--r-- root/root ./usr/share/man/man8/quelt-pingsrv.8.gz" \
  "-rw-r--r-- root/root ./usr/share/man/man5/QUELT.ini.5.gz" \
  "-rw-r--r-- root/root ./usr/share/man/man1/quelt-report.1.gz"
files quelt-ping-viewer "-rwxr-xr-x root/root $opt/$viewer" \
  "lrwxrwxrwx root/root ./usr/bin/$viewer" "-rw-r--r-- root/root ./usr/share/man/man1/quelt-logview.1.gz"

work=$(mktemp -d)
at_exit rm -rf "$work"
deb=$dir/quelt-ping_${version}_amd64.deb
dpkg-deb -e "$deb" "$work/control" || fatal "no control part"
for script in postinst prerm postrm; do
  [[ -x $work/control/$script ]] || fail "no executable $script"
done
dpkg-deb -x "$deb" "$work/data"
unit=$work/data/lib/systemd/system/QUELT_PingSrv.service
for line in "Description=Quelter Ping" "Type=notify" "ExecStart=\"/opt/quelt-ping/$service\"" \
  "CapabilityBoundingSet=CAP_NET_RAW" "ReadWritePaths=\"/opt/quelt-ping/\" -\"/var/lib/prometheus/node-exporter/\"" \
  "ReadOnlyPaths=-\"/opt/quelt-ping/$service\" -\"/opt/quelt-ping/quelt-report\" -\"/opt/quelt-ping/quelt-logview\" -\"/opt/quelt-ping/QUELT.ini\"" \
  "Documentation=man:quelt-pingsrv(8) man:QUELT.ini(5) man:quelt-report(1)" "StartLimitIntervalSec=0" \
  "WantedBy=multi-user.target"; do
  grep -qxF -- "$line" "$unit" || fail "unit lacks [$line]"
done

# The commands on the PATH lead to the programs in /opt; man shows each page without a warning.
viewer_data=$work/viewer-data
dpkg-deb -x "$dir/quelt-ping-viewer_${version}_amd64.deb" "$viewer_data"
for link in "$work/data/usr/sbin/$service" "$work/data/usr/bin/$report" "$viewer_data/usr/bin/$viewer"; do
  expect_eq "$(basename "$link"): link" "$(readlink "$link")" "/opt/quelt-ping/$(basename "$link")"
done
for page in "quelt-pingsrv 8" "QUELT.ini 5" "quelt-report 1" "quelt-logview 1"; do
  set -- $page
  shown=$(MANWIDTH=80 LC_ALL=C.UTF-8 man --warnings -M "$work/data/usr/share/man:$viewer_data/usr/share/man" \
    "$2" "$1" 2>"$work/man.err")
  [[ $shown == *NAME*"$1 - "* ]] || fail "man $2 $1: [$(head -5 <<<"$shown")]"
  [[ -s $work/man.err ]] && fail "man $2 $1 warns: $(cat "$work/man.err")"
done

# A server gets no X11: the service's package needs the C and C++ run times only.
names() { dpkg-deb -f "$1" Depends | sed -E 's/ *\([^)]*\)//g; s/ //g' | tr ',' '\n' | sort | paste -sd' '; }
expect_eq "quelt-ping: depends" "$(names "$deb")" "libc6 libgcc-s1 libstdc++6"
expect_eq "quelt-ping: suggests" "$(dpkg-deb -f "$deb" Suggests)" "quelt-ping-viewer"
viewer_deb=$dir/quelt-ping-viewer_${version}_amd64.deb
names "$viewer_deb" | grep -qw libfltk1.3 || fail "quelt-ping-viewer: no FLTK in [$(names "$viewer_deb")]"
for package in "$deb" "$viewer_deb"; do
  expect_eq "${package##*/}: version" "$(dpkg-deb -f "$package" Version)" "$version"
done
dpkg-deb -f "$viewer_deb" Depends | grep -qF "quelt-ping (= $version)" ||
  fail "quelt-ping-viewer: does not depend on its service's version"

# Notes are shown; errors and warnings fail (lintian warns about running as root: it may).
for deb in "$dir"/*.deb; do
  lintian --fail-on error,warning "$deb" 2>&1 | grep -v 'running with root privileges'
  rc=${PIPESTATUS[0]}
  ((rc == 0)) || fail "lintian: errors or warnings for $(basename "$deb") (exit $rc)"
done
finish
