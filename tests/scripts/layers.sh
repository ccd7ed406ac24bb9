#!/usr/bin/env bash
# salary-record is the command line over the core: it must load no GUI or
# widget library. Usage: layers.sh SALARY_RECORD
set -euo pipefail
needed=$(readelf -d "$1" | grep NEEDED || true)
echo "$needed"
if grep -E 'libQt[56](Gui|Widgets)' <<<"$needed"; then
    echo "FAIL: $1 links a GUI library" >&2
    exit 1
fi
grep -Eq 'libQt[56]Core' <<<"$needed" || { echo "FAIL: $1 does not link QtCore" >&2; exit 1; }
