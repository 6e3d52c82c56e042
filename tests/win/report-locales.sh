#!/bin/bash
# The same log gives the same report on both systems: the real service under Wine in a locale
# (en_US, de_DE, cs_CZ: Windows' short formats, which Linux's tables for the locale do not write)
# pings loopback and logs; the Linux report reads that log in the C locale and in the same
# locale, and prints what the Windows report prints under Wine. The other way round, the real
# Linux service logs in that locale and the Windows report under Wine reads it as Linux does.
# usage: report-locales.sh NAME EMULATOR EXE REPORT_EXE LINUX_SERVICE LINUX_REPORT LOCALE
source "$(dirname "$0")/lib.sh"
need_root "raw sockets under Wine"
exe=$3 report=$4 linux_service=$5 linux_report=$6 locale=$7
[[ -x $linux_report && -x $linux_service ]] ||
  fatal "no Linux build at $linux_report: build the linux preset first"
# The session's first process sets Wine's locale for the service that services.exe starts.
export LANG=$locale LC_ALL=$locale
wt_begin "$1" "$2" "$exe"
cp "$report" "$WT_APP/" || fatal "no report $report"
wt_write_ini "IP=127.0.0.1" "INTERVAL=1"
at_exit wt_keep_log

# What Windows writes in this locale, which the tests of the report expect.
case $locale in
  en_US*) stamp='^[0-9]{1,2}/[0-9]{1,2}/[0-9]{4} [0-9]{1,2}:[0-9]{2}:[0-9]{2} [AP]M ' ;;
  de_DE*) stamp='^[0-9]{1,2}\.[0-9]{1,2}\.[0-9]{4} [0-9]{2}:[0-9]{2}:[0-9]{2} ' ;;
  cs_CZ*) stamp='^[0-9]{1,2}\. [0-9]{1,2}\. [0-9]{4} [0-9]{1,2}:[0-9]{2}:[0-9]{2} ' ;;
  *) fatal "no stamp known for $locale" ;;
esac

wt_run /install /silent || fatal "install exited $?"
wt_start
echoes() { (($(wt_messages | answered_echoes 127.0.0.1) >= 3)); }
wait_until 30 echoes || fatal "no echoes: $(wt_messages | tail -3)"
wt_stop
wt_run /uninstall /silent || fatal "uninstall exited $?"
head -1 "$WT_LOG" | tr -d '\r' | grep -qE "$stamp" || fatal "not $locale's stamp: $(head -1 "$WT_LOG")"

# report WHERE OUT [ARGS...]: the Windows report (beside the log, under Wine) or the Linux one.
report() {
  local where=$1 out=$2
  shift 2
  if [[ $where == windows ]]; then
    (cd "$WT_APP" && WINEDEBUG=-all timeout 60 "$WT_WINE" "$WT_APP/$(basename "$report")" "$@")
  else
    timeout 60 "$linux_report" "$@"
  fi >"$WT_DIR/$out.raw" 2>"$WT_DIR/$out.err"
  local rc=$?
  tr -d '\r' <"$WT_DIR/$out.raw" >"$WT_DIR/$out"
  ((rc == 0)) || fatal "the $where report $* exited $rc: $(cat "$WT_DIR/$out.err")"
}
report windows windows.txt --csv days
grep -q "^20" "$WT_DIR/windows.txt" || fatal "the Windows report read no day: $(cat "$WT_DIR/windows.txt")"
report windows windows-text.txt
LC_ALL=C report linux linux-c.txt --csv days "$WT_LOG"
expect_eq "Linux in C, Windows' $locale log" "$(cat "$WT_DIR/linux-c.txt")" "$(cat "$WT_DIR/windows.txt")"
report linux linux-text.txt "$WT_LOG"
# The text names the files read: the same count.
expect_eq "Linux in $locale, the text" "$(cat "$WT_DIR/linux-text.txt")" "$(cat "$WT_DIR/windows-text.txt")"

# The other way round: the Linux service in the same locale, read by both reports.
mkdir -p "$WT_DIR/linux"
cp "$linux_service" "$WT_DIR/linux/" && printf '[PING]\nIP=127.0.0.1\nINTERVAL=1\n' >"$WT_DIR/linux/QUELT.ini"
linux_log=$WT_DIR/linux/$(basename "$linux_service").log
"$WT_DIR/linux/$(basename "$linux_service")" >"$WT_DIR/linux/stdout" 2>&1 &
daemon=$!
at_exit "kill $daemon 2>/dev/null"
linux_echoes() { (($(messages "$linux_log" | answered_echoes 127.0.0.1) >= 3)); }
wait_until 30 linux_echoes || fatal "the Linux service logs no echoes: $(tail -3 "$linux_log")"
kill -TERM "$daemon" && wait "$daemon"
cp "$linux_log" "$WT_APP/linux.log"
report linux linux-own.txt --csv days "$linux_log"
report windows windows-linux.txt --csv days linux.log
expect_eq "Windows in $locale, Linux's $locale log" "$(cat "$WT_DIR/windows-linux.txt")" \
  "$(cat "$WT_DIR/linux-own.txt")"
finish "$locale: $(grep -c . "$WT_DIR/windows.txt") CSV lines alike"
