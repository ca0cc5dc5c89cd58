#!/bin/bash
# packages.sh: debian/tests/control asks, for each of its tests, for exactly
# the packages that script/lib.sh lists for it (test_packages). Debian's
# format needs its own copy of the lists; this keeps it equal to the one
# list, and fails on a test that script/lib.sh has no list for.
set -eu
source "$(dirname "$0")/../script/lib.sh"
control=$TAPBARS_ROOT/debian/tests/control
# Each stanza as one line: its tests, a tab, its Depends (continuation
# lines included).
stanzas=$(awk '
    function flush() { if (tests != "") print tests "\t" deps; tests = deps = ""; field = "" }
    /^$/ { flush(); next }
    /^#/ { next }
    /^[A-Za-z-]+:/ { field = $1; sub(/^[A-Za-z-]+:[ \t]*/, "") }
    field == "Tests:" { tests = tests " " $0 }
    field == "Depends:" { deps = deps " " $0 }
    END { flush() }
' "$control")
[ -n "$stanzas" ] || { echo "no tests in $control"; exit 1; }
status=0
while IFS=$'\t' read -r tests deps; do
    have=$(tr ',' '\n' <<<"$deps" | tr -d ' ' | sed '/^$/d' | sort -u)
    for test in $tests; do
        if ! want=$(test_packages "$test"); then
            echo "$test: debian/tests/control's test has no list in script/lib.sh (test_packages)"
            status=1
            continue
        fi
        want=$(tr ' ' '\n' <<<"$want" | sed '/^$/d' | sort -u)
        if [ "$have" != "$want" ]; then
            echo "$test: debian/tests/control and script/lib.sh differ (< control, > lib.sh):"
            diff <(echo "$have") <(echo "$want") || true
            status=1
        fi
    done
done <<<"$stanzas"
[ $status -ne 0 ] || echo "debian/tests/control: $(wc -l <<<"$stanzas") stanzas, as script/lib.sh lists them"
exit $status
