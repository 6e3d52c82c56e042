#!/bin/bash
# check-docs.sh SOURCE PROGRAM...: the README's, HACKING.md's and docs/' relative links and
# pictures lead to files (and to headings there) that exist, and every long option a PROGRAM's
# --help prints is named in those documents or in a man page of packaging/man.
source "$(dirname "$0")/../lib/testlib.sh"
SOURCE=$1
shift
cd "$SOURCE" || fatal "no source folder $SOURCE"
DOCS=(README.md HACKING.md docs/*.md)

# The anchor a heading gets: lower case, punctuation dropped, blanks as hyphens.
anchors() {
  grep -E '^#+ ' "$1" | sed -E 's/^#+ +//' | tr '[:upper:]' '[:lower:]' |
    sed -E 's/[^a-z0-9 _-]//g; s/ /-/g'
}

for doc in "${DOCS[@]}"; do
  [[ -f $doc ]] || { fail "$doc is missing"; continue; }
  # Links and pictures outside the indented examples: ](target) or ](target "title").
  while read -r target; do
    case $target in http://* | https://* | mailto:*) continue ;; esac
    file=${target%%#*}
    anchor=${target#"$file"}
    anchor=${anchor#\#}
    if [[ -z $file ]]; then
      path=$doc
    else
      path=$(dirname "$doc")/$file
    fi
    if [[ ! -e $path ]]; then
      fail "$doc: $target leads nowhere"
    elif [[ -n $anchor ]] && ! anchors "$path" | grep -qxF -- "$anchor"; then
      fail "$doc: $target names no heading of $file"
    fi
  done < <(grep -vE '^    ' "$doc" | grep -oE '\]\([^) ]+' | sed 's/^](//')
done

names=("${DOCS[@]}")
compgen -G 'packaging/man/*' >/dev/null && names+=(packaging/man/*)
for program in "$@"; do
  help=$("$program" --help </dev/null 2>&1) || fail "$(basename "$program") --help failed"
  options=$(grep -oE -- '--[a-z][a-z-]*' <<<"$help" | sort -u)
  [[ -n $options ]] || fail "$(basename "$program") --help names no option"
  for option in $options; do
    grep -qF -e "$option" "${names[@]}" ||
      fail "$(basename "$program") $option is in no document and no man page"
  done
done
finish "the documents' links and the programs' options"
