#!/bin/bash
# The Debian packages under a real systemd. The first installation (of a lower version that the
# test packs) enables and starts the service, pinging with the example settings; every upgrade
# and reinstall after it keeps the administrator's state: disabled and stopped, enabled and
# stopped, disabled and running, enabled and running, a running service on the new program; a
# drop-in and a full edit in /etc, and edited settings, survive. `apt-get remove` stops the
# service, which logs "Program exit", and keeps QUELT.ini and the logs; an installation after
# it starts the service again, unless the administrator disabled it; the viewer installs beside
# the service; `apt-get purge` leaves nothing but /opt; a unit of the same name that runs
# another copy is never taken over. As root.
# usage: deb-systemd.sh DEB_DIR CPACK_CONFIG
dir=$1 cpack_config=$2
service_deb=$(echo "$dir"/quelt-ping_*_amd64.deb)
viewer_deb=$(echo "$dir"/quelt-ping-viewer_*_amd64.deb)
source "$(dirname "$0")/../lib/testlib.sh"
[[ -f $service_deb && -f $viewer_deb ]] || fatal "not the two packages in $dir"
version=$(dpkg-deb -f "$service_deb" Version)
# The container has no repository: the packages' dependencies are in its root file system.
CT_EXTRA_PACKAGES=$(for deb in "$service_deb" "$viewer_deb"; do dpkg-deb -f "$deb" Depends; done |
  sed -E 's/ *\([^)]*\)//g; s/ *\|[^,]*//g; s/ //g' | tr ',' '\n' | grep -v '^quelt-ping' | sort -u |
  paste -sd,)
source "$(dirname "$0")/../systemd/lib.sh" quelt-pingsrv ""

# The lower version: the same build packed as 0.9.0.
cpack --config "$cpack_config" -G DEB -R 0.9.0 -B "$T/old" >"$T/cpack.log" 2>&1 ||
  fatal "no package of a lower version: $(tail -3 "$T/cpack.log")"
old_deb=$T/old/quelt-ping_0.9.0_amd64.deb
[[ -f $old_deb ]] || fatal "no $old_deb"

ct_init "${QP_NET:-qp}-deb"
opt=/opt/quelt-ping
log=$opt/quelt-pingsrv.log
local_unit=/etc/systemd/system/$UNIT.service
dropin=/etc/systemd/system/$UNIT.service.d/local.conf
for deb in "$old_deb" "$service_deb" "$viewer_deb"; do cp "$deb" "$CT_ROOT/root/"; done
old=/root/${old_deb##*/} new=/root/${service_deb##*/} viewer=/root/${viewer_deb##*/}
# What the packages may touch, as names: after the purge it must be as before.
tree() {
  (cd "$CT_ROOT" && find etc lib usr opt var/lib/systemd/deb-systemd-helper-* 2>/dev/null | sort)
}
before=$(tree)
ct_boot || fatal "no boot"

# Nothing can be fetched (loopback only): the dependencies are there already. A failed step
# ends the test, as every later one would fail for it.
apt_may_fail() { CT_RUN_TIMEOUT=120 ct_run apt-get -y -q "$@" >"$T/apt.log" 2>&1; }
apt() {
  apt_may_fail "$@" && return 0
  fatal "apt-get $1: $(tail -5 "$T/apt.log")"
}
# The log shows a ping of HOST answered within the wait.
answered() {  # label host
  wait_until 30 echoed "$2" || fail "$1: no echo from $2: $(ct_messages "$log" | tail -3)"
}
echoed() { (($(ct_messages "$log" | answered_echoes "$1") > 0)); }
state() {  # label enabled|disabled active|inactive
  expect_eq "$1: enabled" "$(ct_run systemctl is-enabled "$UNIT")" "$2"
  expect_eq "$1: active" "$(ct_run systemctl is-active "$UNIT")" "$3"
}
main_pid() { ct_run systemctl show -p MainPID --value "$UNIT"; }
runs() { ct_messages "$log" | grep -c '^Program execute$'; }
# A running service was restarted on the program now in place, not the one replaced.
new_program() {  # label pid-before runs-before
  local pid
  pid=$(main_pid)
  [[ $pid != 0 && $pid != "$2" ]] || fail "$1: the process [$2] was not restarted [$pid]"
  expect_eq "$1: program" "$(ct_run readlink "/proc/$pid/exe")" "$opt/quelt-pingsrv"
  expect_eq "$1: runs" "$(runs)" $(($3 + 1))
}

apt install "$old"
state "first install" enabled active
expect_eq "first install: version" "$(ct_run dpkg-query -W -f='${Version}' quelt-ping)" 0.9.0
UNIT_FILE=/lib/systemd/system/$UNIT.service check_unit "first install"
cmp -s "$CT_ROOT$opt/QUELT.ini.example" "$CT_ROOT$opt/QUELT.ini" ||
  fail "first install: QUELT.ini is not the example"
answered "first install" "$(sed -n 's/^IP=//p' "$CT_ROOT$opt/QUELT.ini")"

# Each state of the service that the administrator chose survives, the upgrade first.
ct_run systemctl disable --now "$UNIT" 2>/dev/null
apt install "$new"
expect_eq "upgrade: version" "$(ct_run dpkg-query -W -f='${Version}' quelt-ping)" "$version"
state "upgrade, disabled and stopped" disabled inactive

ct_run systemctl enable "$UNIT" 2>/dev/null
apt install --reinstall "$new"
state "reinstall, enabled and stopped" enabled inactive

ct_run systemctl start "$UNIT"
ct_run systemctl disable "$UNIT" 2>/dev/null
pid=$(main_pid) count=$(runs)
apt install --reinstall "$new"
state "reinstall, disabled and running" disabled active
new_program "reinstall, disabled and running" "$pid" "$count"

# The administrator's edits: a drop-in, a full copy in /etc (systemctl edit --full), and the
# settings. The reinstall keeps them all, and the restarted service runs with them.
ct_run systemctl enable "$UNIT" 2>/dev/null
mkdir -p "$CT_ROOT${dropin%/*}"
printf '[Service]\nEnvironment=QP_DROPIN=1\n' >"$CT_ROOT$dropin"
sed 's/^\[Service\]$/&\nEnvironment=QP_FULL=1/' "$CT_ROOT/lib/systemd/system/$UNIT.service" \
  >"$CT_ROOT$local_unit"
cp "$CT_ROOT$dropin" "$T/dropin" && cp "$CT_ROOT$local_unit" "$T/full"
sed -i 's/^IP=.*/IP=127.0.0.2/' "$CT_ROOT$opt/QUELT.ini"
ct_run systemctl daemon-reload
ct_run systemctl restart "$UNIT"
pid=$(main_pid) count=$(runs)
apt install --reinstall "$new"
state "reinstall, edited" enabled active
new_program "reinstall, edited" "$pid" "$count"
cmp -s "$T/dropin" "$CT_ROOT$dropin" || fail "reinstall: the drop-in changed"
cmp -s "$T/full" "$CT_ROOT$local_unit" || fail "reinstall: the full edit changed"
expect_eq "reinstall: the unit's environment" \
  "$(ct_run systemctl show -p Environment --value "$UNIT")" "QP_FULL=1 QP_DROPIN=1"
expect_eq "reinstall: the edited host" "$(sed -n 's/^IP=//p' "$CT_ROOT$opt/QUELT.ini")" 127.0.0.2
answered reinstall 127.0.0.2

rm -rf "$CT_ROOT$local_unit" "$CT_ROOT${dropin%/*}"
ct_run systemctl daemon-reload
apt remove quelt-ping
expect_eq "remove: last line" "$(ct_messages "$log" | tail -1)" "Program exit"
expect_eq "remove: active" "$(ct_run systemctl is-active "$UNIT")" inactive
[[ -e $CT_ROOT/lib/systemd/system/$UNIT.service ]] && fail "remove: the unit file is still there"
expect_eq "remove: what stays" "$(cd "$CT_ROOT$opt" && ls)" "QUELT.ini
quelt-pingsrv.log"

# After a removal an installation is a first one again; the viewer installs beside it.
apt install "$new" "$viewer"
state "install after remove" enabled active
for program in quelt-pingsrv quelt-report quelt-logview; do
  [[ -x $CT_ROOT$opt/$program ]] || fail "install: no $program"
  missing=$(ct_run ldd "$opt/$program" | grep 'not found')
  expect_eq "install: libraries $program lacks" "$missing" ""
done

# The administrator's disable outlives a removal.
ct_run systemctl disable "$UNIT" 2>/dev/null
apt remove quelt-ping-viewer quelt-ping
apt install "$new"
state "install after remove, disabled" disabled inactive

# A log the service once moved aside goes with the purge too.
touch "$CT_ROOT$opt/quelt-pingsrv_261220_093000.log"
apt purge quelt-ping-viewer quelt-ping
expect_eq "purge: package state" "$(ct_run dpkg-query -W -f='${db:Status-Abbrev}' quelt-ping 2>/dev/null)" ""
expect_eq "purge: files left" "$(diff <(echo "$before") <(tree))" ""
[[ -d $CT_ROOT/opt ]] || fail "purge: /opt is gone"

# A copy installed by hand elsewhere holds the unit: the installation fails and leaves it,
# and so does the purge of the half-installed package.
foreign='[Service]
ExecStart="/srv/quelt/quelt-pingsrv"'
printf '%s\n' "$foreign" >"$CT_ROOT$local_unit"
apt_may_fail install "$new" && fail "foreign unit: the installation succeeded"
grep -qF "$local_unit runs another copy of the service" "$T/apt.log" ||
  fail "foreign unit: no reason given: $(tail -5 "$T/apt.log")"
apt purge quelt-ping
expect_eq "foreign unit: kept" "$(cat "$CT_ROOT$local_unit")" "$foreign"
finish
