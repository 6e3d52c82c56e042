#!/bin/bash
# QUELT.ini through the real executable: no file, an interval that arms nothing, a wrapped
# interval, the empty IP (the machine's own name) and the over-long one. Runs in the test
# network's probe namespace, as root.
source "$(dirname "$0")/lib.sh"
need_root

# No QUELT.ini: "Program execute" first, the first tick 10 s later to 127.0.0.1, no file made.
dir=$(new_run defaults)
log=$(log_of "$dir")
start_service "$dir"
wait_lines "$log" "Program execute$" 1 5
start=$SECONDS
wait_lines "$log" "An Echo was received$" 1 20
((SECONDS - start >= 8)) || fail "defaults: the first tick came after $((SECONDS - start)) s"
stop_service "$SVC_PID" TERM 10
mapfile -t got < <(messages "$log")
expect_eq "defaults: lines" "$(printf '%s|' "${got[@]}")" \
  "Program execute|Odesilam echo: 127.0.0.1|An Echo was received|Program exit|"
expect_eq "defaults: files" "$(cd "$dir" && ls | tr '\n' ' ')" "$EXE_NAME ${EXE_NAME%.*}.log stderr stdout "

# Intervals whose product is 0 arm nothing: only the opening and the closing line.
for interval in 0 -0 -2147483648; do
  dir=$(new_run "zero$interval" $'[PING]\nINTERVAL='"$interval"$'\n')
  LOG=$(log_of "$dir")
  start_service "$dir"
  wait_lines "$LOG" "Program execute$" 1 5
  sleep 1.5  # two periods of the wrapped 704 ms below
  stop_service "$SVC_PID" TERM 10
  expect_eq "INTERVAL=$interval: lines" "$(messages "$LOG" | tr '\n' '|')" "Program execute|Program exit|"
done

# 4294968 s wraps to 704 ms: real ticks, several within a few seconds.
run_until wrapped $'[PING]\nINTERVAL=4294968\n' "An Echo was received$" 4 6

# An empty IP: the bare message ending in its blank. A 3000-character IP: its first 2047.
long=$(head -c 3000 /dev/zero | tr '\0' 'a')
for row in "empty|" "long|$long"; do
  name=${row%%|*} ip=${row#*|}
  run_until "ip-$name" $'[PING]\nIP='"$ip"$'\nINTERVAL=1\n' "Odesilam echo: " 1 5
  line=$(messages "$LOG" | grep -m1 "^Odesilam echo: ")
  expect_eq "IP $name: first tick line" "$line" "Odesilam echo: ${ip:0:2047}"
done

# An empty IP pings the machine's own name (here one of a UTS namespace of the run's own): a
# name of the hosts file gives its host's outcome, any other the loopback's echo.
for row in "silent.test|Timeout occurred before a response was received" \
  "nowhere.test|An Echo was received"; do
  own=${row%%|*} outcome=${row#*|}
  DIR=$(new_run "own-name-$own" $'[PING]\nIP=\nINTERVAL=1\n')
  LOG=$(log_of "$DIR")
  start_service "$DIR" unshare --uts sh -c 'hostname "$0" && exec "$@"' "$own"
  wait_messages "$LOG" "^(An|Time|The)" 1 12
  stop_service "$SVC_PID" TERM 15
  expect_eq "own name $own: outcome" "$(messages "$LOG" | grep -m1 -E '^(An|Time|The)')" "$outcome"
done
finish
