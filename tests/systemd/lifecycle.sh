#!/bin/bash
# The service under a real systemd: installed from a root-owned folder, started, its states in
# the status text, its log while it runs and after a stop, the system-log entries of a name that
# does not resolve, the enabled unit after a reboot, and the uninstall of the running service. As
# root.
source "$(dirname "$0")/lib.sh"

ct_init "${QP_NET:-qp}-life"
folder=/opt/quelt
log=$folder/${EXE_NAME%.*}.log
ct_service_folder "$folder" root:root $'[PING]\nIP=127.0.0.1\nINTERVAL=1\n'
ct_boot || exit 1

ct_switch "$folder" /install
expect_eq "install: exit" "$RC" 0
expect_eq "install: stdout" "$OUT" "Service installed successfully"
expect_eq "install: stderr" "$ERR" ""
expect_eq "install: enabled" "$(ct_run systemctl is-enabled "$UNIT")" enabled
check_unit install

status_text() { ct_run systemctl show -p StatusText --value "$UNIT"; }
ct_run systemctl start "$UNIT" || fail "start: $(ct_run systemctl status "$UNIT")"
expect_eq "started: active" "$(ct_run systemctl is-active "$UNIT")" active
# The status says what the service does.
pinging="pinging 127.0.0.1 every 1 s"
expect_eq "started: status" "$(status_text)" "$pinging"
# Each signal's state reaches systemd; SIGHUP reports the state it finds.
for row in "SIGUSR1|paused: $pinging" "SIGHUP|paused: $pinging" "SIGUSR2|$pinging" "SIGHUP|$pinging"; do
  signal=${row%%|*} want=${row#*|}
  ct_run systemctl kill --kill-who=main -s "$signal" "$UNIT"
  ct_wait_for "$signal: status $want" 10 \
    bash -c "[[ \$(systemctl show -p StatusText --value $UNIT) == '$want' ]]"
done
expect_eq "signals: still active" "$(ct_run systemctl is-active "$UNIT")" active

# The log grows while it runs, and a stop ends it with "Program exit".
wait_lines "$CT_ROOT$log" "An Echo was received" 3 20
ct_run systemctl stop "$UNIT"
mapfile -t got < <(ct_messages "$log")
expect_eq "stopped: first line" "${got[0]}" "Program execute"
expect_eq "stopped: last line" "${got[-1]}" "Program exit"
expect_eq "stopped: echo lines" "$(printf '%s\n' "${got[@]}" | grep -c '^Odesilam echo: 127.0.0.1$')" \
  "$(printf '%s\n' "${got[@]}" | grep -c '^An Echo was received$')"
expect_eq "stopped: inactive" "$(ct_run systemctl is-active "$UNIT")" inactive

# A name that does not resolve: the ticks' entries under the unit in the journal.
printf '[PING]\nIP=nowhere.invalid\nINTERVAL=1\n' >"$CT_ROOT$folder/QUELT.ini"
ct_run systemctl start "$UNIT"
ct_wait_for "journal entries of the unresolved name" 20 \
  bash -c "(( \$(journalctl -u $UNIT -o cat | grep -c '^Socket Error # 11001') >= 2 ))"
ct_run systemctl stop "$UNIT"
expect_eq "unresolved: ident" \
  "$(ct_run journalctl -u "$UNIT" -t "$EXE_NAME" -o cat | grep -m1 '^Socket Error')" "Socket Error # 11001"

# A stop signals the service alone: the change command that runs gets its grace, not systemd's
# SIGTERM with the service.
printf '#!/bin/sh\necho begun >begun\nsleep 1\necho finished >finished\n' >"$CT_ROOT$folder/grace.sh"
chmod 755 "$CT_ROOT$folder/grace.sh"
printf '[PING]\nIP=nowhere.invalid\nINTERVAL=1\n[MONITOR]\nDOWNAFTER=1\nONCHANGE=grace.sh\n' \
  >"$CT_ROOT$folder/QUELT.ini"
ct_run systemctl start "$UNIT"
wait_lines "$CT_ROOT$folder/begun" begun 1 20 || fail "grace: the command did not start"
ct_run systemctl stop "$UNIT"
[[ -e $CT_ROOT$folder/finished ]] || fail "grace: the command was killed with the service"
rm -f "$CT_ROOT$folder"/{begun,finished,grace.sh}

# The enabled unit starts at boot.
printf '[PING]\nIP=127.0.0.1\nINTERVAL=1\n' >"$CT_ROOT$folder/QUELT.ini"
runs_before=$(ct_messages "$log" | grep -c '^Program execute$')
ct_run systemctl reboot
ct_wait_end 60
expect_eq "reboot: nspawn status" "$CT_STATUS" 133
ct_boot || exit 1
ct_wait_for "the unit after the reboot" 20 systemctl is-active "$UNIT"
expect_eq "reboot: status" "$(status_text)" "$pinging"
expect_eq "reboot: a new run" "$(ct_messages "$log" | grep -c '^Program execute$')" $((runs_before + 1))

# Uninstall of the running service: it stops first and its log closes; the unit and its
# enablement go, the log and the executable stay.
ct_switch "$folder" /uninstall
expect_eq "uninstall: exit" "$RC" 0
expect_eq "uninstall: stdout" "$OUT" "Service uninstalled successfully"
expect_eq "uninstall: active" "$(ct_run systemctl is-active "$UNIT")" inactive
expect_eq "uninstall: last line" "$(ct_messages "$log" | tail -1)" "Program exit"
[[ -n $(ct_run pgrep -x "$EXE_NAME") ]] && fail "uninstall: the service runs on"
[[ -e $CT_ROOT$UNIT_FILE ]] && fail "uninstall: the unit file is still there"
expect_eq "uninstall: unit files" "$(ct_run systemctl list-unit-files --no-legend "$UNIT.service")" ""
[[ -n $(find "$CT_ROOT/etc/systemd/system" -name "$UNIT.service") ]] && fail "uninstall: links left"
[[ -f $CT_ROOT$log ]] || fail "uninstall: the log is gone"
finish
