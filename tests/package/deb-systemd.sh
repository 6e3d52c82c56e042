#!/bin/bash
# The Debian package under a real systemd: `apt-get install` gives a running, enabled service
# pinging with the example settings; a reinstall (an upgrade's path) keeps edited settings and
# restarts the service on them; `apt-get remove` stops it and removes the unit but keeps
# QUELT.ini and the logs; `apt-get purge` leaves nothing; a unit of the same name that runs
# another copy is never taken over. As root.
# usage: deb-systemd.sh DEB_DIR
dir=$1
debs=("$dir"/*.deb)
deb=${debs[0]}
source "$(dirname "$0")/../lib/testlib.sh"
((${#debs[@]} == 1)) && [[ -f $deb ]] || fatal "not one package in $dir"
# The container has no repository: the package's dependencies are in its root file system.
CT_EXTRA_PACKAGES=$(dpkg-deb -f "$deb" Depends | sed -E 's/ *\([^)]*\)//g; s/ *\|[^,]*//g; s/ //g')
source "$(dirname "$0")/../systemd/lib.sh" quelt-pingsrv ""

ct_init "${QP_NET:-qp}-deb"
opt=/opt/quelt-ping
log=$opt/quelt-pingsrv.log
cp "$deb" "$CT_ROOT/root/"
inside_deb=/root/$(basename "$deb")
# What the package may touch, as names: after the purge it must be as before (but for /opt
# itself, which dpkg makes for the package and leaves as the hierarchy's own).
tree() { (cd "$CT_ROOT" && find etc usr opt 2>/dev/null | grep -vx opt | sort); }
before=$(tree)
ct_boot || exit 1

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
echoed() { ct_messages "$log" | grep -A1 -xF "Odesilam echo: $1" | grep -qxF "An Echo was received"; }
running_and_enabled() {  # label
  expect_eq "$1: enabled" "$(ct_run systemctl is-enabled "$UNIT")" enabled
  expect_eq "$1: active" "$(ct_run systemctl is-active "$UNIT")" active
}

apt install "$inside_deb"
running_and_enabled install
# Every program finds its libraries: the package depends on what they link.
for program in "$CT_ROOT$opt"/quelt-*; do
  [[ -f $program && -x $program ]] || continue
  missing=$(ct_run ldd "$opt/${program##*/}" | grep 'not found')
  expect_eq "install: libraries ${program##*/} lacks" "$missing" ""
done
cmp -s "$CT_ROOT$opt/QUELT.ini.example" "$CT_ROOT$opt/QUELT.ini" ||
  fail "install: QUELT.ini is not the example"
host=$(sed -n 's/^IP=//p' "$CT_ROOT$opt/QUELT.ini")
answered install "$host"

# The administrator's settings survive a reinstall, which stops, uninstalls, installs and
# starts the service again: the new run pings the edited host.
sed -i 's/^IP=.*/IP=127.0.0.2/' "$CT_ROOT$opt/QUELT.ini"
apt install --reinstall "$inside_deb"
running_and_enabled reinstall
expect_eq "reinstall: the edited host" "$(sed -n 's/^IP=//p' "$CT_ROOT$opt/QUELT.ini")" 127.0.0.2
answered reinstall 127.0.0.2
expect_eq "reinstall: runs" "$(ct_messages "$log" | grep -c '^Program execute$')" 2

apt remove quelt-ping
expect_eq "remove: last line" "$(ct_messages "$log" | tail -1)" "Program exit"
expect_eq "remove: active" "$(ct_run systemctl is-active "$UNIT")" inactive
[[ -e $CT_ROOT$UNIT_FILE ]] && fail "remove: the unit file is still there"
[[ -n $(find "$CT_ROOT/etc/systemd" -name "$UNIT.service") ]] && fail "remove: unit links left"
expect_eq "remove: what stays" "$(cd "$CT_ROOT$opt" && ls)" "QUELT.ini
quelt-pingsrv.log"

# A log the service once moved aside goes with the purge too.
touch "$CT_ROOT$opt/quelt-pingsrv_261220_093000.log"
apt purge quelt-ping
expect_eq "purge: package state" "$(ct_run dpkg-query -W -f='${db:Status-Abbrev}' quelt-ping 2>/dev/null)" ""
expect_eq "purge: files left" "$(diff <(echo "$before") <(tree))" ""

# A copy installed by hand elsewhere holds the unit: the installation fails and leaves it,
# and so does the purge of the half-installed package.
foreign='[Service]
ExecStart="/srv/quelt/quelt-pingsrv"'
printf '%s\n' "$foreign" >"$CT_ROOT$UNIT_FILE"
apt_may_fail install "$inside_deb" && fail "foreign unit: the installation succeeded"
grep -qF "$UNIT_FILE runs another copy of the service" "$T/apt.log" ||
  fail "foreign unit: no reason given: $(tail -5 "$T/apt.log")"
apt purge quelt-ping
expect_eq "foreign unit: kept" "$(cat "$CT_ROOT$UNIT_FILE")" "$foreign"
finish
