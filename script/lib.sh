# Shared by the scripts: the packages each part needs, installing them, and
# the builds. Source it; it sets no options of its own. The tests' own shell
# helpers are tests/lib.sh; the benchmarks' setup is bench/lib.sh.

TAPBARS_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# Every package a script or a test needs, by what needs it: the one list. The
# build's own list is debian/control's Build-Depends (ensure_build_deps);
# these are the rest. Configure takes the tests' lists from here
# (test_packages), and debian/tests/control, which must state its own copy,
# is checked against them (the ctest package_lists). Each name is the same on
# Debian 12 and 13; where a library's package was renamed between them (the
# 64-bit time_t "t64" packages of Debian 13), the scripts ask for a package
# whose name did not change.
# script/run: a font for the buttons.
RUN_PACKAGES=(fonts-dejavu-core)
# The tests' process helpers (tests/lib.sh) use ps.
TEST_PACKAGES=(procps)
# The widget tests in other languages: Qt's own translations, and the
# locale sources (with the C library's translations) that tests/locale.sh
# compiles de_DE.UTF-8 from.
L10N_TEST_PACKAGES=(qt6-translations-l10n locales)
# The route through ALSA's pulse plugin that the capture tests and
# bench/bench take beside libpulse's.
ALSA_PLUGIN_PACKAGES=(libasound2-plugins)
# What each rig runs; pactl and pacat (pulseaudio-utils) talk to either.
PIPEWIRE_PACKAGES=(pipewire pipewire-bin pipewire-pulse wireplumber pulseaudio-utils dbus-daemon)
PULSEAUDIO_PACKAGES=(pulseaudio pulseaudio-utils)
# A screen of our own with a session bus: Xvfb, or a headless Weston with
# Qt's Wayland plugin.
X11_PACKAGES=(xvfb dbus-daemon)
WAYLAND_PACKAGES=(weston qt6-wayland dbus-daemon)
# The window found, measured and clicked on X11 (xdotool, xwininfo, xprop).
WINDOW_PACKAGES=(x11-utils xdotool)
# What assistive technology (AT-SPI) sees: tests/atspi_check.py.
ATSPI_PACKAGES=(at-spi2-core gir1.2-atspi-2.0 python3-gi)
# The launcher entry's and the metainfo's validators.
DESKTOP_FILES_PACKAGES=(desktop-file-utils appstream)
# The desktop tests (label "desktop"): all of the above but the servers.
DESKTOP_PACKAGES=("${DESKTOP_FILES_PACKAGES[@]}" "${X11_PACKAGES[@]}" "${WINDOW_PACKAGES[@]}"
    "${ATSPI_PACKAGES[@]}" "${WAYLAND_PACKAGES[@]}")
# The benchmarks, beside the build and test packages (pavumeter is optional).
BENCH_PACKAGES=("${X11_PACKAGES[@]}" "${WINDOW_PACKAGES[@]}" alsa-utils libx11-dev libxdamage-dev)
SCREENSHOT_PACKAGES=("${X11_PACKAGES[@]}" "${WINDOW_PACKAGES[@]}" imagemagick)
# script/test-fresh, on the machine that runs it.
FRESH_HOST_PACKAGES=(debootstrap)

# test_packages TEST: what a test needs beyond the build, by the name that
# configure (the server tests of SERVER, desktop_CHECK) or
# debian/tests/control (the as-installed tests, which need tapbars) gives it.
test_packages() {
    case $1 in
    pipewire | pulseaudio)
        echo "${TEST_PACKAGES[*]} ${ALSA_PLUGIN_PACKAGES[*]} $(server_packages "$1")"
        ;;
    desktop_files) echo "${DESKTOP_FILES_PACKAGES[*]}" ;;
    desktop_x11)
        echo "${TEST_PACKAGES[*]} ${X11_PACKAGES[*]} ${WINDOW_PACKAGES[*]} ${ATSPI_PACKAGES[*]}"
        ;;
    desktop_wayland) echo "${TEST_PACKAGES[*]} ${WAYLAND_PACKAGES[*]}" ;;
    capture-pipewire | capture-pulseaudio)
        echo "tapbars ${TEST_PACKAGES[*]} $(server_packages "${1#capture-}")" \
            "${X11_PACKAGES[*]} ${ATSPI_PACKAGES[*]}"
        ;;
    windows)
        echo "tapbars ${TEST_PACKAGES[*]} ${DESKTOP_FILES_PACKAGES[*]} ${X11_PACKAGES[*]}" \
            "${WINDOW_PACKAGES[*]} ${WAYLAND_PACKAGES[*]}"
        ;;
    *) return 1 ;;
    esac
}

# refuse_on_ci NAME...: on CI (CI=true) every build, server and stage runs; a
# setting NAME that would leave one out stops the script, with why.
refuse_on_ci() {
    [ "${CI:-}" = true ] || return 0
    local name status=0
    for name in "$@"; do
        case ${!name:-0} in
        0 | "") ;;
        *)
            echo "$(basename "$0"): $name=${!name} would leave part of the run out; CI (CI=true) runs all of it: unset $name" >&2
            status=1
            ;;
        esac
    done
    return $status
}

# ---- Packages ---------------------------------------------------------------

installed() {
    dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'
}

# missing_packages PKG...: prints those not installed, one a line.
missing_packages() {
    local pkg
    for pkg in "$@"; do installed "$pkg" || echo "$pkg"; done
}

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# apt_update_once: fresh package lists, once per run (a new machine may have
# none, and then apt finds nothing to install or to simulate).
apt_update_once() {
    [ -n "${TAPBARS_APT_UPDATED:-}" ] && return 0
    as_root apt-get update -q
    TAPBARS_APT_UPDATED=1
}

# ensure_packages PKG...: installs whichever are missing. Never removes or
# replaces an installed package: when apt would have to, it fails instead.
ensure_packages() {
    local missing
    mapfile -t missing < <(missing_packages "$@")
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing ${missing[*]}"
    apt_update_once
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install --no-remove -y -q \
        --no-install-recommends "${missing[@]}"
}

# ensure_build_deps [PROFILE]: installs what debian/control's Build-Depends
# name and this system lacks, as apt-get build-dep does for the source tree;
# with PROFILE (nocheck), leaves out what only the tests need. Never removes
# or replaces an installed package.
ensure_build_deps() {
    local profile=()
    [ $# -eq 0 ] || profile=(-P "$1")
    if command -v dpkg-checkbuilddeps >/dev/null &&
        (cd "$TAPBARS_ROOT" && dpkg-checkbuilddeps "${profile[@]}") 2>/dev/null; then
        return 0
    fi
    echo "Installing the build dependencies of debian/control"
    apt_update_once
    (cd "$TAPBARS_ROOT" && as_root env DEBIAN_FRONTEND=noninteractive apt-get build-dep \
        --no-remove -y -q --no-install-recommends "${profile[@]}" ./)
}

server_packages() {
    case $1 in
    pipewire) echo "${PIPEWIRE_PACKAGES[@]}" ;;
    pulseaudio) echo "${PULSEAUDIO_PACKAGES[@]}" ;;
    *) return 1 ;;
    esac
}

other_server() {
    case $1 in
    pipewire) echo pulseaudio ;;
    *) echo pipewire ;;
    esac
}

# server_installed SERVER: all of its packages are there.
server_installed() {
    [ -z "$(missing_packages $(server_packages "$1"))" ]
}

# sound_server: the server the rig runs. $TAPBARS_SOUND_SERVER if set, else
# the one installed; PipeWire when both or neither are, as on a current desktop.
sound_server() {
    case ${TAPBARS_SOUND_SERVER:-} in
    pipewire | pulseaudio) echo "$TAPBARS_SOUND_SERVER" ;;
    "")
        if server_installed pulseaudio && ! server_installed pipewire; then
            echo pulseaudio
        else
            echo pipewire
        fi
        ;;
    *)
        echo "TAPBARS_SOUND_SERVER is '$TAPBARS_SOUND_SERVER'; use pipewire or pulseaudio" >&2
        return 1
        ;;
    esac
}

# server_conflict SERVER: prints why installing SERVER's missing packages
# would remove or replace something installed, and fails; silent and
# successful when nothing stands in the way.
server_conflict() {
    local server=$1 missing
    mapfile -t missing < <(missing_packages $(server_packages "$server"))
    [ ${#missing[@]} -eq 0 ] && return 0
    local other
    other=$(other_server "$server")
    # Debian: pipewire-alsa conflicts with pulseaudio.
    if [ "$server" = pulseaudio ] && installed pipewire-alsa; then
        echo "pulseaudio conflicts with the installed pipewire-alsa: installing it would remove" \
            "pipewire-alsa. Run TAPBARS_SOUND_SERVER=$other $0 instead."
        return 1
    fi
    local plan
    apt_update_once >/dev/null
    if ! plan=$(apt-get install --simulate --no-install-recommends --no-remove "${missing[@]}" 2>&1) ||
        grep -q '^Remv ' <<<"$plan"; then
        echo "installing ${missing[*]} for $server would remove or replace installed packages:"
        grep -E '^(Remv|E:)' <<<"$plan" | sed 's/^/    /'
        echo "Run TAPBARS_SOUND_SERVER=$other $0 instead."
        return 1
    fi
}

# ensure_server_packages SERVER: installs what the rig needs for SERVER, or
# stops with the conflict and the command to run instead.
ensure_server_packages() {
    local why
    if ! why=$(server_conflict "$1"); then
        echo "$why" >&2
        return 1
    fi
    ensure_packages $(server_packages "$1")
}

# ---- Building ---------------------------------------------------------------

# build_preset PRESET: configures and builds one of CMakePresets.json's presets.
build_preset() {
    (cd "$TAPBARS_ROOT" && cmake --preset "$1" && cmake --build --preset "$1")
}

# preset_dir PRESET: its build folder.
preset_dir() {
    echo "$TAPBARS_ROOT/build/$1"
}
