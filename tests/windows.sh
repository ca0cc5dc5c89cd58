# The window checks, one copy for the build's binary (tests/desktop.sh) and
# the installed one (debian/tests/windows). Source after tests/lib.sh, on a
# screen that display_start started. Each starts PROGRAM (its pid in $app,
# left running for the caller), prints what it found, and returns non-zero
# with the reason on the first mismatch.

# window_x11 PROGRAM LOG: with no window manager, so no frame, "Form1" maps
# where it says, 192,107, at 298x621, with the X11 class that the launcher
# entry's StartupWMClass names.
window_x11() {
    QT_QPA_PLATFORM=xcb window_launch "$1" "$2" || {
        echo "x11: no window 'Form1' mapped within 30 s"
        return 1
    }
    local info want class
    info=$(xwininfo -id "$win")
    echo "$info"
    for want in 'Absolute upper-left X: *192$' 'Absolute upper-left Y: *107$' 'Width: *298$' \
        'Height: *621$' 'Map State: *IsViewable'; do
        grep -q "$want" <<<"$info" || {
            echo "x11: expected '$want'"
            return 1
        }
    done
    class=$(xprop -id "$win" WM_CLASS)
    grep -q '= "tapbars", "tapbars"$' <<<"$class" || {
        echo "x11: expected the class tapbars, got $class"
        return 1
    }
    echo "x11: Form1 at 192,107, 298x621, class tapbars"
}

# window_wayland PROGRAM LOG: "Form1" maps with the desktop id as its app
# id, 298x621 inside the frame Qt draws itself (the position is the
# compositor's). Read from the protocol trace in LOG.
window_wayland() {
    local log=$2 surface=
    QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=client proc_start "$log" "$1" || return 1
    app=$started
    # The window's surface, then the compositor putting that surface on its
    # output, which is what mapping it means. Debian 12's libwayland writes
    # objects as name@id; Debian 13's writes name#id, and may put the event
    # queue's name before them; sid's stamps the time as hh:mm:ss.us.
    wait_for 20 grep -q 'get_xdg_surface(new id xdg_surface[@#][0-9]*, wl_surface[@#]' "$log" &&
        surface=$(grep -o -m 1 'get_xdg_surface(new id xdg_surface[@#][0-9]*, wl_surface[@#][0-9]*' \
            "$log" | sed 's/.*wl_surface[@#]//')
    [ -n "$surface" ] || {
        echo "wayland: no xdg surface within 20 s"
        return 1
    }
    wait_for 20 grep -Eq "^\[[0-9.: ]*\] (\{[^}]*\} *)?wl_surface[@#]$surface\.enter\(" "$log" || {
        echo "wayland: the window's surface was not put on an output within 20 s"
        return 1
    }
    grep -E 'get_xdg_surface|set_title|set_app_id|set_window_geometry|\.enter\(' "$log"
    grep -q 'xdg_toplevel[@#][0-9]*\.set_title("Form1")' "$log" || {
        echo "wayland: not titled Form1"
        return 1
    }
    grep -q 'xdg_toplevel[@#][0-9]*\.set_app_id("org.tapbars.tapbars")' "$log" || {
        echo "wayland: not the app id org.tapbars.tapbars"
        return 1
    }
    # The window geometry includes the frame Qt draws itself: none with Qt
    # 6.4 and 6.8; with 6.11 its default decoration, borders of 3 px and a
    # title bar of 30.
    local geometry
    geometry=$(grep -o 'set_window_geometry(0, 0, [0-9]*, [0-9]*)' "$log" | tail -n 1) || true
    case $geometry in
    *"(0, 0, 298, 621)" | *"(0, 0, 304, 654)") ;;
    *)
        echo "wayland: window geometry ${geometry:-never set}, not 298x621 inside its frame"
        return 1
        ;;
    esac
    echo "wayland: Form1 mapped, 298x621 inside its frame ($geometry), app id org.tapbars.tapbars"
}
