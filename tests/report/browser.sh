#!/bin/bash
# browser.sh [--wine EMULATOR] REPORT
# The report's web page in a real browser (Debian's chromium, headless): the page the program
# writes is the expected one byte for byte (so both targets write the same), the browser's DOM
# holds the day and outage rows that the CSV holds, and screenshots at a desktop's and a phone's
# width show the strips in their colours. The page and the screenshots stay in the test's folder.
source "$(dirname "$0")/lib.sh"
REPORT=$1
FIXTURES=$HERE/fixtures
DIR=$QP_REPORT_WORK/browser
rm -rf "$DIR"
mkdir -p "$DIR/profile"
command -v chromium >/dev/null || fatal "no chromium: scripts/setup installs it"
cp "$FIXTURES/page.log" "$DIR/"

# report ARGS...: the report in $DIR on page.log; stdout without CRs in $DIR/out.
report() {
  run "$DIR" --locale de_DE.UTF-8 --order time "$@" page.log ||
    fatal "the report $*: $(cat "$DIR/err")"
}

# browse ARGS... URL: headless chromium with a profile of its own and nothing fetched behind
# the page's back; the sandbox is given up only where it cannot run (as root).
browse() {
  local flags=(--headless --disable-gpu --disable-quic --no-first-run --disable-background-networking
    --disable-component-update --disable-sync "--user-data-dir=$DIR/profile")
  ((EUID == 0)) && flags+=(--no-sandbox)
  timeout 90 chromium "${flags[@]}" "$@" 2>>"$DIR/chromium.log"
}

report --html page.html
cmp "$DIR/page.html" "$FIXTURES/expected/page.html" >/dev/null ||
  fail "the page differs from tests/report/fixtures/expected/page.html (see $DIR/page.html)"
report --csv days
cp "$DIR/out" "$DIR/days.csv"
report --csv outages
cp "$DIR/out" "$DIR/outages.csv"

# The rows of a table of the browser's DOM, one a line, cells joined by commas.
browse --dump-dom "file://$DIR/page.html" >"$DIR/dom.html" ||
  fatal "chromium could not load the page"
rows() {  # TABLE-ID
  awk -v id="$1" '
    index($0, "<table id=\"" id "\"") { inside = 1 }
    inside && /<\/table>/ { inside = 0 }
    inside && /^<tr[ >]/ && !/<th>/ {
      gsub(/<\/td><td>/, ","); gsub(/<[^>]*>/, ""); print }' "$DIR/dom.html"
}
# The CSV's rows as the page shows them: percentages with their sign, seconds as H:MM:SS.
shown() {  # KIND
  awk -F, -v kind="$1" '
    function hms(s) { return sprintf("%d:%02d:%02d", int(s / 3600), int(s % 3600 / 60), s % 60) }
    NR == 1 { next }
    kind == "days" { print $1 "," $2 "," $3 "," $4 "," $5 "," $6 "," $7 "," ($8 == "" ? "-" : $8 "%") "," hms($9) }
    kind == "outages" { print $1 "," ($3 == "yes" ? "ongoing" : $2) "," hms($4) "," $5 "," $6 "," $7 "," $8 "," hms($9) }'
}
rows days >"$DIR/dom-days.txt"
shown days <"$DIR/days.csv" >"$DIR/csv-days.txt"
[[ -s $DIR/dom-days.txt ]] || fail "no day rows in the DOM (see $DIR/dom.html)"
diff "$DIR/csv-days.txt" "$DIR/dom-days.txt" >"$DIR/days.diff" ||
  fail "day rows differ from the CSV (see $DIR/days.diff)"
rows outages >"$DIR/dom-outages.txt"
shown outages <"$DIR/outages.csv" >"$DIR/csv-outages.txt"
[[ -s $DIR/dom-outages.txt ]] || fail "no outage rows in the DOM"
diff "$DIR/csv-outages.txt" "$DIR/dom-outages.txt" >"$DIR/outages.diff" ||
  fail "outage rows differ from the CSV (see $DIR/outages.diff)"
grep -q "<title>Availability of 198.51.100.2, 2026-01-05 00:00:00 to 2026-01-06 23:30:10</title>" \
  "$DIR/dom.html" || fail "the title lacks the host or the period"

# screenshot NAME WIDTH HEIGHT COLOUR...: the page rendered at that size shows each colour on at
# least a strip's worth of pixels.
screenshot() {
  local name=$1 width=$2 height=$3 colour count
  shift 3
  browse "--window-size=$width,$height" "--screenshot=$DIR/$name.png" "file://$DIR/page.html" \
    >/dev/null || fatal "chromium could not take the $name screenshot"
  [[ -s $DIR/$name.png ]] || fatal "no $name screenshot"
  convert "$DIR/$name.png" -format %c histogram:info:- >"$DIR/$name.colours"
  for colour in "$@"; do
    count=$(awk -v c="#$colour" 'toupper($3) == c { sub(":", "", $1); print $1 }' "$DIR/$name.colours")
    ((${count:-0} >= 150)) || fail "the $name screenshot shows #$colour on ${count:-0} pixels"
  done
}
# Echo, time-out, unreachable, TTL exceeded, failed attempt; a phone shows the first hours.
screenshot desktop 1280 900 2CA02C D62728 FF7F0E 9467BD 404040
screenshot phone 390 900 2CA02C D62728
finish "the page in chromium (screenshots in $DIR)"
