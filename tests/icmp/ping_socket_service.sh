#!/bin/bash
# The service without the raw socket's privilege, in the test network's probe namespace (as
# root, which sets the namespace's net.ipv4.ping_group_range and puts it back): the unit that
# /install writes for the range, the log lines of user 65534 and of root without capabilities
# (the unit's way) against root's over the raw socket, and with ping sockets disallowed the
# system-log entry of every tick.
source "$(dirname "$0")/../service/lib.sh"
need_root


chmod 755 "$T"  # user 65534 reaches its run folders
AS_NOBODY=(setpriv --reuid=65534 --regid=65534 --clear-groups)
NO_CAPABILITIES=(setpriv --bounding-set=-all --inh-caps=-all)
OUTCOME='^[AT]'  # the reply messages, not the tick's or the run's lines

# The unit keeps CAP_NET_RAW unless the service's group 0 may open ping sockets.
units=$T/units
mkdir -p "$units"
exe=$(new_run install)/$EXE_NAME
for row in "65534 65534|CAP_NET_RAW" "0 65534|" "1 0|CAP_NET_RAW"; do
  set_ping_range "${row%%|*}"
  caps=${row#*|}
  rm -f "$units"/*
  QUELT_UNIT_DIR=$units timeout 20 "$exe" /install /silent </dev/null
  unit=$units/QUELT_PingSrv.service
  expect_eq "range ${row%%|*}: bounding set" "$(grep '^CapabilityBoundingSet=' "$unit")" \
    "CapabilityBoundingSet=$caps"
  # Root holds what the bounding set leaves it: no ambient set.
  expect_eq "range ${row%%|*}: ambient" "$(grep '^AmbientCapabilities=' "$unit")" ""
done

# Every kind of host three ways; each way's log must read as root's.
set_ping_range "0 65534"
declare -A PID_OF
start_way() {  # host way
  local dir
  dir=$(new_run "$2-$1" $'[PING]\nIP='"$1"$'\nINTERVAL=1\n')
  case $2 in
    root) start_service "$dir" ;;
    nobody) chown 65534 "$dir" && start_service "$dir" "${AS_NOBODY[@]}" ;;
    unit) start_service "$dir" "${NO_CAPABILITIES[@]}" ;;
  esac
  PID_OF[$2-$1]=$SVC_PID
}
end_way() {  # host way
  wait_messages "$(log_of "$T/$2-$1")" "$OUTCOME" 2 20
  stop_service "${PID_OF[$2-$1]}" TERM 15
  expect_eq "$2 $1: exit status" "$SVC_STATUS" 0
}
WAYS=(root nobody unit)
for host in answering.test unreachable.test loop.test silent.test; do
  if [[ $host == unreachable.test ]]; then
    # The router reports an unrouted address to one sender once a second, after a burst of five
    # that refills at that rate (the kernel's own limit, which a namespace cannot set): one way at
    # a time, after waiting out what the tests before used of the burst, and a second between.
    sleep 5
    for way in "${WAYS[@]}"; do start_way "$host" "$way" && end_way "$host" "$way" && sleep 1; done
  else
    for way in "${WAYS[@]}"; do start_way "$host" "$way"; done
    for way in "${WAYS[@]}"; do end_way "$host" "$way"; done
  fi
  mapfile -t want < <(messages "$(log_of "$T/root-$host")" | head -5)
  expect_eq "root $host: lines" "${#want[@]}" 5
  for way in nobody unit; do
    mapfile -t got < <(messages "$(log_of "$T/$way-$host")")
    expect_eq "$way $host: first lines" "$(printf '%s|' "${got[@]:0:5}")" "$(printf '%s|' "${want[@]}")"
    expect_eq "$way $host: last line" "${got[-1]}" "Program exit"
  done
done

# No ping sockets: every tick has its first line only, and one entry "Cannot allocate socket.".
set_ping_range "1 0"
dir=$(new_run disallowed $'[PING]\nIP=answering.test\nINTERVAL=1\n')
chown 65534 "$dir"
log=$(log_of "$dir")
start_sink "$T/syslog.sock" "$T/syslog"
chmod 666 "$T/syslog.sock"
SYSLOG_SOCK=$T/syslog.sock start_service "$dir" "${AS_NOBODY[@]}"
wait_lines "$log" "Odesilam echo: answering.test$" 3 15
wait_lines "$T/syslog" "Cannot allocate socket" 3 5
stop_service "$SVC_PID" TERM 10
expect_failed_ticks disallowed "$log" "Odesilam echo: answering.test" "Cannot allocate socket\."
finish
