#!/bin/bash
# A crash under a real systemd: the unit waits for the network to be online, a kill -9 brings
# the service back about 10 s later with a new run in its log; an administrator's six restarts
# within two minutes all succeed, and crashes after them are still restarted: no start limit is
# reached. As root.
source "$(dirname "$0")/lib.sh"

ct_init "${QP_NET:-qp}-restart"
folder=/opt/quelt
log=$folder/${EXE_NAME%.*}.log
ct_service_folder "$folder" root:root $'[PING]\nIP=127.0.0.1\nINTERVAL=1\n'
ct_boot || exit 1

ct_switch "$folder" /install /silent
expect_eq "install" "$RC $OUT$ERR" "0 "
check_unit install
prop() { ct_run systemctl show -p "$1" --value "$UNIT"; }
for row in "Wants network-online.target" "After network-online.target"; do
  [[ " $(prop "${row% *}") " == *" ${row#* } "* ]] || fail "${row% *}: [$(prop "${row% *}")]"
done
expect_eq "restart policy" "$(prop Restart) $(prop RestartUSec)" "on-failure 10s"

runs() { ct_messages "$log" | grep -c '^Program execute$'; }
main_pid() { prop MainPID; }
# Waits until the service runs with a main process other than the one given; prints its id.
wait_new_run() {  # old-pid seconds
  wait_until "$2" runs_anew "$1" && echo "$NEW_PID"
}
runs_anew() {
  NEW_PID=$(main_pid)
  [[ $(prop ActiveState) == active && $NEW_PID != 0 && $NEW_PID != "$1" ]]
}

ct_run systemctl start "$UNIT" || fail "start: $(ct_run systemctl status "$UNIT")"
wait_lines "$CT_ROOT$log" "An Echo was received" 1 10
pid=$(main_pid)

# One crash: the service is back within 15 s, and its log shows a new run.
ct_run systemctl kill --kill-who=main -s KILL "$UNIT"
killed=$SECONDS
pid=$(wait_new_run "$pid" 15) || fail "no restart within 15 s of kill -9: $(ct_run systemctl status "$UNIT")"
((SECONDS - killed >= 8)) || fail "restarted after $((SECONDS - killed)) s, wanted about 10"
wait_lines "$CT_ROOT$log" "Program execute" 2 10
expect_eq "after the crash: runs" "$(runs)" 2
expect_eq "after the crash: restarts" "$(prop NRestarts)" 1

# Six restarts by hand in a few seconds, on top of the starts above: each one succeeds.
for restart in 1 2 3 4 5 6; do
  ct_capture systemctl restart "$UNIT"
  expect_eq "restart $restart by hand" "$RC $ERR" "0 "
done
wait_lines "$CT_ROOT$log" "Program execute" 8 10
expect_eq "after the restarts by hand: runs" "$(runs)" 8
pid=$(main_pid)

# A crash loop after them, each run killed as soon as it is up: every crash is restarted.
for crash in 2 3; do
  ct_run systemctl kill --kill-who=main -s KILL "$UNIT"
  pid=$(wait_new_run "$pid" 15) || {
    fail "crash $crash: no restart: $(ct_run systemctl status "$UNIT")"
    break
  }
done
wait_lines "$CT_ROOT$log" "Program execute" 10 10
expect_eq "crash loop: runs" "$(runs)" 10
ct_run journalctl -u "$UNIT" -o cat | grep -qF "Start request repeated too quickly" &&
  fail "the start limit was reached"
ct_run systemctl stop "$UNIT"
ct_switch "$folder" /uninstall /silent
finish
