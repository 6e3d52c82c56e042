#!/bin/bash
# A tick's two lines for every kind of host, the time-out's spacing, ticks that never overlap,
# and a stop while a ping waits. Runs in the test network's probe namespace, as root.
source "$(dirname "$0")/lib.sh"
need_root

# One outcome line per kind of host; a name stays a name in the first line.
outcomes=(
  "answering.test|An Echo was received"
  "198.51.100.2|An Echo was received"
  "unreachable.test|The address for the ICMP message is not available"
  "loop.test|Time-To-Live exceeded for an ICMP response"
)
for row in "${outcomes[@]}"; do
  host=${row%%|*} outcome=${row#*|}
  run_until "outcome-$host" $'[PING]\r\nIP='"$host"$'\r\nINTERVAL=1\r\n' "$outcome" 2 15
  mapfile -t got < <(messages "$LOG")
  expect_eq "$host: first line" "${got[0]}" "Program execute"
  expect_eq "$host: last line" "${got[-1]}" "Program exit"
  # Between the opening and the closing line: strictly pairs of the host line and the outcome.
  for ((i = 1; i < ${#got[@]} - 1; i += 2)); do
    expect_eq "$host: line $i" "${got[i]}" "Odesilam echo: $host"
    expect_eq "$host: line $((i + 1))" "${got[i + 1]:-}" "$outcome"
  done
  expect_eq "$host: exit status" "$SVC_STATUS" 0
done

# A silent host with an interval shorter than the reply wait (5 s, or TIMEOUT=1): the time-out
# line about a wait after its tick's first line, the next tick only after it (the log has whole
# seconds).
for wait in 5 1; do
  ini=$'[PING]\nIP=silent.test\nINTERVAL=1\n'
  ((wait == 5)) || ini+="TIMEOUT=$wait"$'\n'
  dir=$(new_run "silent-$wait" "$ini")
  log=$(log_of "$dir")
  start_service "$dir"
  wait_messages "$log" "^Timeout occurred before a response was received$" 2 25
  # Stop while the third ping waits: its outcome comes before "Program exit", nothing after.
  wait_lines "$log" "Odesilam echo: silent.test$" 3 15
  stop_service "$SVC_PID" TERM 15
  mapfile -t got < <(messages "$log")
  expect_eq "silent $wait s: last line" "${got[-1]}" "Program exit"
  expect_eq "silent $wait s: before last" "${got[-2]}" "Timeout occurred before a response was received"
  expect_eq "silent $wait s: exit status" "$SVC_STATUS" 0
  mapfile -t sent < <(stamps "$log" "^Odesilam echo: ")
  mapfile -t timeouts < <(stamps "$log" "^Timeout occurred")
  expect_eq "silent $wait s: ticks and outcomes" "${#sent[@]}" "${#timeouts[@]}"
  for ((i = 0; i < ${#sent[@]}; ++i)); do
    wait_s=$(((timeouts[i] - sent[i] + 86400) % 86400))
    ((wait_s >= wait - 1 && wait_s <= wait + 1)) ||
      fail "silent $wait s: time-out $i came ${wait_s}s after its tick"
    if ((i > 0)); then
      gap=$(((sent[i] - timeouts[i - 1] + 86400) % 86400))
      ((gap >= 0 && gap <= 2)) || fail "silent $wait s: tick $i came ${gap}s after the previous outcome"
      spacing=$(((sent[i] - sent[i - 1] + 86400) % 86400))
      ((spacing >= wait - 1 && spacing <= wait + 2)) ||
        fail "silent $wait s: ticks $((i - 1)) and $i ${spacing}s apart"
    fi
  done
  for ((i = 1; i < ${#got[@]} - 1; i += 2)); do
    expect_eq "silent $wait s: line $i" "${got[i]}" "Odesilam echo: silent.test"
  done
done
finish
