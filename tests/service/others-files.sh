#!/bin/bash
# Files that root runs or reads must be out of other users' reach: /install refuses, with status
# 1 and a message naming the file and its mode, a QUELT.ini that others may write, a folder above
# it that others may write, and a change command that another user (nobody) put in place; the
# service started so runs no change command and says so in one system-log entry. A sticky
# folder such as /tmp above is no reason. As root (another user plants the files).
source "$(dirname "$0")/../lib/testlib.sh"
need_root "another user to plant the files, a network namespace"
own_netns OTHERS "$@"
source "$(dirname "$0")/lib.sh"
AS_NOBODY=(setpriv --reuid=65534 --regid=65534 --clear-groups)

# Others may pass the test's folder (and plant in one of their own), not change it.
chmod 0755 "$T"
units=$T/units
mkdir -p "$units" "$T/nobody"
chown 65534:65534 "$T/nobody"
unit=$units/QUELT_PingSrv.service
"${AS_NOBODY[@]}" sh -c 'printf "#!/bin/sh\ntouch \"$1/ran\"\n" "$1" >"$1/change.sh" && chmod 0755 "$1/change.sh"' \
  _ "$T/nobody" || fatal "nobody could not plant the change command"
printf '#!/bin/sh\ntouch ran\n' >"$T/own-change.sh"
chmod 0755 "$T/own-change.sh"

# try_install DIR: /install from a run folder, with no unit before it; RC and ERR.
try_install() {
  rm -f "$unit"
  QUELT_UNIT_DIR=$units timeout 20 "$1/$EXE_NAME" /install /silent >"$T/out" 2>"$T/err" </dev/null
  RC=$?
  ERR=$(tr -d '\r' <"$T/err")
}
# refused LABEL TEXT: /install ended with 1, wrote no unit, and its error holds TEXT.
refused() {
  expect_eq "$1: exit" "$RC" 1
  [[ $ERR == *"$2"* ]] || fail "$1: the error [$ERR] does not say [$2]"
  [[ -e $unit ]] && fail "$1: a unit was written"
}

monitor=$'[PING]\nIP=127.0.0.1\nINTERVAL=1\n[MONITOR]\nDOWNAFTER=1\nONCHANGE='
own=${monitor}$T/own-change.sh$'\n'

dir=$(new_run ini-writable "$own")
chmod 0666 "$dir/QUELT.ini"
try_install "$dir"
refused "a QUELT.ini others may write" "$dir/QUELT.ini can be written by users other than its owner (mode 0666)"

dir=$(new_run folder-writable "$own")
chmod 0777 "$dir"
try_install "$dir"
refused "a folder others may write" "$dir can be written by users other than its owner (mode 0777)"

dir=$(new_run planted "${monitor}$T/nobody/change.sh"$'\n')
try_install "$dir"
refused "nobody's change command" "$T/nobody belongs to another user than root (uid 65534, mode 0755)"

dir=$(new_run own "$own")
try_install "$dir"
expect_eq "root's own files under /tmp: exit" "$RC" 0
[[ -f $unit ]] || fail "root's own files under /tmp: no unit"

# Started with nobody's change command: the host is down at once, and nothing runs.
dir=$(new_run start "${monitor}$T/nobody/change.sh"$'\n')
sysctl -qw net.ipv4.icmp_echo_ignore_all=1
start_sink "$T/syslog.sock" "$T/syslog"
SYSLOG_SOCK=$T/syslog.sock start_service "$dir"
wait_messages "$(log_of "$dir")" '^Timeout occurred' 3 20
stop_service "$SVC_PID" TERM 15
[[ -e $T/nobody/ran ]] && fail "nobody's change command ran"
expect_eq "entries about the change command" "$(syslog_entries | grep -c 'change command')" 1
syslog_entries | grep -qF "The change command \"$T/nobody/change.sh\" is not run: the change command $T/nobody/change.sh could be changed by another user than root: $T/nobody belongs to another user than root (uid 65534, mode 0755)." ||
  fail "no entry that says why: $(syslog_entries | grep 'change command')"
finish
