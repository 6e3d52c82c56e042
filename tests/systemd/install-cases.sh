#!/bin/bash
# Installing under a real systemd where it can go wrong: the unit without capabilities where
# ping sockets are allowed, folders the service could not write its log in, paths systemd runs
# as they are or cannot run, and a daemon-reload or enable that fails. Every unit written is
# checked with systemd-analyze. As root.
source "$(dirname "$0")/lib.sh"

ct_init "${QP_NET:-qp}-cases"
INI=$'[PING]\nIP=127.0.0.1\nINTERVAL=1\n'
ct_boot || exit 1
crlf=$'\n'  # ct_switch drops the CRs
failed_install='Service "Quelter Ping" failed to install with error: "'

# Nothing of a refused install is left: no unit file, no link, nothing systemd knows.
expect_nothing_left() {  # label
  [[ -n $(find "$CT_ROOT/etc/systemd/system" -name "$UNIT.service") ]] && fail "$1: unit or link left"
  expect_eq "$1: systemd knows" "$(ct_run systemctl list-unit-files --no-legend "$UNIT.service")" ""
  # What a faulty install left would fail every later case.
  find "$CT_ROOT/etc/systemd/system" -name "$UNIT.service" -delete
  ct_run systemctl daemon-reload
}

# An install that succeeds, runs and pings, and goes again.
expect_runs() {  # label folder
  local log=$2/${EXE_NAME%.*}.log
  ct_switch "$2" /install /silent
  expect_eq "$1: install" "$RC $OUT$ERR" "0 "
  check_unit "$1"
  ct_run systemctl start "$UNIT" || fail "$1: start: $(ct_run systemctl status "$UNIT")"
  wait_lines "$CT_ROOT$log" "An Echo was received" 1 10
  ct_run systemctl stop "$UNIT"
  expect_eq "$1: last line" "$(ct_messages "$log" | tail -1)" "Program exit"
  ct_switch "$2" /uninstall /silent
  expect_eq "$1: uninstall" "$RC $OUT$ERR" "0 "
}

# Where group 0 may open ping sockets, the unit grants no capability at all.
set_range() { ct_run sh -c "echo '$1' >/proc/sys/net/ipv4/ping_group_range"; }
set_range "0 2147483647"
ct_service_folder /opt/ping-socket root:root "$INI"
ct_switch /opt/ping-socket /install /silent
expect_eq "ping sockets: bounding set" "$(grep '^CapabilityBoundingSet' "$CT_ROOT$UNIT_FILE")" \
  "CapabilityBoundingSet="
ct_switch /opt/ping-socket /uninstall /silent
expect_runs "ping sockets" /opt/ping-socket
set_range "1 0"

# Root without the right to override file permissions cannot write a log of another user: such
# an install fails and says what to do. A folder of another user's holds a QUELT.ini that user
# could change: that install fails first, naming the folder and its mode.
ct_service_folder /opt/users-folder 1000:1000 "$INI"
ct_switch /opt/users-folder /install
expect_eq "/opt/users-folder: error" "$ERR" \
  "${failed_install}QUELT.ini could be changed by another user than root: /opt/users-folder belongs to another user than root (uid 1000, mode 0755)\""
expect_eq "/opt/users-folder: stdout and exit" "$OUT $RC" " 1"
expect_nothing_left /opt/users-folder
ct_service_folder /opt/users-log root:root "$INI"
touch "$CT_ROOT/opt/users-log/${EXE_NAME%.*}.log"
chown 1000:1000 "$CT_ROOT/opt/users-log/${EXE_NAME%.*}.log"
ct_switch /opt/users-log /install
[[ $ERR == "${failed_install}System Error.  Code: 13.${crlf}Permission denied${crlf}"*"give the folder /opt/users-log/ and its files to root, or install from a folder that root owns\"" ]] ||
  fail "/opt/users-log: [$ERR]"
expect_eq "/opt/users-log: stdout and exit" "$OUT $RC" " 1"
expect_nothing_left /opt/users-log

# Paths that systemd runs exactly as they are, and paths it cannot run.
for name in 'space $HOME ${HOME} $$ 100%' 'čeština'; do
  ct_service_folder "/opt/$name" root:root "$INI"
  expect_runs "path [$name]" "/opt/$name"
done
for name in 'double"quote' "single'quote" 'back\slash' $'latin\xe9' $'tab\tbed'; do
  ct_service_folder "/opt/$name" root:root "$INI"
  ct_switch "/opt/$name" /install
  [[ $ERR == "${failed_install}System Error.  Code: 22.${crlf}Invalid argument${crlf}systemd cannot run"* ]] ||
    fail "path [$name]: [$ERR]"
  expect_eq "path [$name]: exit" "$RC" 1
  expect_nothing_left "path [$name]"
done

# A step of systemd's that fails takes the unit file back with it and is named.
ct_service_folder /opt/steps root:root "$INI"
wants=$CT_ROOT/etc/systemd/system/multi-user.target.wants
mkdir -p "$wants"
mkdir "$wants/$UNIT.service"  # where enable would link, a folder (a link it would replace)
ct_switch /opt/steps /install
[[ $ERR == "${failed_install}systemctl enable $UNIT.service failed with status 1${crlf}"* ]] ||
  fail "enable refused: [$ERR]"
expect_eq "enable refused: exit" "$RC" 1
rmdir "$wants/$UNIT.service"
expect_nothing_left "enable refused"
# Without the manager's sockets systemctl reaches no systemd.
ct_capture unshare -m sh -c 'for s in /run/systemd/private /run/dbus/system_bus_socket; do
    mount --bind /dev/null "$s" || exit 1
  done
  exec "$@"' sh "/opt/steps/$EXE_NAME" /install
expect_eq "no daemon-reload: exit" "$RC" 1
[[ $ERR == "${failed_install}systemctl daemon-reload failed with status 1${crlf}"* ]] ||
  fail "no daemon-reload: [$ERR]"
expect_nothing_left "no daemon-reload"
expect_runs "after the failed steps" /opt/steps

# Installed disabled (as an upgrade installs a service the administrator disabled): the unit is
# written and not enabled.
ct_service_folder /opt/disabled root:root "$INI"
ct_switch /opt/disabled /install /silent /disabled
expect_eq "disabled: install" "$RC $OUT$ERR" "0 "
check_unit disabled
expect_eq "disabled: enabled" "$(ct_run systemctl is-enabled "$UNIT")" disabled
ct_switch /opt/disabled /uninstall /silent

# A failed install or uninstall ends with a non-zero status, so a script that goes on to start
# the service stops: a unit that exists, one that does not, no rights to the unit folder.
ct_service_folder /opt/status root:root "$INI"
ct_switch /opt/status /install /silent
ct_run sh -c "/opt/status/$EXE_NAME /install /silent 2>/dev/null && systemctl start $UNIT"
expect_eq "install over a unit: exit" "$?" 1
expect_eq "install over a unit: not started" "$(ct_run systemctl is-active "$UNIT")" inactive
ct_switch /opt/status /uninstall /silent
ct_switch /opt/status /uninstall /silent
[[ $ERR == 'Service "Quelter Ping" failed to uninstall with error: "System Error.  Code: 2.'* ]] ||
  fail "uninstall missing: [$ERR]"
expect_eq "uninstall missing: exit" "$RC" 1
for switch in /install /uninstall; do
  ct_capture setpriv --reuid=1000 --regid=1000 --clear-groups "/opt/status/$EXE_NAME" "$switch"
  [[ $ERR == "Application Error${crlf}Exception EOSError in module $EXE_NAME at "*"Code: 13.${crlf}Permission denied."* ]] ||
    fail "$switch without rights: [$ERR]"
  expect_eq "$switch without rights: exit" "$RC" 1
done
finish
