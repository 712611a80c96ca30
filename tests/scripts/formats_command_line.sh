#!/bin/bash
# ctv2xml and mid2ctv as users run them: exit statuses, messages on stderr
# naming the file, and outputs that are complete or absent. Permission cases
# run as an unprivileged user (nobody), since root may write anywhere.
# usage: formats_command_line.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
source=$2
source "$(dirname "${BASH_SOURCE[0]}")/convert_common.bash"
ctv2xml=$build/app/ctv2xml
mid2ctv=$build/app/mid2ctv
for program in "$ctv2xml" "$mid2ctv" "$ctv2mid"; do
    [ -x "$program" ] || fail "no $program"
done
command -v setpriv >/dev/null || fail "missing setpriv (Debian package util-linux)"

work=$(mktemp -d /tmp/formats_XXXXXX)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
cd "$work"
as_nobody() { setpriv --reuid=65534 --regid=65534 --clear-groups "$@"; }

# expect STATUS COMMAND...: runs it, keeping stdout and stderr in out and err.
expect() {
    local want=$1 status=0
    shift
    "$@" >out 2>err || status=$?
    [ "$status" == "$want" ] || fail "$* exited $status, not $want: $(cat err)"
}

cp "$source/examples/FRAMARTI.CTV" "$source/examples/GREENSLV.CTV" .
"$ctv2mid" FRAMARTI

# Help, version, usage errors.
for program in "$ctv2xml" "$mid2ctv"; do
    name=$(basename "$program")
    expect 0 "$program" --help
    grep -q "^usage: $name " out || fail "$name --help prints no usage"
    [ ! -s err ] || fail "$name --help writes to stderr"
    expect 0 "$program" --version
    grep -q "^$name (Cantova) 1.0$" out || fail "$name --version: $(cat out)"
    expect 2 "$program"
    grep -q "^usage: $name " err || fail "$name without a file gives no usage on stderr"
    [ ! -s out ] || fail "$name's usage error writes to stdout"
    expect 2 "$program" --no-such-option FRAMARTI.CTV
done

# Several files, one missing: the others are written, status 1.
expect 1 "$ctv2xml" FRAMARTI.CTV MISSING.CTV GREENSLV.CTV
[ "$(cat err)" == "ctv2xml: MISSING.CTV: File not found" ] || fail "ctv2xml: $(cat err)"
[ -s FRAMARTI.musicxml ] && [ -s GREENSLV.musicxml ] || fail "ctv2xml wrote not both files"
expect 0 "$mid2ctv" FRAMARTI.MID -o COPY.CTV
[ "$(stat -c %s COPY.CTV)" == "$(stat -c %s FRAMARTI.CTV)" ] || fail "COPY.CTV is not as long as FRAMARTI.CTV"

# A read-only output is refused even for root, and stays as it was.
echo old >KEEP.CTV
chmod 444 KEEP.CTV
expect 1 "$mid2ctv" -o KEEP.CTV FRAMARTI.MID
[ "$(cat err)" == "mid2ctv: KEEP.CTV: Permission denied" ] || fail "mid2ctv on a read-only file: $(cat err)"
[ "$(cat KEEP.CTV)" == old ] || fail "a read-only score was changed"

# As nobody: a directory it cannot write, and a score it cannot read.
mkdir locked
cp FRAMARTI.CTV FRAMARTI.MID locked/
chmod 755 locked
chmod 644 locked/*
expect 1 as_nobody "$ctv2xml" locked/FRAMARTI.CTV
[ "$(cat err)" == "ctv2xml: locked/FRAMARTI.musicxml: Permission denied" ] || fail "ctv2xml as nobody: $(cat err)"
expect 1 as_nobody "$mid2ctv" -o locked/NEW.CTV locked/FRAMARTI.MID
[ "$(cat err)" == "mid2ctv: locked/NEW.CTV: Permission denied" ] || fail "mid2ctv as nobody: $(cat err)"
[ "$(ls -A locked | tr '\n' ' ')" == "FRAMARTI.CTV FRAMARTI.MID " ] || fail "something was left in locked/: $(ls -A locked)"
chmod 600 locked/FRAMARTI.CTV
mkdir open && chmod 777 open
expect 1 as_nobody "$ctv2xml" -o open/x.musicxml locked/FRAMARTI.CTV
[ "$(cat err)" == "ctv2xml: locked/FRAMARTI.CTV: Permission denied" ] || fail "an unreadable score: $(cat err)"
[ -z "$(ls -A open)" ] || fail "an unreadable score left a file: $(ls -A open)"
# Where nobody may write, the output belongs to nobody and is complete.
expect 0 as_nobody "$mid2ctv" -o open/mine.ctv locked/FRAMARTI.MID
[ "$(stat -c %U open/mine.ctv)" == nobody ] || fail "open/mine.ctv is not nobody's"
cmp -s open/mine.ctv COPY.CTV || fail "nobody's open/mine.ctv differs from COPY.CTV"
[ "$(ls -A open)" == mine.ctv ] || fail "a temporary file was left in open/: $(ls -A open)"
echo "ctv2xml and mid2ctv: statuses, messages and files as documented"
