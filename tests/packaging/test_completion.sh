#!/usr/bin/env bash
# The bash completion offers the commands, a command's actions and options, and the choices an
# option spells out in its usage, as a user pressing Tab would see them.
#
#   test_completion.sh jiaming.bash-completion FOLDER_OF_jiaming-cli
set -uo pipefail
source "$1"
export PATH=$2:$PATH
failed=0

# complete LINE: the words offered for the last word of LINE (an empty last word when LINE ends in
# a space).
complete_line() {
  read -r -a COMP_WORDS <<<"$1"
  [[ $1 == *' ' ]] && COMP_WORDS+=("")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  _jiaming_cli
  printf '%s\n' "${COMPREPLY[@]}" | sort
}

expect() {
  local line=$1 want=$2 got
  got=$(complete_line "$line" | tr '\n' ' ' | sed 's/ $//')
  if [ "$got" != "$want" ]; then
    echo "FAIL: '$line' completes to '$got', expected '$want'" >&2
    failed=1
  fi
}
contains() {
  local line=$1 want=$2
  if ! complete_line "$line" | grep -qx -- "$want"; then
    echo "FAIL: '$line' does not offer '$want' (offers: $(complete_line "$line" | tr '\n' ' '))" >&2
    failed=1
  fi
}

expect 'jiaming-cli ch' 'char chart check'
expect 'jiaming-cli fav' 'favourites'
contains 'jiaming-cli ' 'highscore'
contains 'jiaming-cli --' '--version'
expect 'jiaming-cli favourites ' 'add export list remove'
expect 'jiaming-cli nickname ' 'generate test'
contains 'jiaming-cli classic 张 --' '--sex'
contains 'jiaming-cli classic 张 --' '--json'
expect 'jiaming-cli classic 张 --sex ' '女 男'
expect 'jiaming-cli classic 张 --length 三' '三字'
contains 'jiaming-cli favourites export 张 --' '--gbk'
expect 'jiaming-cli chart 2008 --fav' '--favourable'
expect 'jiaming-cli no-such-command --' ''
[ $failed -eq 0 ] && echo ok
exit $failed
