#!/usr/bin/env bash
# The bash completion of salary-record: every command and option that
# `salary-record --help` names is offered, and each place gets its own words:
# options, record files and folders, any file, or nothing.
#
# Usage: completion.sh COMPLETION_SCRIPT SALARY_RECORD
set -eo pipefail

if [ $# -ne 2 ]; then
    echo "usage: $0 COMPLETION_SCRIPT SALARY_RECORD" >&2
    exit 2
fi
script=$1
salary_record=$2

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

failures=0
fail() {
    echo "completion: FAILED: $*" >&2
    failures=$((failures + 1))
}

# shellcheck source=/dev/null
source "$script"
[ "$(complete -p salary-record)" = "complete -F _salary_record salary-record" ] ||
    fail "sourcing $script does not register _salary_record for salary-record"

# offered WORD...: what completing the last WORD offers, sorted, one per line.
offered() {
    COMP_WORDS=(salary-record "$@")
    COMP_CWORD=$#
    COMP_LINE="salary-record $*"
    COMP_POINT=${#COMP_LINE}
    COMPREPLY=()
    _salary_record
    [ ${#COMPREPLY[@]} -eq 0 ] || printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort
}

# expect "WORD ..." "OFFER|OFFER|...": the words are split at spaces, an empty
# last word given as "".
expect() {
    local words=() expected=$2 got
    read -r -a words <<<"$1"
    [ "${words[-1]}" = '""' ] && words[-1]=
    got=$(offered "${words[@]}" | paste -sd '|')
    [ "$got" = "$expected" ] || fail "salary-record $1 offers '$got', expected '$expected'"
}

cd "$scratch"
touch 2024-10.gbd "my month.gbd" notes.txt
mkdir data
touch data/2024-11.gbd

echo "completion: the commands and options of --help"
help=$("$salary_record" --help)
commands=$(sed -n 's/^  salary-record \([a-z][a-z]*\) .*/\1/p' <<<"$help")
[ -n "$commands" ] || fail "no command found in the help of $salary_record"
for command in $commands; do
    offered "${command:0:2}" | grep -qx "$command" || fail "the command $command is not offered"
    arguments=$(sed -n "s/^  salary-record $command \(.*\)/\1/p" <<<"$help")
    for option in $(grep -o -- '--*[a-z][-a-z]*' <<<"$arguments" || true); do
        offered "$command" - | grep -qx -- "$option" ||
            fail "$command's option $option is not offered"
    done
    offered "$command" - | grep -qx -- --help || fail "$command does not offer --help"
done
grep -q '^  salary-record --help$' <<<"$help" || fail "the help names no --help"
offered - | grep -qx -- --help || fail "--help is not offered as the first word"

echo "completion: each place offers its words"
expect '""' '--help|calendar|decode|encode|pay|summary'
expect 's' 'summary'
expect 'pay ""' '2024-10.gbd|data|my month.gbd'
expect 'pay data/' 'data/2024-11.gbd'
expect 'pay my' 'my month.gbd'
expect 'decode 2024-10.gbd ""' '2024-10.gbd|data|my month.gbd'
expect 'summary --year 2024 ""' '2024-10.gbd|data|my month.gbd'
expect 'encode ""' '2024-10.gbd|data|my month.gbd|notes.txt'
expect 'encode -o n' 'notes.txt'
expect 'encode -' '--help|-o'
expect 'summary --csv n' 'notes.txt'
expect 'summary --xlsx ""' '2024-10.gbd|data|my month.gbd|notes.txt'
expect 'summary --tax-settings n' 'notes.txt'
expect 'summary --year ""' ''
expect 'summary --pay-settings n' 'notes.txt'
expect 'summary --' '--csv|--help|--pay-settings|--tax-settings|--xlsx|--year'
expect 'summary --csv out.csv --' '--help|--pay-settings|--tax-settings|--year'
expect 'summary --year 2024 --xlsx out.xlsx -' '--help|--pay-settings|--tax-settings'
expect 'summary --pay-settings p.ini --' '--csv|--help|--tax-settings|--xlsx|--year'
expect 'calendar ""' ''
expect 'pay -' '--help|--pay-settings'
expect 'pay --pay-settings n' 'notes.txt'
expect 'pay --pay-settings p.ini -' '--help'
expect 'pay -- -' ''
expect 'summary -- --csv ""' '2024-10.gbd|data|my month.gbd'

if [ "$failures" -ne 0 ]; then
    echo "completion: $failures failed" >&2
    exit 1
fi
echo "completion: passed"
