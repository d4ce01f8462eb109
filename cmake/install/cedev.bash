# bash completion for cedev. The commands and their options come from cedev's own help texts,
# so a new command or option completes without a change here.

_cedev_commands() {
    "$1" --help 2>/dev/null | sed -n '/^commands:$/,/^$/s/^  \([a-z][a-z ]*[a-z]\)  .*/\1/p'
}

_cedev() {
    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]}
    local program=${COMP_WORDS[0]} i words=() device=()
    # The words typed so far after the program, without cedev's own options.
    for ((i = 1; i < COMP_CWORD; ++i)); do
        case ${COMP_WORDS[i]} in
            --device) device=(--device "${COMP_WORDS[i + 1]}"); ((++i)) ;;
            --device=*) device=("${COMP_WORDS[i]}") ;;
            -*) ;;
            *) words+=("${COMP_WORDS[i]}") ;;
        esac
    done
    case $prev in
        --device | --script)
            COMPREPLY=($(compgen -d -- "$cur"))
            return
            ;;
    esac
    local commands
    commands=$'\n'$(_cedev_commands "$program")$'\n'
    # The first word of commands of two (reg get, sync add) completes to their second words.
    local group=
    [[ ${#words[@]} -eq 1 && $commands == *$'\n'"${words[0]} "* ]] && group=${words[0]}
    if [[ ${#words[@]} -eq 0 || ( -n $group && $cur != -* ) ]]; then
        if [[ $cur == -* ]]; then
            COMPREPLY=($(compgen -W "--device --help --version" -- "$cur"))
        elif [[ -n $group ]]; then
            COMPREPLY=($(compgen -W "$(sed -n "s/^$group //p" <<<"$commands")" -- "$cur"))
        else
            COMPREPLY=($(compgen -W "$(sed 's/ .*//' <<<"$commands" | sort -u)" -- "$cur"))
        fi
        return
    fi
    local command=${words[0]}
    [[ ${#words[@]} -gt 1 && $commands == *$'\n'"${words[0]} ${words[1]}"$'\n'* ]] && command="${words[0]} ${words[1]}"
    if [[ $cur == -* ]]; then
        # shellcheck disable=SC2086
        COMPREPLY=($(compgen -W "$("$program" $command --help 2>/dev/null |
            sed -n 's/^  \(-h, \)\{0,1\} *\(--[a-z-]*\).*/\2/p')" -- "$cur"))
        return
    fi
    case $command in
        import | export) COMPREPLY=($(compgen -f -- "$cur")) ;;
        "sync add") COMPREPLY=($(compgen -d -- "$cur")) ;; # a vdir
    esac
}

complete -o filenames -o bashdefault -F _cedev cedev
