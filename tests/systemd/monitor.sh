#!/bin/bash
# The monitor under a real systemd: a host whose name first does not resolve and then does goes
# down and up again; the journal's change entries carry their fields (MESSAGE_ID, QUELT_HOST,
# QUELT_STATE, PRIORITY), every entry about the ping carries QUELT_HOST and reads as plain text,
# the unit that /install writes lets the service write the metrics folder outside its own, and it
# keeps the programs and QUELT.ini in its folder read-only to the service and its change command
# while the log still rotates there.
# As root.
source "$(dirname "$0")/lib.sh"
DOWN_ID=0c1fe13da5594ed29518b7437dc272c5
UP_ID=755bb117273b4f548ba066ec469bc465

ct_init "${QP_NET:-qp}-mon"
folder=/opt/quelt
metrics=/var/lib/quelt-metrics
ct_service_folder "$folder" root:root \
  $'[PING]\nIP=flaky.test\nINTERVAL=1\n[MONITOR]\nDOWNAFTER=2\nMETRICS='"$metrics"$'/quelt.prom\nONCHANGE=change.sh\n'
mkdir -p "$CT_ROOT$metrics"
# The change command (root, as the service is) tries to change what root runs outside the
# sandbox: to write each file, or to put another file in its place.
cp "$EXE_SRC" "$CT_ROOT$folder/quelt-report"
cat >"$CT_ROOT$folder/change.sh" <<SCRIPT
#!/bin/sh
for name in $EXE_NAME quelt-report QUELT.ini; do
  if (true >>"$folder/\$name") 2>/dev/null || mv -f "$folder/change.sh" "$folder/\$name" 2>/dev/null; then
    echo "\$name: changed"
  else
    echo "\$name: kept"
  fi
done >>"$folder/command.txt"
SCRIPT
chmod 0755 "$CT_ROOT$folder/change.sh"
# A log at its size limit: the first line rotates it.
head -c 5000000 /dev/zero | tr '\0' x >"$CT_ROOT$folder/$EXE_NAME.log"
ct_boot || exit 1

ct_switch "$folder" /install /silent
expect_eq "install: exit" "$RC" 0
grep -qx "ReadWritePaths=\"$folder/\" -\"$metrics/\"" "$CT_ROOT$UNIT_FILE" ||
  fail "the unit does not let the service write $metrics: $(grep ReadWritePaths "$CT_ROOT$UNIT_FILE")"
check_unit install
ct_run systemctl start "$UNIT" || fail "start: $(ct_run systemctl status "$UNIT")"

# No such name yet: failed attempts, down after two; then the name resolves and it is up.
ct_wait_for "the down entry" 20 bash -c "journalctl MESSAGE_ID=$DOWN_ID -o cat | grep -q ."
echo "127.0.0.1 flaky.test" >>"$CT_ROOT/etc/hosts"
ct_wait_for "the up entry" 20 bash -c "journalctl MESSAGE_ID=$UP_ID -o cat | grep -q ."
ct_wait_for "metrics of an up host" 10 grep -q '^quelt_ping_up{host="flaky.test"} 1$' "$metrics/quelt.prom"
ct_run systemctl stop "$UNIT"

ct_run journalctl -u "$UNIT" -o json --no-pager >"$T/journal.json"
python3 - "$T/journal.json" "$DOWN_ID" "$UP_ID" "$EXE_NAME" >"$T/check" 2>&1 <<'PY'
import json, re, sys
path, down_id, up_id, exe = sys.argv[1:]
entries = [json.loads(line) for line in open(path) if line.strip()]
def check(ok, what):
    if not ok:
        print(what)
ours = [e for e in entries if e.get("SYSLOG_IDENTIFIER") in ("QUELT_PingSrv", exe)]
downs = [e for e in ours if e.get("MESSAGE_ID") == down_id]
ups = [e for e in ours if e.get("MESSAGE_ID") == up_id]
check(len(downs) == 1, f"down entries: {len(downs)}")
check(len(ups) == 1, f"up entries: {len(ups)}")
first = lambda found: found[0] if found else {}
for e, state, priority in [(first(downs), "down", "4"), (first(ups), "up", "5")]:
    check(e.get("QUELT_STATE") == state, f"{state}: QUELT_STATE {e.get('QUELT_STATE')}")
    check(e.get("QUELT_HOST") == "flaky.test", f"{state}: QUELT_HOST {e.get('QUELT_HOST')}")
    check(e.get("PRIORITY") == priority, f"{state}: PRIORITY {e.get('PRIORITY')}")
    check(e.get("SYSLOG_IDENTIFIER") == "QUELT_PingSrv", f"{state}: ident {e.get('SYSLOG_IDENTIFIER')}")
since = r"\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d[+-]\d\d:\d\d"
check(re.fullmatch(r"The host flaky\.test is down: no echo since " + since + r", 2 ticks in a row\.",
                   str(first(downs).get("MESSAGE"))), f"down text: {first(downs)}")
check(re.fullmatch(r"The host flaky\.test is up again since " + since + r", after \d+ s down\.",
                   str(first(ups).get("MESSAGE"))), f"up text: {first(ups)}")
# The failed attempts: text, not a blob of bytes with a CR LF, each naming the host, then the
# host and the reason in words on a line of their own.
failures = [e for e in ours if e.get("SYSLOG_IDENTIFIER") == exe]
check(len(failures) >= 2, f"failed-attempt entries: {len(failures)}")
for e in failures:
    # The specified text first, then the host and the reason in words on a line of their own.
    words = "The ping of flaky.test failed: the name is not found."
    check(e.get("MESSAGE") == "Socket Error # 11001\n" + words, f"failure text: {e.get('MESSAGE')!r}")
    check(e.get("QUELT_DETAIL") == words, f"failure QUELT_DETAIL: {e.get('QUELT_DETAIL')}")
    check(e.get("QUELT_HOST") == "flaky.test", f"failure QUELT_HOST: {e.get('QUELT_HOST')}")
    check(e.get("PRIORITY") == "3", f"failure PRIORITY: {e.get('PRIORITY')}")
PY
expect_eq "journal fields" "$(cat "$T/check")" ""
expect_eq "the metrics folder holds the file only" "$(ls -A "$CT_ROOT$metrics")" "quelt.prom"
expect_eq "state changes" "$(grep '^quelt_ping_state_changes_total' "$CT_ROOT$metrics/quelt.prom")" \
  'quelt_ping_state_changes_total{host="flaky.test"} 2'

expect_eq "the change command's attempts" "$(sort -u "$CT_ROOT$folder/command.txt")" \
  "$(printf '%s: kept\n' QUELT.ini "$EXE_NAME" quelt-report | sort)"
expect_eq "logs after the rotation" "$(find "$CT_ROOT$folder" -name '*.log' | wc -l)" 2

ct_switch "$folder" /uninstall /silent
expect_eq "uninstall: exit" "$RC" 0
finish
