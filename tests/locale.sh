#!/bin/bash
# locale.sh LOCALE DIR: compiles LOCALE.UTF-8 into DIR, for tests run with
# LOCPATH=DIR: the C library's own words (its error texts, which ALSA passes
# on) then follow LANG=LOCALE.UTF-8 without a locale generated for the whole
# system. The locale sources come with the locales package, and the C
# library's translations with libc-l10n, which it depends on.
set -euo pipefail
locale=$1 dir=$2
source=/usr/share/i18n/locales/$locale
[ -f "$source" ] || { echo "$source missing: install the locales package" >&2; exit 1; }
out=$dir/$locale.UTF-8
[ -f "$out/LC_MESSAGES/SYS_LC_MESSAGES" ] && exit 0
mkdir -p "$dir"
# Exit status 1: warnings, the locale was still written.
localedef -i "$locale" -f UTF-8 "$out" || [ $? = 1 ]
[ -f "$out/LC_MESSAGES/SYS_LC_MESSAGES" ]
