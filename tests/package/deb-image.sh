#!/bin/bash
# The service's package in an image that mmdebstrap builds, as an image build would: no systemd
# runs there, so nothing is started, the build ends with status 0 and the unit is enabled by its
# links; the image's first boot runs the service, which pings and logs. The image is built from
# the package files of the container tests' root file system and the package: nothing is
# fetched. As root.
# usage: deb-image.sh DEB_DIR
dir=$1
debs=("$dir"/quelt-ping_*.deb)
deb=${debs[0]}
source "$(dirname "$0")/../lib/testlib.sh"
((${#debs[@]} == 1)) && [[ -f $deb ]] || fatal "not one service package in $dir"
source "$(dirname "$0")/../systemd/lib.sh" quelt-pingsrv ""

ct_image "${QP_NET:-qp}-image" systemd,systemd-sysv,dbus,quelt-ping "$deb"
opt=/opt/quelt-ping
log=$opt/quelt-pingsrv.log
[[ $MMDEBSTRAP_STATUS == 0 ]] ||
  fatal "build: mmdebstrap ended with $MMDEBSTRAP_STATUS: $(tail -5 "$MMDEBSTRAP_LOG")"
expect_eq "build: package state" \
  "$(dpkg-query --admindir="$CT_ROOT/var/lib/dpkg" -W -f='${db:Status-Abbrev}' quelt-ping)" "ii "
expect_eq "build: the enabling link" \
  "$(readlink "$CT_ROOT/etc/systemd/system/multi-user.target.wants/$UNIT.service")" \
  "/lib/systemd/system/$UNIT.service"
[[ -e $CT_ROOT$log ]] && fail "build: the service ran while the image was built"
expect_eq "build: QUELT.ini" "$(cmp "$CT_ROOT$opt/QUELT.ini.example" "$CT_ROOT$opt/QUELT.ini" 2>&1)" ""

ct_boot || fatal "no boot"
ct_wait_for "the service after the first boot" 20 systemctl is-active "$UNIT"
host=$(sed -n 's/^IP=//p' "$CT_ROOT$opt/QUELT.ini")
echoed() { (($(ct_messages "$log" | answered_echoes "$host") > 0)); }
wait_until 30 echoed || fail "boot: no echo from $host: $(ct_messages "$log" | tail -3)"
expect_eq "boot: first line" "$(ct_messages "$log" | head -1)" "Program execute"
finish
