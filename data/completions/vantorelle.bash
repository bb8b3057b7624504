# bash completion for vantorelle: its subcommands, the names of the stored
# sets and the IDs of the installed applications, each asked of the program
# itself, so that the completion says what this installation knows.

# The words of the program's answer, one per line, quoted for the command line.
_vantorelle_offer() {
    local cur=$1 word quoted
    while IFS= read -r word; do
        [[ -n $word ]] || continue
        quoted=$(printf '%q' "$word")
        [[ $quoted == "$cur"* ]] && COMPREPLY+=("$quoted")
    done
}

_vantorelle_sets() { _vantorelle_offer "$2" < <("$1" list 2>/dev/null | cut -f1); }
_vantorelle_apps() { _vantorelle_offer "$2" < <("$1" apps 2>/dev/null | cut -f2); }
_vantorelle_files() {
    compopt -o filenames 2>/dev/null
    mapfile -t COMPREPLY < <(compgen -f -- "$1")
}

_vantorelle() {
    local program=$1 cur=${COMP_WORDS[COMP_CWORD]}
    local i subcommand="" position=0
    COMPREPLY=()
    for ((i = 1; i < COMP_CWORD; i++)); do
        if [[ ${COMP_WORDS[i]} != -* ]]; then
            subcommand=${COMP_WORDS[i]}
            position=$((COMP_CWORD - i))
            break
        fi
    done

    if [[ -z $subcommand ]]; then
        if [[ $cur == -* ]]; then
            _vantorelle_offer "$cur" < <(printf '%s\n' --verbose --help --version)
        else
            _vantorelle_offer "$cur" < <("$program" --help 2>/dev/null |
                sed -n 's/^  vantorelle \([a-z][a-z]*\).*/\1/p')
        fi
        return
    fi

    case $subcommand in
    list) _vantorelle_offer "$cur" < <(printf '%s\n' --json) ;;
    apps) _vantorelle_offer "$cur" < <(printf '%s\n' --json --rescan) ;;
    create) ((position > 1)) && _vantorelle_apps "$program" "$cur" ;;
    import) _vantorelle_files "$cur" ;;
    add | remove | test)
        if ((position == 1)); then
            _vantorelle_sets "$program" "$cur"
        else
            _vantorelle_apps "$program" "$cur"
        fi
        ;;
    order)
        case $position in
        1) _vantorelle_sets "$program" "$cur" ;;
        2) _vantorelle_offer "$cur" < <(printf '%s\n' alphabetical mostRecent manual) ;;
        *) _vantorelle_apps "$program" "$cur" ;;
        esac
        ;;
    configure)
        if ((position == 1)); then
            _vantorelle_sets "$program" "$cur"
        elif ((position == 2)); then
            _vantorelle_apps "$program" "$cur"
        elif [[ $cur == -* ]]; then
            _vantorelle_offer "$cur" < <(printf '%s\n' --files --links)
        elif [[ " ${COMP_WORDS[*]:0:COMP_CWORD} " == *" --files "* ]]; then
            _vantorelle_files "$cur"
        fi
        ;;
    export)
        if ((position == 1)); then
            if [[ $cur == -* ]]; then
                _vantorelle_offer "$cur" < <(printf '%s\n' --all)
            else
                _vantorelle_sets "$program" "$cur"
            fi
        else
            _vantorelle_files "$cur"
        fi
        ;;
    *) ((position == 1)) && _vantorelle_sets "$program" "$cur" ;;
    esac
}

complete -F _vantorelle vantorelle
