#!/bin/bash
# program.sh [--wine EMULATOR] REPORT SERVICE_LOG_NAME
# The report program end to end, natively or under Wine, on the fixture logs: the service's log
# beside it with its rotated siblings found by default, named files, the first look that creates
# a missing log and moves a full one aside, the exit statuses, and the timeline rendered to a
# PNG that stays in the test's folder. The text must be the one the unit tests expect, on both
# targets.
source "$(dirname "$0")/lib.sh"
REPORT=$1 LOG_NAME=$2
FIXTURES=$HERE/fixtures
DIR=$QP_REPORT_WORK/program
rm -rf "$DIR"
mkdir -p "$DIR/app" "$DIR/empty" "$DIR/full"
APP=$DIR/app
BASE=${LOG_NAME%.log}

expect_out() {  # EXPECTED-FILE WHAT
  diff "$FIXTURES/expected/$1" "$DIR/out" >"$DIR/diff" || fail "$2 (see $DIR/diff)"
}

expect_status() {  # STATUS WHAT, after a run
  [[ $3 == "$1" ]] || fail "$2: status $3, not $1 ($(cat "$DIR/err"))"
}

# The service's log beside the program, with its rotated siblings and files that are none.
for f in "$FIXTURES"/rotated/*; do
  name=$(basename "$f")
  cp "$f" "$APP/${name/QUELT_PingSrv/$BASE}"
done
cp "$FIXTURES/midnight.log" "$FIXTURES/torn.log" "$APP/"

(cd "$APP" && md5sum ./*.log) >"$DIR/logs.md5"
run "$APP" --locale de_DE.UTF-8
expect_status 0 "the service's log by default" $?
expect_out rotated.txt "the service's log and its siblings by default"
(cd "$APP" && md5sum --quiet -c "$DIR/logs.md5") || fail "the report changed a log"

# A locale named without its code set, as Windows names them too.
run "$APP" --locale=de_DE --csv days midnight.log
expect_status 0 "a named file" $?
expect_out midnight-days.csv "CSV of a named file"

run "$APP" --locale de_DE.UTF-8 torn.log
expect_status 0 "torn lines" $?
expect_out torn.txt "torn and foreign lines"
grep -q 'torn.log:3: ' "$DIR/err" || fail "the torn line is not named: $(cat "$DIR/err")"

# The timeline picture, rendered for a look.
run "$APP" --locale de_DE.UTF-8 --svg "timeline.svg" midnight.log
expect_status 0 "--svg" $?
[[ -s $APP/timeline.svg ]] || fail "no timeline written"
cp "$APP/timeline.svg" "$DIR/timeline.svg"
command -v rsvg-convert >/dev/null || fail "no rsvg-convert: scripts/setup installs it"
timeout 60 rsvg-convert -o "$DIR/timeline.png" "$DIR/timeline.svg" ||
  fail "rsvg-convert refused the SVG"
[[ -s $DIR/timeline.png ]] || fail "no PNG rendered"

# Mistakes: a bad option is status 2, a file that cannot be read 1, each saying what to do.
run "$APP" --bogus
expect_status 2 "a bad option" $?
grep -q -- "--help" "$DIR/err" || fail "a bad option does not point to --help: $(cat "$DIR/err")"
grep -q -- "^Usage: " "$DIR/err" || fail "a bad option does not show the usage: $(cat "$DIR/err")"
[[ -s $DIR/out ]] && fail "a bad option wrote to standard output"
# An unknown locale is answered with names that the system has, each of which the report takes
# (a log it cannot read with it is status 1, never 2).
run "$APP" --locale xx_NOWHERE
expect_status 2 "an unknown locale" $?
mapfile -t hinted < <(tr -d '\r' <"$DIR/err" | sed -n 's/.*for instance //p' | tr ',' '\n' |
  tr -d ' ' | head -3)
((${#hinted[@]})) || fail "an unknown locale gets no names: $(cat "$DIR/err")"
for name in "${hinted[@]}"; do
  run "$APP" --locale "$name" midnight.log
  [[ $? != 2 ]] || fail "the hinted locale '$name' is refused: $(cat "$DIR/err")"
done
if [[ -z $WINE ]]; then
  # A system without de_DE (a fresh Debian has C.UTF-8 alone) still reads its logs, and offers
  # no locale it lacks.
  mkdir -p "$DIR/no-locales"
  LOCPATH=$DIR/no-locales run "$APP" --locale de_DE.UTF-8 midnight.log
  expect_status 0 "a locale the system lacks" $?
  expect_out midnight.txt "a log of a locale the system lacks"
  LOCPATH=$DIR/no-locales run "$APP" --locale xx_NOWHERE
  expect_status 2 "an unknown locale where the system has none" $?
  grep -q "xx_NOWHERE' is not known" "$DIR/err" || fail "the refusal: $(cat "$DIR/err")"
  grep -q "for instance de_DE" "$DIR/err" && fail "offers a locale it lacks: $(cat "$DIR/err")"
fi
run "$APP" missing.log
expect_status 1 "a missing file" $?
grep -q "missing.log" "$DIR/err" || fail "the missing file is not named: $(cat "$DIR/err")"
run "$APP" --locale de_DE.UTF-8 --svg "$DIR/no/such/folder/t.svg" midnight.log
expect_status 1 "a picture that cannot be written" $?
grep -q "cannot write" "$DIR/err" || fail "the picture's failure: $(cat "$DIR/err")"
# A picture or page over a file the report reads is refused, and the log stays as it was.
run "$APP" --locale de_DE.UTF-8 --svg "./midnight.log" midnight.log
expect_status 1 "a picture over the log read" $?
grep -q "names a file the report reads" "$DIR/err" || fail "the refusal: $(cat "$DIR/err")"
(cd "$APP" && md5sum --quiet -c "$DIR/logs.md5") || fail "the picture replaced a log"
# A folder, a FIFO or a device at the picture's or the page's name is refused at once and left
# as it was; nothing else is left beside it.
mkdir -p "$DIR/outputs/folder.svg"
mkfifo "$DIR/outputs/fifo.html"
if [[ -n $WINE ]]; then device=NUL; else device=/dev/null; fi
cp "$FIXTURES/midnight.log" "$DIR/outputs/"
for args in "--svg folder.svg" "--html fifo.html" "--svg $device" "--html $device"; do
  run "$DIR/outputs" --locale de_DE.UTF-8 $args midnight.log
  rc=$?
  ((rc != 124)) || fail "'$args' was waited on"
  expect_status 1 "'$args'" $rc
  grep -q "which the report does not replace" "$DIR/err" || fail "'$args': $(cat "$DIR/err")"
  [[ ! -s $DIR/out ]] || fail "'$args': a report before the refusal"
done
[[ -d $DIR/outputs/folder.svg && -p $DIR/outputs/fifo.html ]] || fail "a refused name was changed"
expect_eq "what the refused outputs left" "$(cd "$DIR/outputs" && ls | grep -v "$(basename "$REPORT")" | tr '\n' ' ')" \
  "fifo.html folder.svg midnight.log "

# Output that cannot be written: a full disk, and a reader that went away long before the end
# (more outages than a pipe holds). Started without the Wine wrapper, which would take the
# output itself.
direct() {
  (cd "$APP" && timeout 60 ${WINE:+"$WINE"} "./$(basename "$REPORT")" "$@")
}
direct --locale de_DE.UTF-8 midnight.log >/dev/full 2>"$DIR/err"
expect_status 1 "a full disk" $?
grep -q "cannot write the report: " "$DIR/err" || fail "a full disk: $(cat "$DIR/err")"
awk 'BEGIN {
  for (i = 0; i < 4000; i++) {
    stamp = sprintf("05.01.2026 %02d:%02d:%02d", i / 360, i / 6 % 60, i % 6 * 10)
    printf "%s Odesilam echo: 198.51.100.2\r\n", stamp
    printf "%s %s\r\n", stamp, i % 2 ? "An Echo was received" : "Timeout occurred before a response was received"
  } }' >"$APP/flap.log"
direct --locale de_DE.UTF-8 --csv outages flap.log 2>"$DIR/err" | head -c 1 >/dev/null
expect_status 1 "a closed pipe" "${PIPESTATUS[0]}"
grep -q "cannot write the report: " "$DIR/err" || fail "a closed pipe: $(cat "$DIR/err")"
rm "$APP/flap.log"

run "$APP" --help
expect_status 0 "--help" $?
grep -q -- "--since DATE" "$DIR/out" || fail "--help does not list --since"
run "$APP" --version
expect_status 0 "--version" $?
grep -qE "^[^ ]+ \(Quelter Ping\) ${QP_VERSION//./\\.}\r?\$" "$DIR/out" || fail "--version: $(cat "$DIR/out")"

# A folder and a file named with letters outside the ANSI code page of a German Windows: the
# log beside the program with its siblings, and a file named, are read all the same. Only the
# character type is German (it sets Wine's code page): a German user locale would rewrite the
# session's locale settings under the other Windows tests.
CZECH="$DIR/Příliš žluťoučký kůň"
mkdir -p "$CZECH"
for f in "$FIXTURES"/rotated/*; do
  name=$(basename "$f")
  cp "$f" "$CZECH/${name/QUELT_PingSrv/$BASE}"
done
cp "$FIXTURES/midnight.log" "$CZECH/příliš.log"
LC_ALL= LC_CTYPE=de_DE.UTF-8 run "$CZECH" --locale de_DE.UTF-8
expect_status 0 "a log in a Czech folder" $?
expect_out rotated.txt "a log and its siblings in a Czech folder under a German locale"
LC_ALL= LC_CTYPE=de_DE.UTF-8 run "$CZECH" --locale de_DE.UTF-8 --csv days příliš.log
expect_status 0 "a file with a Czech name" $?
expect_out midnight-days.csv "a file with a Czech name under a German locale"

# The repeated hour of autumn under the zone's own rules: the outage lasts its real 40 minutes.
cp "$FIXTURES/autumn.log" "$APP/"
TZ=Europe/Prague run "$APP" --locale de_DE.UTF-8 autumn.log
expect_status 0 "the repeated autumn hour" $?
expect_out autumn.txt "the repeated autumn hour in Europe/Prague"

# Anything that is no regular file, at the log's name or named, is refused at once: a FIFO, a
# device that never ends, a folder.
mkdir -p "$DIR/fifo/folder.log"
mkfifo "$DIR/fifo/$LOG_NAME" "$DIR/fifo/named.log"
if [[ -n $WINE ]]; then device=NUL; else device=/dev/zero; fi
for args in "" "named.log" "$device" "folder.log"; do
  run "$DIR/fifo" $args
  rc=$?
  ((rc != 124)) || fail "'$args' was waited on"
  expect_status 1 "'$args', no regular file" $rc
  grep -q "cannot read" "$DIR/err" || fail "'$args', no regular file: $(cat "$DIR/err")"
done

# The first look as the viewer takes it: a missing log is created empty...
run "$DIR/empty"
expect_status 0 "no log yet" $?
[[ -f $DIR/empty/$LOG_NAME && ! -s $DIR/empty/$LOG_NAME ]] || fail "no empty log was created"
grep -q "Period covered: none" "$DIR/out" || fail "an empty log: $(cat "$DIR/out")"

# ...and one that has reached 5,000,000 bytes is moved aside, and read under its new name.
awk 'BEGIN { for (i = 0; i < 50000; i++) printf "05.01.2026 10:00:00 Odesilam echo: %-57s\r\n05.01.2026 10:00:00 An Echo was received\r\n", "198.51.100.2" }' >"$DIR/full/$LOG_NAME"
(($(stat -c %s "$DIR/full/$LOG_NAME") >= 5000000)) || fail "the full log is too small"
run "$DIR/full" --locale de_DE.UTF-8 --csv days
expect_status 0 "a full log" $?
ls "$DIR/full" | grep -qE "^${BASE}_[0-9]{6}_[0-9]{6}\.log$" || fail "the full log was not moved aside"
grep -qx "2026-01-05,50000,50000,0,0,0,0,100.00,0" "$DIR/out" || fail "the full log: $(cat "$DIR/out")"
finish "report program"
