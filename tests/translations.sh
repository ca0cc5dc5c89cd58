#!/bin/bash
# translations.sh LUPDATE WORK TS... -- SOURCE...: every text that the sources
# mark for translation is translated in every .ts file. lupdate runs on a
# copy in WORK, so a text added to the sources and not yet to a .ts file
# shows as unfinished there; the texts that stay English in every language
# ("start", "stop", "Form1", "Thread creation error: %s") are not marked,
# so they are not asked for.
set -euo pipefail
lupdate=$1 work=$2
shift 2
ts=()
while [ "$1" != -- ]; do
    ts+=("$1")
    shift
done
shift
rm -rf "$work"
mkdir -p "$work"
copies=()
for file in "${ts[@]}"; do
    [ -s "$file" ] || { echo "$file: missing" >&2; exit 1; }
    cp "$file" "$work/"
    copies+=("$work/$(basename "$file")")
done
"$lupdate" -silent -locations none -no-obsolete "$@" -ts "${copies[@]}"
status=0
for copy in "${copies[@]}"; do
    name=$(basename "$copy")
    # Untranslated: new or emptied texts are "unfinished"; an empty
    # translation or plural form would show the English text.
    if grep -nE 'type="unfinished"|<translation></translation>|<numerusform></numerusform>' \
        "$copy" >"$work/$name.untranslated"; then
        echo "$name: texts without a finished translation (lines of $copy):" >&2
        grep -B2 -nE 'type="unfinished"|<translation></translation>|<numerusform></numerusform>' \
            "$copy" | grep -E '<source>' >&2 || cat "$work/$name.untranslated" >&2
        status=1
    fi
done
[ "$status" = 0 ] && echo "${#copies[@]} translation files complete"
exit "$status"
