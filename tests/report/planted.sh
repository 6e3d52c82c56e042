#!/bin/bash
# planted.sh REPORT: root's report writes its picture and page into a folder of another user
# (nobody, as a web root), who has planted things at their names beforehand. A symbolic or hard
# link to a file of root's is replaced itself, the file it names untouched; a FIFO, or a link to a
# device, is refused at once with status 1; nothing is left beside the outputs.
source "$(dirname "$0")/lib.sh"
need_root "the report's files written as root into another user's folder"
REPORT=$1
AS_NOBODY=(setpriv --reuid=65534 --regid=65534 --clear-groups)
reachable_folder DIR
mkdir -p "$DIR/root" "$DIR/www"
chown 65534:65534 "$DIR/www"
printf '05.01.2026 10:00:00 Odesilam echo: 198.51.100.2\r\n05.01.2026 10:00:00 An Echo was received\r\n' \
  >"$DIR/root/QUELT_PingSrv.log"

victim=$DIR/root/secret
for c in "symlink --svg" "symlink --html" "hardlink --svg" "hardlink --html" "fifo --svg" \
  "fifo --html" "devicelink --html"; do
  read -r kind option <<<"$c"
  name=$DIR/www/out${option#--}
  rm -f "$DIR/www/"*
  # A file of root's. For the hard link it is open to all, as fs.protected_hardlinks lets nobody
  # link only a file he may write: the report alone must spare it.
  printf 'root only\n' >"$victim"
  if [[ $kind == hardlink ]]; then chmod 0666 "$victim"; else chmod 0600 "$victim"; fi
  case $kind in
    symlink) "${AS_NOBODY[@]}" ln -s "$victim" "$name" ;;
    hardlink) "${AS_NOBODY[@]}" ln "$victim" "$name" ;;
    fifo) "${AS_NOBODY[@]}" mkfifo "$name" ;;
    devicelink) "${AS_NOBODY[@]}" ln -s /dev/zero "$name" ;;
  esac || fatal "nobody could not plant a $kind at $name"
  timeout 20 "$REPORT" --locale de_DE.UTF-8 --log "$DIR/root/QUELT_PingSrv.log" "$option" "$name" \
    >"$DIR/out" 2>"$DIR/err"
  rc=$?
  expect_eq "root's file after a $kind at $option" "$(cat "$victim")" "root only"
  case $kind in
    symlink | hardlink)
      expect_eq "$option over a $kind: status ($(cat "$DIR/err"))" "$rc" 0
      [[ -f $name && ! -L $name ]] || fail "$option over a $kind: no file of its own at the name"
      expect_eq "$option over a $kind: its owner" "$(stat -c %U "$name")" root
      grep -q "Availability" "$name" || fail "$option over a $kind: no report in $name"
      ;;
    *)
      expect_eq "$option over a $kind: status" "$rc" 1
      grep -q "which the report does not replace" "$DIR/err" ||
        fail "$option over a $kind: $(cat "$DIR/err")"
      [[ -L $name || -p $name ]] || fail "$option over a $kind: the name was changed"
      ;;
  esac
  expect_eq "$option over a $kind: the folder" "$(ls "$DIR/www")" "$(basename "$name")"
done
finish "outputs over planted names"
