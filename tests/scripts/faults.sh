#!/usr/bin/env bash
# Fault injection, as an ordinary but unkind machine would treat the program:
# a disk that fills up under each writer, standard output on /dev/full, and
# start-ups and reads of files that are no record file (a FIFO, a device, a
# sparse 3 GiB file, names that look like markup or are not UTF-8). Each row
# checks that nothing is lost, that nothing half-written is left in a real
# file's place, and that the user is told.
#
# The disks are tmpfs mounts of 64 KiB, made in a mount namespace of the
# script's own (unshare -m), so that they all go when it ends; where it may
# not mount (not root, no unshare), those rows are skipped with the reason.
# The window's rows are the cases of tst_faults, run offscreen inside the
# mount (SALARY_FAULT_DIR).
#
# Usage: faults.sh TST_FAULTS SALARY_RECORD
set -uo pipefail

if [ $# -ne 2 ]; then
    echo "usage: $0 TST_FAULTS SALARY_RECORD" >&2
    exit 2
fi
suite=$(realpath "$1")
record=$(realpath "$2")

if [ "$(uname -s)" != Linux ]; then
    echo "faults: skipped: tmpfs mounts, /dev/full and FIFOs are Linux's"
    exit 0
fi

# Into a mount namespace of our own, where the mounts cannot outlive the run.
if [ -z "${SALARY_FAULTS_UNSHARED:-}" ] && [ "$(id -u)" -eq 0 ] &&
    command -v unshare >/dev/null && unshare -m --propagation private true 2>/dev/null; then
    SALARY_FAULTS_UNSHARED=1 exec unshare -m --propagation private bash "$0" "$@"
fi

scratch=$(mktemp -d)
mounts=()
cleanup() {
    local point
    for point in "${mounts[@]}"; do
        umount "$point" 2>/dev/null || true
    done
    rm -rf "$scratch"
}
trap cleanup EXIT

export HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/home/.config"
export XDG_CACHE_HOME="$scratch/home/.cache" XDG_DATA_HOME="$scratch/home/.local/share"
export XDG_RUNTIME_DIR="$scratch/runtime" QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

# Whether a 64 KiB tmpfs can be mounted here, and if not why.
no_mount=
probe="$scratch/probe"
mkdir -p "$probe"
if [ "$(id -u)" -ne 0 ]; then
    no_mount="mounting a tmpfs needs root"
elif ! mount -t tmpfs -o size=64k tmpfs "$probe" 2>"$scratch/mount.err"; then
    no_mount="mount -t tmpfs refused: $(head -n 1 "$scratch/mount.err")"
else
    umount "$probe"
fi

failed=0
passed=0
skipped=0
row=
# begin_row NAME: starts a row.
begin_row() {
    row=$1
}
skip_row() {
    echo "faults: $row: skipped: $1"
    skipped=$((skipped + 1))
}
pass_row() {
    echo "faults: $row: ok"
    passed=$((passed + 1))
}
fail_row() {
    echo "faults: $row: FAILED: $1" >&2
    failed=$((failed + 1))
}

# case_result CASE STATUS OUTPUT: the row passes when the case of tst_faults
# ran (was not skipped) and passed.
case_result() {
    if [ "$2" -ne 0 ] || grep -q '^SKIP' <<<"$3"; then
        fail_row "tst_faults $1 (status $2):"$'\n'"$3"
    else
        pass_row
    fi
}

# said_failure STATUS TEXT: whether the command failed (STATUS 1) saying
# TEXT on its error stream ($scratch/err); otherwise the row fails.
said_failure() {
    if [ "$1" -ne 1 ]; then
        fail_row "exit status $1, not 1: $(cat "$scratch/err")"
    elif ! grep -qF -- "$2" "$scratch/err"; then
        fail_row "the file and the reason are not said: $(cat "$scratch/err")"
    else
        return 0
    fi
    return 1
}

# A fresh 64 KiB tmpfs, mounted at $disk.
fresh_disk() {
    disk=$(mktemp -d "$scratch/disk.XXXXXX")
    mount -t tmpfs -o size=64k tmpfs "$disk" || return 1
    mounts+=("$disk")
}
# others FOLDER NAME...: the files of FOLDER besides the filler and NAMEs.
others() {
    local folder=$1 file name keep
    shift
    for file in "$folder"/* "$folder"/.[!.]*; do
        [ -e "$file" ] || continue
        name=${file##*/}
        keep=
        for wanted in filler "$@"; do [ "$name" = "$wanted" ] && keep=1; done
        [ -n "$keep" ] || echo "$name"
    done
}
# Fills the disk at $1 with a file of its own, then frees $2 bytes.
fill_disk() {
    cat /dev/zero >"$1/filler" 2>/dev/null
    [ "${2:-0}" -eq 0 ] || truncate -s "-$2" "$1/filler"
}

# window_row NAME CASE: a case of tst_faults on a fresh disk.
window_row() {
    begin_row "$1"
    if [ -n "$no_mount" ]; then
        skip_row "$no_mount"
        return 0
    fi
    local out
    fresh_disk || {
        fail_row "cannot mount a tmpfs"
        return 0
    }
    out=$(SALARY_FAULT_DIR="$disk" timeout 120 "$suite" "$2" 2>&1)
    local status=$?
    case_result "$2" $status "$out"
    umount "$disk"
}

# A month as salary-record reads it from text.
literal="{'spinBox': [2024, 10, 1000, 0, 0, 0, 0, 0.0, 0.0, 0.0], 'workingHoursList': ["
for ((day = 1; day < 31; ++day)); do literal+="1.5, "; done
literal+="2.0], 'holidayInfo': [1]}"
echo "$literal" >"$scratch/october.txt"
"$record" encode "$scratch/october.txt" -o "$scratch/october.gbd" 2>/dev/null ||
    {
        echo "faults: salary-record cannot encode the sample month" >&2
        exit 1
    }
mkdir -p "$scratch/data"
cp "$scratch/october.gbd" "$scratch/data/2024-10.gbd"

# --- the window's writers on a full disk ---------------------------------
window_row "record file: save on a full disk" recordSaveOnAFullDisk
window_row "recovery file: write on a full disk" recoveryOnAFullDisk
window_row "pay slip PDF: export with room for half of it" paySlipOnANearlyFullDisk
window_row "year summary CSV: export on a full disk" summaryExportOnAFullDisk:CSV
window_row "year summary xlsx: export on a full disk" summaryExportOnAFullDisk:xlsx
window_row "tax.ini: settings written on a full disk" settingsOnAFullDisk:tax.ini
window_row "pay.ini: settings written on a full disk" settingsOnAFullDisk:pay.ini
window_row "config.txt: a load on a full disk" configOnAFullDisk
window_row "left-over work: a start on a full disk" leftOverWorkOnAFullDisk

# --- salary-record's writers on a full disk -------------------------------
# cli_disk_row NAME: a fresh full disk in $disk, or the row skipped.
cli_disk_row() {
    begin_row "$@"
    if [ -n "$no_mount" ]; then
        skip_row "$no_mount"
        return 1
    fi
    fresh_disk || {
        fail_row "cannot mount a tmpfs"
        return 1
    }
    return 0
}

if cli_disk_row "salary-record encode > FILE on a full disk"; then
    fill_disk "$disk"
    "$record" encode "$scratch/october.txt" >"$disk/2024-10.gbd" 2>"$scratch/err"
    status=$?
    if [ $status -ne 1 ]; then
        fail_row "exit status $status, not 1"
    elif ! grep -q "cannot write to standard output: No space left on device" "$scratch/err"; then
        fail_row "the reason is not said: $(cat "$scratch/err")"
    elif [ -s "$disk/2024-10.gbd" ]; then
        fail_row "a half-written record of $(stat -c %s "$disk/2024-10.gbd") bytes is left"
    else
        pass_row
    fi
    umount "$disk"
fi

if cli_disk_row "salary-record encode -o FILE over a good file on a full disk"; then
    cp "$scratch/october.gbd" "$disk/2024-10.gbd"
    fill_disk "$disk"
    sed 's/1\.5/3.5/g' "$scratch/october.txt" >"$scratch/changed.txt"
    "$record" encode "$scratch/changed.txt" -o "$disk/2024-10.gbd" 2>"$scratch/err"
    status=$?
    leftover=$(others "$disk" 2024-10.gbd)
    if [ $status -ne 1 ]; then
        fail_row "exit status $status, not 1"
    elif ! grep -q "cannot write $disk/2024-10.gbd: No space left on device" "$scratch/err"; then
        fail_row "the file and the reason are not said: $(cat "$scratch/err")"
    elif ! cmp -s "$scratch/october.gbd" "$disk/2024-10.gbd"; then
        fail_row "the good file was changed"
    elif [ -n "$leftover" ]; then
        fail_row "left behind: $leftover"
    else
        pass_row
    fi
    umount "$disk"
fi

for format in csv xlsx; do
    if cli_disk_row "salary-record summary --$format FILE over an old one on a full disk"; then
        echo "last year's summary" >"$disk/year.$format"
        fill_disk "$disk"
        "$record" summary --"$format" "$disk/year.$format" "$scratch/data" 2>"$scratch/err"
        status=$?
        leftover=$(others "$disk" "year.$format")
        if [ $status -ne 1 ]; then
            fail_row "exit status $status, not 1"
        elif ! grep -q "cannot write $disk/year.$format: No space left on device" "$scratch/err"; then
            fail_row "the file and the reason are not said: $(cat "$scratch/err")"
        elif [ "$(cat "$disk/year.$format")" != "last year's summary" ]; then
            fail_row "the old file was changed"
        elif [ -n "$leftover" ]; then
            fail_row "left behind: $leftover"
        else
            pass_row
        fi
        umount "$disk"
    fi
done

# The workbook is made in the temporary folder first: a full one fails it.
if cli_disk_row "salary-record summary --xlsx with a full temporary folder"; then
    fill_disk "$disk"
    rm -f "$scratch/year.xlsx"
    TMPDIR="$disk" "$record" summary --xlsx "$scratch/year.xlsx" "$scratch/data" 2>"$scratch/err"
    status=$?
    if [ $status -ne 1 ]; then
        fail_row "exit status $status, not 1"
    elif ! grep -q "cannot make the workbook: .*No space left on device" "$scratch/err"; then
        fail_row "the reason is not said: $(cat "$scratch/err")"
    elif [ -e "$scratch/year.xlsx" ]; then
        fail_row "a workbook was written all the same"
    else
        pass_row
    fi
    umount "$disk"
fi

# --- a disk that fails only at the flush ----------------------------------
# strace fails every fsync and fdatasync of the writer with EIO or ENOSPC, as
# a failing disk, NFS or a thin volume does once the data is flushed. Each
# writer must leave the old file, remove its new one and say why. No tmpfs is
# needed: the disk itself is never full.
no_strace=
if ! command -v strace >/dev/null; then
    no_strace="strace is not installed"
elif ! strace -f -o /dev/null -e trace=fsync -e inject=fsync:error=EIO true 2>"$scratch/strace.err"; then
    no_strace="strace cannot trace here: $(head -n 1 "$scratch/strace.err")"
fi
# LeakSanitizer cannot work in a process that is traced: in the sanitizer
# build, the traced runs are checked for everything but leaks.
traced=(env "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" strace -f -o /dev/null)
# failing_flush ERRNO COMMAND...: COMMAND with every flush failing.
failing_flush() {
    local errno=$1
    shift
    "${traced[@]}" -e trace=fsync,fdatasync \
        -e inject=fsync,fdatasync:error="$errno" "$@"
}
declare -A reasons=([EIO]="Input/output error" [ENOSPC]="No space left on device")

# cli_flush_row NAME ERRNO OUTPUT COMMAND...: COMMAND writes OUTPUT, which
# holds an old file, with every flush failing.
cli_flush_row() {
    local name=$1 errno=$2 output=$3
    shift 3
    begin_row "$name, the flush failing with $errno"
    if [ -n "$no_strace" ]; then
        skip_row "$no_strace"
        return
    fi
    local folder
    folder=$(mktemp -d "$scratch/flush.XXXXXX")
    echo "the old file" >"$folder/$output"
    (cd "$folder" && failing_flush "$errno" "$@") 2>"$scratch/err"
    local status=$?
    local leftover
    leftover=$(others "$folder" "$output")
    if ! said_failure $status "cannot write $output: ${reasons[$errno]}"; then
        return
    elif [ "$(cat "$folder/$output")" != "the old file" ]; then
        fail_row "the old file was replaced"
    elif [ -n "$leftover" ]; then
        fail_row "left behind: $leftover"
    else
        pass_row
    fi
}
for errno in EIO ENOSPC; do
    cli_flush_row "salary-record encode -o" "$errno" 2024-10.gbd \
        "$record" encode "$scratch/october.txt" -o 2024-10.gbd
    cli_flush_row "salary-record summary --csv" "$errno" year.csv \
        "$record" summary --csv year.csv "$scratch/data"
    cli_flush_row "salary-record summary --xlsx" "$errno" year.xlsx \
        "$record" summary --xlsx year.xlsx "$scratch/data"
done

# flush_window_row NAME CASE ERRNO: a case of tst_faults on an ordinary
# folder, with every flush of the window failing.
flush_window_row() {
    begin_row "$1, the flush failing with $3"
    if [ -n "$no_strace" ]; then
        skip_row "$no_strace"
        return
    fi
    local folder out
    folder=$(mktemp -d "$scratch/window.XXXXXX")
    out=$(SALARY_FAULT_DIR="$folder" SALARY_FAULT_FLUSH=1 SALARY_FAULT_REASON="${reasons[$3]}" \
        timeout 120 "${traced[@]}" -e trace=fsync,fdatasync \
        -e inject=fsync,fdatasync:error="$3" "$suite" "$2" 2>&1)
    local status=$?
    case_result "$2" $status "$out"
}
for errno in EIO ENOSPC; do
    flush_window_row "record file: save" recordSaveOnAFullDisk "$errno"
    flush_window_row "recovery file: write" recoveryOnAFullDisk "$errno"
    flush_window_row "pay slip PDF: export" paySlipOnANearlyFullDisk "$errno"
    flush_window_row "year summary CSV: export" summaryExportOnAFullDisk:CSV "$errno"
    flush_window_row "year summary xlsx: export" summaryExportOnAFullDisk:xlsx "$errno"
    flush_window_row "tax.ini: settings written" settingsOnAFullDisk:tax.ini "$errno"
    flush_window_row "pay.ini: settings written" settingsOnAFullDisk:pay.ini "$errno"
    flush_window_row "config.txt: a load" configOnAFullDisk "$errno"
done

# Left-over work whose lock cannot be made (the disk full for the new lock
# file alone): a box and the status bar say where the work stays.
begin_row "left-over work out of reach at a start"
if [ -n "$no_strace" ]; then
    skip_row "$no_strace"
else
    folder=$(mktemp -d "$scratch/window.XXXXXX")
    mkdir -p "$folder/data"
    out=$(SALARY_FAULT_DIR="$folder" SALARY_FAULT_LOCK=1 SALARY_FAULT_REASON="${reasons[ENOSPC]}" \
        timeout 120 "${traced[@]}" -P "$folder/data/.recovery-1.lock" -e trace=openat \
        -e inject=openat:error=ENOSPC "$suite" leftOverWorkOutOfReach 2>&1)
    status=$?
    case_result "leftOverWorkOutOfReach" $status "$out"
fi

# --- targets that are no regular file -------------------------------------
# A rename would put a regular file in the place of a device, a FIFO or a
# folder (as root, -o /dev/null would replace the system's /dev/null): each
# is refused by what it is, not by whether it may be written, and stays.
mkfifo "$scratch/target.fifo"
mkdir -p "$scratch/target.folder"
for target in "/dev/null:is a device, not a file" "$scratch/target.fifo:is a FIFO, not a file" \
    "$scratch/target.folder:is a directory"; do
    path=${target%%:*} reason=${target#*:}
    for command in "encode $scratch/october.txt -o" "summary --csv" "summary --xlsx"; do
        begin_row "salary-record ${command% *} onto ${path##*/}"
        before=$(stat -c '%F %i %t:%T' "$path")
        arguments=("$path")
        [ "${command%% *}" = summary ] && arguments+=("$scratch/data")
        # shellcheck disable=SC2086 # the command's words
        "$record" $command "${arguments[@]}" >/dev/null 2>"$scratch/err"
        status=$?
        if ! said_failure $status "cannot write $path: $reason"; then
            continue
        elif [ "$(stat -c '%F %i %t:%T' "$path")" != "$before" ]; then
            fail_row "it was replaced: $before, now $(stat -c '%F %i %t:%T' "$path")"
        else
            pass_row
        fi
    done
done

# --- text files that are no readable text --------------------------------
# counted.txt and the arrangements file that cannot be read would leave
# their choices and days out without a word: salary-record names them and
# fails.
for kind in "folder:is a directory" "fifo:is a FIFO, not a file" \
    "utf16:is not a UTF-8 text file (UTF-16, or NUL bytes)"; do
    for file in counted.txt arrangements.txt; do
        begin_row "salary-record reading a $file that is a ${kind%%:*}"
        folder=$(mktemp -d "$scratch/text.XXXXXX")
        mkdir -p "$folder/data"
        cp "$scratch/october.gbd" "$folder/data/2024-10.gbd"
        case ${kind%%:*} in
        folder) mkdir "$folder/data/$file" ;;
        fifo) mkfifo "$folder/data/$file" ;;
        utf16) printf '\xff\xfe2\x000\x002\x004\x00' >"$folder/data/$file" ;;
        esac
        if [ "$file" = counted.txt ]; then
            (cd "$folder" && timeout 30 "$record" summary --year 2024 data) >/dev/null 2>"$scratch/err"
        else
            (cd "$folder" && timeout 30 "$record" calendar 2024-10) >/dev/null 2>"$scratch/err"
        fi
        status=$?
        if said_failure $status "data/$file: ${kind#*:}"; then
            pass_row
        fi
    done
done

# --- escape sequences from files ----------------------------------------
# A key of a record, or a file's name, holding escape sequences would
# recolour, move or retitle the terminal it is printed to: on a terminal
# (script gives the run one) they are printed as escapes; through a pipe the
# record literal stays as it is, so that it reads back the same.
begin_row "salary-record decode of a key holding escape sequences, on a terminal"
if ! command -v script >/dev/null; then
    skip_row "script (util-linux) is not installed"
else
    printf "{'spinBox': [2024, 10, 1000, 0, 0, 0, 0, 0.0, 0.0, 0.0], 'workingHoursList': [1.5], 'holidayInfo': [1], '\x1b]0;owned\x07\x1b[31mred': [1]}\n" \
        >"$scratch/escapes.txt"
    "$record" encode "$scratch/escapes.txt" -o "$scratch/escapes.gbd" 2>"$scratch/err"
    script -qec "$record decode $scratch/escapes.gbd" /dev/null >"$scratch/out" 2>&1
    if grep -q $'\x1b' "$scratch/out"; then
        fail_row "an escape character reached the terminal: $(od -c "$scratch/out" | head -5)"
    elif ! grep -qF "'\\x1b]0;owned\\x07\\x1b[31mred'" "$scratch/out"; then
        fail_row "the key is not shown with its escapes: $(cat "$scratch/out")"
    elif ! "$record" decode "$scratch/escapes.gbd" | cmp -s - "$scratch/escapes.txt"; then
        fail_row "through a pipe the record literal does not read back the same"
    else
        pass_row
    fi
fi

# --- symbolic links --------------------------------------------------------
# One rule whatever the link's name: the file it names is written, as an
# editor does, and the link stays.
gbk=$(printf '\xb9\xa4\xd7\xca')
for link in "named in UTF-8:工资.gbd:real.gbd" "named in GBK:$gbk.gbd:real.gbd" \
    "leading nowhere yet:dangling.gbd:made.gbd"; do
    IFS=: read -r what name target <<<"$link"
    begin_row "salary-record encode -o a link $what"
    folder=$(mktemp -d "$scratch/link.XXXXXX")
    [ "$target" = made.gbd ] || echo "the old file" >"$folder/$target"
    ln -s "$target" "$folder/$name"
    "$record" encode "$scratch/october.txt" -o "$folder/$name" 2>"$scratch/err"
    status=$?
    if [ $status -ne 0 ]; then
        fail_row "exit status $status, not 0: $(cat "$scratch/err")"
    elif [ ! -L "$folder/$name" ]; then
        fail_row "the link was replaced by a file"
    elif ! cmp -s "$scratch/october.gbd" "$folder/$target"; then
        fail_row "the file the link names does not hold the month"
    else
        pass_row
    fi
done

# --- standard output on /dev/full ----------------------------------------
for command in "decode $scratch/october.gbd" "encode $scratch/october.txt" \
    "pay $scratch/october.gbd" "summary $scratch/data" "calendar 2024"; do
    begin_row "salary-record ${command%% *} > /dev/full"
    if [ ! -w /dev/full ]; then
        skip_row "no writable /dev/full"
        continue
    fi
    # shellcheck disable=SC2086 # the command's words
    "$record" $command >/dev/full 2>"$scratch/err"
    status=$?
    if [ $status -ne 1 ]; then
        fail_row "exit status $status, not 1"
    elif ! grep -q "cannot write to standard output: No space left on device" "$scratch/err"; then
        fail_row "the reason is not said: $(cat "$scratch/err")"
    else
        pass_row
    fi
done

# --- start-ups and reads of files that are no record file ----------------
# start_row NAME TARGET: a start whose config.txt names TARGET comes up in
# time, reopens nothing and names TARGET in the status bar.
start_row() {
    begin_row "$1"
    local folder out
    folder=$(mktemp -d "$scratch/start.XXXXXX")
    out=$(SALARY_FAULT_DIR="$folder" SALARY_FAULT_START="$2" timeout 60 "$suite" \
        startWithConfigNaming 2>&1)
    local status=$?
    if [ $status -eq 124 ]; then
        fail_row "the window did not come up within 60 s"
    elif [ $status -ne 0 ] || grep -q '^SKIP' <<<"$out"; then
        fail_row "tst_faults startWithConfigNaming (status $status):"$'\n'"$out"
    else
        pass_row
    fi
}

mkfifo "$scratch/fifo.gbd"
truncate -s 3G "$scratch/huge.gbd"
start_row "config.txt naming a FIFO" "$scratch/fifo.gbd"
start_row "config.txt naming /dev/zero" /dev/zero
start_row "config.txt naming a sparse 3 GiB file" "$scratch/huge.gbd"

# salary-record refuses the huge file by its size, without reading it: its
# memory is held to 1 GiB, which reading the file whole would pass.
# AddressSanitizer reserves terabytes of address space for its shadow memory,
# so the sanitized build (SALARY_SANITIZED) runs these rows without the cap.
cap_memory() {
    [ -n "${SALARY_SANITIZED:-}" ] || ulimit -v 1048576
}
begin_row "salary-record decode of a sparse 3 GiB file"
(
    cap_memory
    timeout 30 "$record" decode "$scratch/huge.gbd"
) >/dev/null 2>"$scratch/err"
status=$?
if [ $status -ne 1 ]; then
    fail_row "exit status $status, not 1: $(head -c 300 "$scratch/err")"
elif ! grep -q "huge.gbd" "$scratch/err"; then
    fail_row "the file is not named: $(cat "$scratch/err")"
else
    pass_row
fi

begin_row "salary-record summary of a folder with a sparse 3 GiB file"
mkdir -p "$scratch/hugefolder"
cp "$scratch/october.gbd" "$scratch/hugefolder/2024-10.gbd"
ln "$scratch/huge.gbd" "$scratch/hugefolder/huge.gbd"
(
    cap_memory
    timeout 30 "$record" summary --year 2024 "$scratch/hugefolder"
) >"$scratch/out" 2>"$scratch/err"
status=$?
if [ $status -ne 1 ]; then
    fail_row "exit status $status, not 1: $(head -c 300 "$scratch/err")"
elif ! grep -q "huge.gbd" "$scratch/err" || ! grep -q "2024-10.gbd" "$scratch/out"; then
    fail_row "the huge file is not named, or October is not listed"
else
    pass_row
fi

# Files named in GBK, as copied from Windows, are listed and counted; so is
# one whose undecoded byte is followed by a byte order mark, which the
# toolkit's decoder would drop between the listing and the read.
for name in "gbk:\xb9\xa4\xd7\xca" "a byte order mark after a GBK byte:\xb9\xef\xbb\xbf"; do
    begin_row "salary-record summary of a file named with ${name%%:*}"
    folder=$(mktemp -d "$scratch/names.XXXXXX")
    cp "$scratch/october.gbd" "$folder/$(printf "${name#*:}").gbd"
    "$record" summary --year 2024 "$folder" >"$scratch/out" 2>"$scratch/err"
    status=$?
    if [ $status -ne 0 ]; then
        fail_row "exit status $status, not 0: $(cat "$scratch/err")"
    elif ! grep -q "^2024-10 " "$scratch/out"; then
        fail_row "October is not in the summary:"$'\n'"$(cat "$scratch/out")"
    else
        pass_row
    fi
done

# A folder and a file whose names look like markup and Qt's placeholders.
begin_row "a folder named %2 <b> &amp; [*]"
folder=$(mktemp -d "$scratch/names.XXXXXX")
out=$(SALARY_FAULT_DIR="$folder" SALARY_FAULT_NAME='我的 "工资" %2 <b>粗 &amp; [*]' \
    timeout 60 "$suite" namesShowAsTheyAre 2>&1)
status=$?
case_result "namesShowAsTheyAre" $status "$out"

echo "faults: $passed passed, $failed failed, $skipped skipped"
[ $failed -eq 0 ]
