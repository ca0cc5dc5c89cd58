#!/bin/bash
# rig_packages.sh: debian/tests/control asks for what script/lib.sh's lists
# say each capture test needs: tapbars, the rig's process helpers
# (TEST_PACKAGES), the server's packages, and an X session with AT-SPI
# (X11_ATSPI_PACKAGES). The lists are typed twice; this keeps them equal.
set -eu
source "$(dirname "$0")/../script/lib.sh"
control=$TAPBARS_ROOT/debian/tests/control
status=0
for server in pipewire pulseaudio; do
    # The stanza's Depends, continuation lines included, one name a line.
    have=$(awk -v t="capture-$server" '
        /^Tests:/ { on = ($2 == t) }
        on && /^Depends:/ { dep = 1; sub(/^Depends:/, "") }
        on && dep && /^[A-Z][A-Za-z-]*:/ && !/^Depends:/ { dep = 0 }
        on && dep { print }
    ' "$control" | tr ',' '\n' | tr -d ' ' | sed '/^$/d' | sort -u)
    want=$(printf '%s\n' tapbars "${TEST_PACKAGES[@]}" $(server_packages "$server") \
        "${X11_ATSPI_PACKAGES[@]}" | sort -u)
    if [ "$have" != "$want" ]; then
        echo "capture-$server: debian/tests/control and script/lib.sh differ (< control, > lib.sh):"
        diff <(echo "$have") <(echo "$want") || true
        status=1
    fi
done
exit $status
