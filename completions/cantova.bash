# SPDX-License-Identifier: GPL-3.0-or-later
# bash completion for the Cantova programs: their options, and file names of
# the kind each one reads (scores for the editor and the ctv2* converters,
# MIDI files for mid2ctv, MusicXML for xml2ctv). One file serves all six
# names.

_cantova_complete() {
    local cur prev
    cur=${COMP_WORDS[COMP_CWORD]}
    prev=${COMP_WORDS[COMP_CWORD - 1]}
    local program=${COMP_WORDS[0]##*/}
    local options pattern
    case $program in
        cantova)
            options="-h --help --version --no-mouse"
            pattern='@(ctv|CTV|Ctv)' ;;
        ctv2mid)
            options="-o --output --time --key -h --help --version"
            pattern='@(ctv|CTV|Ctv)' ;;
        ctv2xml)
            options="-o --output --time --key --pickup -h --help --version"
            pattern='@(ctv|CTV|Ctv)' ;;
        ctv2wav)
            options="-o --output --format -h --help --version"
            pattern='@(ctv|CTV|Ctv)' ;;
        mid2ctv)
            options="-o --output -f --force --track --channel -h --help --version"
            pattern='@(mid|MID|midi|MIDI|Mid|Midi)' ;;
        xml2ctv)
            options="-o --output -f --force --part --voice -h --help --version"
            pattern='@(musicxml|MUSICXML|xml|XML|mxl|MXL)' ;;
        *) return ;;
    esac
    case $prev in
        -o | --output)
            mapfile -t COMPREPLY < <(compgen -f -- "$cur")
            return ;;
        --format)
            [[ $program == ctv2wav ]] && mapfile -t COMPREPLY < <(compgen -W "wav flac" -- "$cur")
            return ;;
        --time | --key | --pickup | --track | --channel | --part | --voice)
            return ;;
    esac
    if [[ $cur == -* ]]; then
        mapfile -t COMPREPLY < <(compgen -W "$options" -- "$cur")
        return
    fi
    local IFS=$'\n'
    shopt -s extglob
    mapfile -t COMPREPLY < <(compgen -d -- "$cur"; compgen -f -X "!*.$pattern" -- "$cur")
    compopt -o filenames 2>/dev/null
}
complete -F _cantova_complete cantova ctv2mid ctv2xml ctv2wav mid2ctv xml2ctv
