#!/bin/bash
# doc_test_names.sh DOC CTEST BUILD_DIR: every test that DOC names by its
# ctest name (`test_….Suite.Case`, or `…/*` for all parameters) exists in
# the build, so a renamed or removed test cannot leave the document behind.
# A server test counts under its name without the server (`pipewire:`), and
# a case its program has counts where the build leaves it out on purpose (a
# PipeWire-only case in a build on PulseAudio alone, say).
set -eu
doc=$1 ctest=$2 build=$3
names=$("$ctest" --test-dir "$build" -N | sed -n 's/^ *Test *#[0-9]*: \([^ ]*\).*/\1/p' |
    sed -E 's/^(pipewire|pulseaudio)://')
[ -n "$names" ] || { echo "no tests listed in $build" >&2; exit 1; }
# program_cases PROGRAM: its cases as ctest names them (PROGRAM.Suite.Case).
program_cases() {
    [ -x "$build/tests/$1" ] || return 0
    "$build/tests/$1" --gtest_list_tests 2>/dev/null |
        awk -v p="$1" '/^[^ ]/ { suite = $1; next } { print p "." suite $1 }'
}
cited=$(grep -o '`test_[A-Za-z0-9_]*\.[^`]*`' "$doc" | tr -d '`' | sort -u)
[ -n "$cited" ] || { echo "$doc names no test" >&2; exit 1; }
missing=0
while read -r name; do
    if [[ $name == */\* ]]; then
        [[ $'\n'$names == *$'\n'"${name%\*}"* ]] && continue
    else
        [[ $'\n'$names$'\n' == *$'\n'"$name"$'\n'* ]] && continue
    fi
    cases=$'\n'$(program_cases "${name%%.*}")$'\n'
    if [[ $name == */\* ]]; then
        [[ $cases == *$'\n'"${name%\*}"* ]] && continue
    else
        [[ $cases == *$'\n'"$name"$'\n'* ]] && continue
    fi
    echo "$doc names $name, which this build does not have" >&2
    missing=1
done <<<"$cited"
exit "$missing"
