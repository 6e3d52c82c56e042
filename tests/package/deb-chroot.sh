#!/bin/bash
# The packages in a chroot without /proc, where neither systemd nor a system log runs: apt-get
# install, remove and purge end with status 0; the installation enables the unit by its links
# and starts nothing; the purge leaves no unit, no link and no mask, but /opt, and takes the
# metrics file that QUELT.ini names only where the service would write it. A failing
# /uninstall says why on standard error there, and so does the service that cannot start. The
# viewer's package installs over a 1.0.0 package of the service that held the viewer. As root.
# usage: deb-chroot.sh DEB_DIR
dir=$1
debs=("$dir"/quelt-ping_*.deb "$dir"/quelt-ping-viewer_*.deb)
source "$(dirname "$0")/../lib/testlib.sh"
((${#debs[@]} == 2)) && [[ -f ${debs[0]} && -f ${debs[1]} ]] || fatal "not the two packages in $dir"
source "$(dirname "$0")/../systemd/lib.sh" quelt-pingsrv ""

ct_init "${QP_NET:-qp}-chroot"
[[ -z $(ls -A "$CT_ROOT/proc") ]] || fatal "the copy has a /proc"
opt=/opt/quelt-ping
link=/etc/systemd/system/multi-user.target.wants/$UNIT.service
inside() {
  timeout --kill-after=5 120 chroot "$CT_ROOT" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin \
    LANG=C.UTF-8 DEBIAN_FRONTEND=noninteractive "$@" >"$T/out" 2>"$T/err" </dev/null
  RC=$?
  ERR=$(tr -d '\r' <"$T/err")
}
apt() {
  inside apt-get -y -q "$@"
  expect_eq "apt-get $1: exit ($(tail -3 "$T/err"))" "$RC" 0
}
tree() { (cd "$CT_ROOT" && find etc lib usr opt var/lib/systemd 2>/dev/null | sort); }
before=$(tree)
for deb in "${debs[@]}"; do cp "$deb" "$CT_ROOT/root/"; done

apt install "/root/${debs[0]##*/}" "/root/${debs[1]##*/}"
expect_eq "install: the enabling link" "$(readlink "$CT_ROOT$link")" "/lib/systemd/system/$UNIT.service"
[[ -e $CT_ROOT$opt/quelt-pingsrv.log ]] && fail "install: the service ran"

# Without a unit of its own to remove, /uninstall fails, and says so where it can be read.
inside "$opt/quelt-pingsrv" /uninstall /silent
expect_eq "uninstall: exit" "$RC" 1
expect_eq "uninstall: stderr" "$ERR" "Service \"Quelter Ping\" failed to uninstall with error: \"System Error.  Code: 2.
No such file or directory\""
# Without /proc the service does not find its folder: its event reaches standard error.
inside "$opt/quelt-pingsrv"
expect_eq "service: exit" "$RC" 1
[[ $ERR == "QUELT_PingSrv: Service failed on start: "* ]] || fail "service: stderr [$ERR]"

apt remove quelt-ping-viewer quelt-ping
[[ -e $CT_ROOT/lib/systemd/system/$UNIT.service ]] && fail "remove: the unit is still there"
expect_eq "remove: what stays" "$(cd "$CT_ROOT$opt" && ls)" "QUELT.ini"
# The purge takes the metrics file and its temporary file, and nothing else in their folder.
metrics=/var/lib/prometheus/node-exporter
mkdir -p "$CT_ROOT$metrics"
printf '[PING]\r\nIP=127.0.0.1\r\n[ monitor ]\r\n  Metrics = "%s/quelt.prom"\r\n' "$metrics" \
  >"$CT_ROOT$opt/QUELT.ini"
touch "$CT_ROOT$metrics/"{quelt.prom,quelt.prom.tmp,other.prom}
apt purge quelt-ping-viewer quelt-ping
expect_eq "purge: files left" "$(diff <(echo "$before") <(tree))" ""
[[ -d $CT_ROOT/opt ]] || fail "purge: /opt is gone"
expect_eq "purge: the metrics folder" "$(ls -A "$CT_ROOT$metrics")" "other.prom"

# What the service would not have written stays: a name that does not end in .prom, a link, a
# file reached through a linked folder.
mkdir -p "$CT_ROOT/srv/real"
ln -s real "$CT_ROOT/srv/linked"
touch "$CT_ROOT/srv/"{keep.txt,real/target.prom,real/through.prom}
ln -s real/target.prom "$CT_ROOT/srv/link.prom"
kept=$(cd "$CT_ROOT/srv" && find . | sort)
for setting in /srv/keep.txt /srv/link.prom /srv/linked/through.prom; do
  apt install "/root/${debs[0]##*/}"
  printf '[MONITOR]\nMETRICS=%s\n' "$setting" >"$CT_ROOT$opt/QUELT.ini"
  apt purge quelt-ping
  expect_eq "purge with METRICS=$setting: /srv" "$(cd "$CT_ROOT/srv" && find . | sort)" "$kept"
done
expect_eq "purge: files left at last" "$(diff <(echo "$before") <(tree))" ""

# Over a 1.0.0 package of the service that held the viewer, the viewer's package installs
# with the new service's and takes the viewer over: through apt; unpacked first (as
# `dpkg -i quelt-ping*.deb` orders them) with the deconfiguration that apt allows dpkg; and
# after the service's with dpkg alone.
old=$T/old
mkdir -p "$old/DEBIAN" "$old$opt"
echo "the viewer of 1.0.0" >"$old$opt/quelt-logview"
printf '%s\n' "Package: quelt-ping" "Version: 1.0.0" "Architecture: amd64" \
  "Maintainer: Quelter Ping developers <quelt-ping@example.org>" \
  "Description: monitor that pings one IPv4 host and logs every outcome" >"$old/DEBIAN/control"
dpkg-deb --root-owner-group -b "$old" "$CT_ROOT/root/quelt-ping_1.0.0_amd64.deb" >/dev/null ||
  fatal "no package of 1.0.0"
service=/root/${debs[0]##*/} viewer=/root/${debs[1]##*/}
for install in "apt-get -y -q install $viewer $service" "dpkg --auto-deconfigure -i $viewer $service" \
  "dpkg -i $service $viewer"; do
  inside dpkg -i /root/quelt-ping_1.0.0_amd64.deb
  expect_eq "1.0.0: exit ($(tail -3 "$T/err"))" "$RC" 0
  inside $install
  expect_eq "$install over 1.0.0: exit ($(tail -3 "$T/err"))" "$RC" 0
  inside dpkg-query -S "$opt/quelt-logview"
  expect_eq "$install over 1.0.0: the viewer's owner" "$(cat "$T/out")" \
    "quelt-ping-viewer: $opt/quelt-logview"
  dpkg-deb --fsys-tarfile "${debs[1]}" | tar -xOf - ".$opt/quelt-logview" |
    cmp -s - "$CT_ROOT$opt/quelt-logview" || fail "$install over 1.0.0: not the new viewer"
  apt purge quelt-ping-viewer quelt-ping
done
finish
