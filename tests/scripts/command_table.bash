# SPDX-License-Identifier: GPL-3.0-or-later
# The command-line tests' table of cases, sourced after setting $work (with
# expected/ in it) and defining fresh PROGRAM (goes into a directory of the
# files a case of PROGRAM starts from) and run_program PROGRAM ARGS... (runs
# it with stdout in $work/out and stderr in $work/err). Needs fail.

# Each file with its checksum, so a case sees what it wrote or changed.
fingerprint() { find . -type f -printf '%P\n' | sort | while read -r f; do echo "$f $(md5sum <"$f")"; done; }

# case PROGRAM STATUS STDOUT STDERR WRITTEN -- ARGS...
# STDOUT and STDERR are the exact texts, or @FILE for the bytes of a file in
# expected/. WRITTEN lists, separated by "|", each file written or changed
# as NAME=FILE (its bytes are expected/FILE), nothing else.
cases=0
case_() {
    local program=$1 want_status=$2 want_out=$3 want_err=$4 written=$5
    shift 6
    local what="$program $(printf "'%s' " "$@")"
    fresh "$program"
    local before after
    before=$(fingerprint)
    run_program "$program" "$@"
    local status=$?
    cases=$((cases + 1))
    [ "$status" = "$want_status" ] || fail "$what: status $status, expected $want_status: $(cat "$work/err")"
    for stream in out err; do
        local want=$want_out
        [ "$stream" = err ] && want=$want_err
        if [[ "$want" == @* ]]; then
            cmp -s "$work/$stream" "$work/expected/${want#@}" || fail "$what: std$stream differs from ${want#@}: $(head -c 300 "$work/$stream" | od -c | head -5)"
        else
            [ "$(cat "$work/$stream")" == "$want" ] && { [ -n "$want" ] || [ ! -s "$work/$stream" ]; } ||
                fail "$what: std$stream is '$(cat "$work/$stream")', expected '$want'"
        fi
    done
    after=$(fingerprint)
    local changed names=()
    changed=$(comm -13 <(echo "$before") <(echo "$after") | sed 's/ [0-9a-f]* *-$//' | sort)
    if [ -n "$written" ]; then
        local entry
        IFS='|' read -ra entries <<<"$written"
        for entry in "${entries[@]}"; do
            names+=("${entry%%=*}")
            cmp -s "${entry%%=*}" "$work/expected/${entry#*=}" || fail "$what: ${entry%%=*} is not ${entry#*=}: $(od -An -tx1 "${entry%%=*}" 2>&1 | head -3)"
        done
    fi
    [ "$changed" == "$(printf '%s\n' "${names[@]}" | sed '/^$/d' | sort)" ] ||
        fail "$what: wrote or changed {$(echo $changed)}, expected {${names[*]}}"
    [ -z "$(comm -23 <(echo "$before" | cut -d' ' -f1) <(echo "$after" | cut -d' ' -f1))" ] || fail "$what: removed a file"
}

