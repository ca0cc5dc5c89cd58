#!/usr/bin/env bash
# data_translations.sh BUILD_DIR: fails when a text a user sees in the launcher
# entry, the metainfo or the manual page lacks a translation in a language
# of po/LINGUAS. Each catalogue is merged, as a copy, with a template of the
# sources as they are (the build's po/tapbars.pot; po4a's for the manual
# page), then counted: an untranslated or fuzzy entry is missing. Also fails
# on a catalogue that po/LINGUAS does not name, a format error, and a
# translation that the built file cannot take (see shape below), on a
# metainfo summary too long for a software centre, and on a placeholder
# left in a built file.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
work=$build/translations
rm -rf "$work"
mkdir -p "$work/data" "$work/merged"

mapfile -t langs < <(grep -v '^#' "$root/po/LINGUAS" | tr -s ' \t' '\n' | sed '/^$/d')
[ ${#langs[@]} -gt 0 ] || {
    echo "po/LINGUAS names no language"
    exit 1
}
status=0
fail() {
    echo "$*"
    status=1
}

for po in "$root"/po/*.po "$root"/po/man/*.po; do
    lang=$(basename "$po" .po)
    printf '%s\n' "${langs[@]}" | grep -qx "$lang" || fail "${po#"$root"/}: not in po/LINGUAS"
done

# po4a merges the manual page's catalogues where its configuration says, so
# it runs on copies: po/ and the page's source in a tree of their own.
cp -r "$root/po" "$work/po"
cp "$root/data/tapbars.1.in" "$work/data/"
(cd "$work" && po4a --no-translations --force --variable "langs=${langs[*]}" \
    --variable "pot=$work/tapbars.1.pot" --variable "out=$work/out" po/man/po4a.cfg) \
    >"$work/po4a.log" 2>&1 || {
    cat "$work/po4a.log"
    exit 1
}

# check NAME MERGED_PO: every entry translated, none fuzzy, formats sound.
check() {
    local name=$1 po=$2 stats
    stats=$(LC_ALL=C msgfmt --check --statistics -o /dev/null "$po" 2>&1) || {
        fail "$name: $stats"
        return
    }
    if grep -qE 'fuzzy|untranslated' <<<"$stats"; then
        fail "$name: ${stats%.}; these lack a translation:"
        { msgattrib --no-obsolete --untranslated "$po" && msgattrib --no-obsolete --only-fuzzy "$po"; } |
            msgcat --no-wrap - | grep '^msgid "[^"]' | sed 's/^/    /'
    else
        echo "$name: $stats"
    fi
}

# shape NAME PO: what the files built from a translation need of it. A
# launcher entry's list (Keywords) ends with ";" as its English does, and
# each @NAME@ placeholder, which configure_file fills in after po4a, comes
# through unchanged.
shape() {
    msgcat --no-wrap "$2" | awk -v name="$1" '
        /^msgid "/ { id = $0; next }
        /^msgstr "/ && $0 != "msgstr \"\"" {
            if ((id ~ /;"$/) != ($0 ~ /;"$/)) { print name ": " $0 " ends unlike " id; bad = 1 }
            s = id
            while (match(s, /@[A-Z_]+@/)) {
                token = substr(s, RSTART, RLENGTH)
                if (index($0, token) == 0) { print name ": " token " dropped in " $0; bad = 1 }
                s = substr(s, RSTART + RLENGTH)
            }
        }
        END { exit bad }' || status=1
}

for lang in "${langs[@]}"; do
    if [ -f "$root/po/$lang.po" ]; then
        msgmerge --quiet -o "$work/merged/$lang.po" "$root/po/$lang.po" "$build/po/tapbars.pot"
        check "po/$lang.po" "$work/merged/$lang.po"
        shape "po/$lang.po" "$work/merged/$lang.po"
    else
        fail "po/$lang.po: missing"
    fi
    if [ -f "$root/po/man/$lang.po" ]; then
        check "po/man/$lang.po" "$work/po/man/$lang.po"
        shape "po/man/$lang.po" "$work/po/man/$lang.po"
    else
        fail "po/man/$lang.po: missing"
    fi
done

# Software centres cut a metainfo summary longer than 35 characters.
perl -CSD -ne 'while (/<summary(?: xml:lang="([^"]+)")?>([^<]*)<\/summary>/g) {
        next if length($2) <= 35;
        printf "metainfo summary (%s) has %d characters, more than 35: %s\n",
            $1 // "en", length($2), $2;
        $bad = 1 }
    END { exit $bad }' "$build/data/org.tapbars.tapbars.metainfo.xml" || status=1

# The built files have every placeholder filled in: version, date, release
# notes, the address for reports.
for file in "$build/data/org.tapbars.tapbars.metainfo.xml" "$build/data/tapbars.1" \
    "$build"/data/man/*/tapbars.1; do
    ! grep -n '@TAPBARS_[A-Z_]*@' "$file" || fail "${file#"$build"/}: a placeholder left"
done
exit $status
