#!/usr/bin/env bash
# desktop.sh CHECK BUILD_DIR: one desktop integration check of a built tree
# (ctest label "desktop"); no installed package needed, and nothing of the
# user's session touched. Its logs stay in BUILD_DIR/desktop/CHECK.
#   files    the tree that `cmake --install` lays out: the launcher entry
#            and the AppStream metainfo validate, translations and all, and
#            each names the other; each language has its manual page
#   x11      the build's tapbars under Xvfb, in German (LANG=de_DE.UTF-8),
#            maps its window where the window says, with the X11 class its
#            launcher entry names, and shows assistive technology (AT-SPI)
#            its buttons and its bars named in German: "start" pressed over
#            AT-SPI, the bars' values and change events follow the capture
#   wayland  under a headless Weston, the accessibility tests pass as a
#            Wayland client, and tapbars maps its window with the desktop id
#            as its app id
# The window checks themselves are tests/windows.sh, which the package's
# debian/tests/windows runs on the installed binary.
set -Eeuo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/windows.sh"

check=$1
dir=$(cd "$2" && pwd)
work=$dir/desktop/$check
rm -rf "$work"
mkdir -p "$work"
mkdir -m 0700 "$work/xdg"
export XDG_RUNTIME_DIR=$work/xdg
trap 'echo "desktop $check: failed at line $LINENO (logs in $work)" >&2' ERR
app=
cleanup() {
    [ -z "$app" ] || proc_stop "$app"
    display_stop
}
trap cleanup EXIT

# The capture the program reads: a file of known samples through ALSA's file
# plugin, so no sound card is needed. Sample k holds 3k + 1; the taps read the
# low bytes at offsets 10, 200, 400, ..., 1400 and 1500.
perl -e 'print pack("s<*", map { 3 * $_ + 1 } 0 .. 65535)' >"$work/capture.raw"
write_file_pcm_config "$work/asound.conf" "$work/capture.raw"
export ALSA_CONFIG_PATH=$work/asound.conf
# No sound server answers tapbars here, so it captures through ALSA's
# "default": the file PCM above.
export PULSE_SERVER=unix:$work/no-server
expected=$(perl -e 'print join(",", map { (3 * ($_ / 2) + 1) & 255 }
    10, 200, 400, 600, 800, 1000, 1200, 1400, 1500)')

# appstream_strict VERB ARG...: an appstreamcli validation in strict mode that
# passes, or whose only issue is one that AppStream 1.0 (Debian 13) raises
# and 0.16 (Debian 12) does not know: a missing <developer> element, which
# 0.16 rejects as an unknown tag.
appstream_strict() {
    local out
    out=$(appstreamcli "$1" --no-net --strict "${@:2}" 2>&1) && return 0
    echo "$out"
    grep -qE '^ *[EWI]: ' <<<"$out" &&
        ! grep -E '^ *[EWI]: ' <<<"$out" | grep -vE ': developer-info-missing$'
}

check_files() {
    local root=$work/root lang
    DESTDIR=$root cmake --install "$dir" --prefix /usr >/dev/null
    local entry=$root/usr/share/applications/org.tapbars.tapbars.desktop
    local metainfo=$root/usr/share/metainfo/org.tapbars.tapbars.metainfo.xml
    desktop-file-validate "$entry"
    # validate-tree also ties the metainfo to the launcher entry it names.
    appstream_strict validate --explain "$metainfo"
    appstream_strict validate-tree "$root"
    # Validated with their translations in: each language of po/LINGUAS is
    # there, in the entry, the metainfo and as a manual page.
    for lang in $(grep -v '^#' "$TAPBARS_ROOT/po/LINGUAS"); do
        grep -q "^GenericName\[$lang\]=" "$entry"
        grep -q "^Comment\[$lang\]=" "$entry"
        grep -q "^Keywords\[$lang\]=.*;$" "$entry"
        grep -q "<summary xml:lang=\"$lang\">" "$metainfo"
        [ "$(grep -c "<p xml:lang=\"$lang\">" "$metainfo")" -eq "$(grep -c '<p>' "$metainfo")" ]
        [ -f "$root/usr/share/man/$lang/man1/tapbars.1" ]
    done
}

check_x11() {
    display_start x11 "$work"
    # Qt talks AT-SPI only when asked; a screen reader's session asks. The
    # translations need no generated locale: Qt reads the language from LANG.
    LANG=de_DE.UTF-8 LANGUAGE= LC_ALL= LC_MESSAGES= QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
        window_x11 "$dir/tapbars" "$work/tapbars.log"
    /usr/bin/python3 "$TAPBARS_ROOT/tests/atspi_check.py" --bar-name "Byte an Position {}" "$expected"
    sleep 0.5
    proc_running "$app" # still there after start and stop
}

check_wayland() {
    display_start wayland "$work"
    # Window exposed, "start" and "stop" pressed through the accessibility
    # interface, the captured bytes read back; one process a case, as ctest
    # runs them.
    local cases case
    cases=$("$dir/tests/test_accessibility" --gtest_list_tests |
        awk '/^[^ ]/ { suite = $1 } /^  / { print suite $1 }')
    [ -n "$cases" ]
    for case in $cases; do
        # In English, as ctest runs the widget tests.
        LANG=C.UTF-8 LANGUAGE= LC_ALL= LC_MESSAGES= QT_QPA_PLATFORM=wayland \
            "$dir/tests/test_accessibility" --gtest_filter="$case"
    done

    window_wayland "$dir/tapbars" "$work/tapbars-wayland.log"
}

case $check in
files | x11 | wayland) "check_$check" ;;
*)
    echo "usage: $0 files|x11|wayland BUILD_DIR" >&2
    exit 2
    ;;
esac
