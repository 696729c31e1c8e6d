#!/usr/bin/env bash
# The manual pages made in the build say what the programs' --help says: every line of every help
# text appears in the rendered page, in the same order, and the page lists every command.
#
#   test_manpages.sh MAN_DIR jiaming-cli jiaming-service [jiaming]
set -euo pipefail
man_dir=$1
shift
fail() { echo "FAIL: $*" >&2; exit 1; }

# The page as a reader sees it: rendered by groff when it is there, else the no-fill blocks with
# the escapes the generator uses undone.
render() {
  if command -v groff >/dev/null; then
    groff -k -man -Tutf8 -rLL=300n -P-c "$1" 2>/dev/null | col -bx
  else
    sed -n '/^\.nf$/,/^\.fi$/{/^\.nf$/d;/^\.fi$/d;s/^\\&//;s/\\-/-/g;s/\\e/\\/g;p}' "$1"
  fi
}

# Every non-empty line of the help text, trimmed, found in the page in order.
in_order() {
  local help=$1 page=$2 what=$3
  awk -v what="$what" '
    function trim(s) { sub(/^[ \t]+/, "", s); sub(/[ \t]+$/, "", s); return s }
    NR == FNR { page[++n] = trim($0); next }
    { line = trim($0); if (line == "") next
      while (at < n && page[++at] != line) {}
      if (page[at] != line) { print "FAIL: " what ": not in the page: " line > "/dev/stderr"; bad = 1; exit 1 } }
    END { exit bad }' <(printf '%s\n' "$page") <(printf '%s\n' "$help")
}

check_page() {
  local program=$1 name
  name=$(basename "$program")
  local page_file=$man_dir/$name.1
  [ -s "$page_file" ] || fail "no manual page $page_file"
  cmp -s <(gzip -dc "$page_file.gz") "$page_file" || fail "$name.1.gz differs from $name.1"
  head -n 5 "$page_file" | grep -q '^\.TH ' || fail "$name.1 has no .TH line"
  render "$page_file"
}

# The programs are called by their names, as a user calls them (a help text may name its program).
for program in "$@"; do
  PATH=$(dirname "$program"):$PATH
done
export PATH

# jiaming-cli: the overview, then each command's usage.
cli=$(basename "$1")
page=$(check_page "$cli")
overview=$("$cli" --help)
in_order "$overview" "$page" "jiaming-cli --help"
mapfile -t commands < <(sed -n 's/^  \([a-z][a-z0-9-]*\) .*/\1/p' <<<"$overview")
[ ${#commands[@]} -gt 10 ] || fail "too few commands in jiaming-cli --help: ${commands[*]}"
mapfile -t sections < <(grep '^\.SS ' "$man_dir/jiaming-cli.1" | cut -d' ' -f2)
[ "${commands[*]}" = "${sections[*]}" ] || fail "commands ${commands[*]} but sections ${sections[*]}"
for c in "${commands[@]}"; do
  in_order "$("$cli" "$c" --help)" "$page" "jiaming-cli $c --help"
done

# jiaming-service and jiaming: their option lists.
shift
for program in "$@"; do
  program=$(basename "$program")
  page=$(check_page "$program")
  in_order "$(QT_QPA_PLATFORM=offscreen "$program" --help)" "$page" "$program --help"
done
echo "ok: ${#commands[@]} commands"
