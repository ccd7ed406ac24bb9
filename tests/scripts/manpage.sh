#!/usr/bin/env bash
# The manual page of salary-record: it formats without a warning, and every
# command and option that `salary-record --help` names is in its synopsis,
# on the line of its command, and has an entry of its own.
#
# Usage: manpage.sh MANUAL_PAGE SALARY_RECORD
set -eo pipefail

if [ $# -ne 2 ]; then
    echo "usage: $0 MANUAL_PAGE SALARY_RECORD" >&2
    exit 2
fi
page=$1
salary_record=$2

failures=0
fail() {
    echo "manpage: FAILED: $*" >&2
    failures=$((failures + 1))
}

export LC_ALL=C.UTF-8
echo "manpage: formats without a warning"
warnings=$(groff -man -Tutf8 -K utf8 -ww -z "$page" 2>&1) || fail "groff failed on $page"
[ -z "$warnings" ] || fail "groff warns about $page: $warnings"

# Wide lines and no hyphenation, so that each synopsis is one line and no
# option is broken at a hyphen.
text=$(groff -man -Tutf8 -K utf8 -rLL=300n -rHY=0 -P-cbou "$page")
synopsis=$(sed -n '/^SYNOPSIS/,/^DESCRIPTION/p' <<<"$text")

# has_entry NAME: a paragraph of the page starts with NAME, as its tag.
has_entry() {
    grep -qE -- "^ {7}$1( |$)" <<<"$text"
}

echo "manpage: the commands and options of --help"
help=$("$salary_record" --help)
commands=$(sed -n 's/^  salary-record \([a-z][a-z]*\) .*/\1/p' <<<"$help")
[ -n "$commands" ] || fail "no command found in the help of $salary_record"
for command in $commands; do
    line=$(grep -E "^ +salary-record $command( |$)" <<<"$synopsis") ||
        fail "the synopsis has no line for $command"
    has_entry "$command" || fail "the command $command has no entry"
    arguments=$(sed -n "s/^  salary-record $command \(.*\)/\1/p" <<<"$help")
    for option in $(grep -o -- '--*[a-z][-a-z]*' <<<"$arguments" || true); do
        grep -qE -- "(^|[^-a-z])$option([^-a-z]|$)" <<<"$line" ||
            fail "the synopsis of $command lacks $option"
        has_entry "$option" || fail "the option $option has no entry"
    done
done
grep -q '^  salary-record --help$' <<<"$help" || fail "the help names no --help"
grep -qE -- '^ +salary-record --help$' <<<"$synopsis" || fail "the synopsis lacks --help"
has_entry --help || fail "--help has no entry"

if [ "$failures" -ne 0 ]; then
    echo "manpage: $failures failed" >&2
    exit 1
fi
echo "manpage: passed"
