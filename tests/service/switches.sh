#!/bin/bash
# The command-line switches with the unit folder redirected (QUELT_UNIT_DIR): which arguments
# install, the unit's content, the dialog texts of success and failure, the exception box when
# the folder cannot be written. Needs no network; the read-only mount case runs as root only.
source "$(dirname "$0")/lib.sh"

dir=$(new_run switches)
exe=$dir/$EXE_NAME
units=$T/units
mkdir -p "$units"
unit=$units/QUELT_PingSrv.service
crlf=$'\r\n'

# Runs the executable with arguments; OUT and ERR hold what it printed, RC its exit status.
run() {
  QUELT_UNIT_DIR=$units timeout 20 "$exe" "$@" >"$T/out" 2>"$T/err" </dev/null
  RC=$?
  OUT=$(cat "$T/out")
  ERR=$(cat "$T/err")
}

for args in "/install" "-Install" "/INSTALL" "/install /uninstall" "-uninstall /install"; do
  rm -f "$unit"
  run $args
  expect_eq "$args: exit" "$RC" 0
  expect_eq "$args: stdout" "$OUT" "Service installed successfully"
  expect_eq "$args: stderr" "$ERR" ""
  [[ -f $unit ]] || fail "$args: no unit"
done
rm -f "$unit"

# /install /silent prints nothing when it succeeds.
run /install /silent
expect_eq "/install /silent: output" "$OUT$ERR" ""
[[ -f $unit ]] || fail "/install /silent: no unit"

# The unit: systemd's notify type, the quoted executable, least privilege (the raw socket's
# capability unless group 0 may open ping sockets here: tests/icmp/ping_socket_service.sh).
read -r low high </proc/sys/net/ipv4/ping_group_range
caps=CAP_NET_RAW
((low <= 0 && 0 <= high)) && caps=
for line in "Description=Quelter Ping" "Type=notify" "ExecStart=\"$exe\"" \
  "CapabilityBoundingSet=$caps" "NoNewPrivileges=yes" "ProtectSystem=strict" \
  "ReadWritePaths=\"$dir/\"" "KillMode=mixed" "WantedBy=multi-user.target"; do
  grep -qxF -- "$line" "$unit" || fail "unit lacks [$line]"
done

# Installing twice: the error dialog names the display name and carries the system's error.
run /install
expect_eq "install twice: stderr" "$ERR" \
  "Service \"Quelter Ping\" failed to install with error: \"System Error.  Code: 17.${crlf}File exists\""
expect_eq "install twice: stdout" "$OUT" ""
# A failure ends with a non-zero status, so that "/install /silent && systemctl start" stops.
expect_eq "install twice: exit" "$RC" 1

run -uninstall
expect_eq "uninstall: stdout" "$OUT" "Service uninstalled successfully"
expect_eq "uninstall: exit" "$RC" 0
[[ -e $unit ]] && fail "uninstall: the unit is still there"
run /uninstall /silent
expect_eq "uninstall missing: stderr" "$ERR" \
  "Service \"Quelter Ping\" failed to uninstall with error: \"System Error.  Code: 2.${crlf}No such file or directory\""
expect_eq "uninstall missing: exit" "$RC" 1

# A unit folder that cannot be written is a manager that cannot be opened: the exception box.
touch "$T/file"
QUELT_UNIT_DIR=$T/file/units timeout 20 "$exe" /install >"$T/out" 2>"$T/err"
expect_eq "unwritable: exit" "$?" 1
box=$(cat "$T/err"; echo x)
box=${box%x}
pattern="^Application Error"$'\n'"Exception EOSError in module $EXE_NAME at [0-9A-F]{8,16}\."$'\r\n'"System Error\.  Code: 20\."$'\r\n'"Not a directory\."$'\r\n'"\$"
[[ $box =~ $pattern ]] || fail "unwritable: exception box [$box]"
expect_eq "unwritable: stdout" "$(cat "$T/out")" ""
# Root passes permission bits, not a read-only mount (in a mount namespace of its own).
if [[ $EUID -eq 0 ]]; then
  mkdir -p "$T/ro"
  err=$(unshare -m bash -c 'mount --bind "$1" "$1" && mount -o remount,bind,ro "$1" &&
    QUELT_UNIT_DIR=$1 "$2" /install 2>&1 >/dev/null' bash "$T/ro" "$exe" | tr -d '\r')
  [[ $err == *"System Error.  Code: 30."*"Read-only file system."* ]] || fail "read-only: [$err]"
  [[ -z $(ls "$T/ro") ]] || fail "read-only: a unit was written"
fi

# systemd would expand % in the unit and end a directive at a line break; it takes "$" in these
# paths literally. The path is escaped so, and a path with a control character is refused (the
# paths systemd refuses are tried under systemd: tests/systemd/install-cases.sh).
odd=$T/'odd dir%i$HOME'
mkdir -p "$odd"
cp "$exe" "$odd/"
rm -f "$unit"
QUELT_UNIT_DIR=$units "$odd/$EXE_NAME" /install /silent >/dev/null 2>&1
specifiers=${odd//%/%%}
grep -qxF -- "ExecStart=\"$specifiers/$EXE_NAME\"" "$unit" || fail "odd path: $(grep ExecStart "$unit")"
grep -qxF -- "ReadWritePaths=\"$specifiers/\"" "$unit" || fail "odd path: $(grep ReadWrite "$unit")"
broken=$T/$'line\nInjected=yes'
mkdir -p "$broken"
cp "$exe" "$broken/"
rm -f "$unit"
QUELT_UNIT_DIR=$units "$broken/$EXE_NAME" /install >"$T/out" 2>"$T/err"
err=$(cat "$T/err")
[[ $err == "Service \"Quelter Ping\" failed to install with error: \"System Error.  Code: 22.${crlf}Invalid argument${crlf}"* ]] ||
  fail "control character: stderr [$err]"
[[ -e $unit ]] && fail "control character: a unit was written"

# Arguments that are no switches run the service (it opens its log at once); --install is an
# unknown option (tests/service/options.sh).
for arg in install /installx; do
  rm -f "$(log_of "$dir")"
  (cd "$dir" && exec "$exe" "$arg" </dev/null >/dev/null 2>&1) &
  pid=$!
  PIDS+=("$pid")
  wait_lines "$(log_of "$dir")" "Program execute" 1 5
  stop_service "$pid" TERM 10
  [[ -e $unit ]] && fail "$arg: installed"
done
finish
