#!/bin/bash
# readme_links.sh ROOT: every file that README.md links exists in the source
# tree and is shipped at the same place beside the installed README
# (debian/docs, and debian/tapbars.install into /usr/share/doc/tapbars), so
# that no link breaks under /usr/share/doc/tapbars.
set -euo pipefail
root=$1
doc=usr/share/doc/tapbars
cd "$root"
# Where each shipped file lands, relative to the installed README.
shipped=$(
    sed -e 's/#.*//' -e '/^[[:space:]]*$/d' debian/docs | xargs -n 1 basename
    [ ! -f debian/tapbars.install ] ||
        sed -e 's/#.*//' -e '/^[[:space:]]*$/d' debian/tapbars.install |
        while read -r src dest; do
            dest=${dest%/}
            case $dest in
            "$doc") echo "${src##*/}" ;;
            "$doc"/*) echo "${dest#"$doc"/}/${src##*/}" ;;
            esac
        done
)
links=$(grep -o '\](\([^)]*\))' README.md | sed 's/^](\(.*\))$/\1/; s/[[:space:]].*//' |
    grep -v -e '^#' -e '^[a-z]*://' | sed 's/#.*//' | sort -u)
[ -n "$links" ] || { echo "README.md links no file (not even its screenshot)" >&2; exit 1; }
status=0
while read -r link; do
    [ -f "$link" ] || { echo "README.md links $link, which is not in the source tree" >&2; status=1; }
    grep -qxF "$link" <<<"$shipped" ||
        { echo "README.md links $link, which the package does not ship beside it" >&2; status=1; }
done <<<"$links"
exit "$status"
