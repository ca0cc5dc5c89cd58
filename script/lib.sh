# Shared by the scripts: packages, building, starting and stopping services,
# the real window under Xvfb for the benchmarks, and the sound-server test rig
# (PipeWire or PulseAudio). Source it; it sets no options of its own.

TAPBARS_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# Every package a script needs, by what needs it. The build's own list is
# debian/control's Build-Depends (ensure_build_deps); these are the rest.
# Each name is the same on Debian 12 and 13; where a library's package was
# renamed between them (the 64-bit time_t "t64" packages of Debian 13), the
# scripts ask for a package whose name did not change.
# script/run: a font for the buttons.
RUN_PACKAGES=(fonts-dejavu-core)
# The rig's process helpers use ps (procps).
TEST_PACKAGES=(procps)
# The widget tests in other languages: Qt's own translations, and the
# locale sources (with the C library's translations) that tests/locale.sh
# compiles de_DE.UTF-8 from.
L10N_TEST_PACKAGES=(qt6-translations-l10n locales)
# The route through ALSA's pulse plugin that the capture tests and
# script/bench take beside libpulse's.
ALSA_PLUGIN_PACKAGES=(libasound2-plugins)
# What each rig runs; pactl and pacat (pulseaudio-utils) talk to either.
PIPEWIRE_PACKAGES=(pipewire pipewire-bin pipewire-pulse wireplumber pulseaudio-utils dbus-daemon)
PULSEAUDIO_PACKAGES=(pulseaudio pulseaudio-utils)
# An X session with a bus of its own where assistive technology (AT-SPI)
# sees the window: the desktop tests, and debian/tests with the rig.
X11_ATSPI_PACKAGES=(xvfb dbus-daemon at-spi2-core gir1.2-atspi-2.0 python3-gi)
# The desktop tests (label "desktop"): entry and metainfo checks, X11 with
# AT-SPI, headless Weston.
DESKTOP_PACKAGES=(desktop-file-utils appstream x11-utils xdotool "${X11_ATSPI_PACKAGES[@]}"
    weston qt6-wayland)
# script/bench, beside the build and test packages (pavumeter is optional).
BENCH_PACKAGES=(xvfb x11-utils xdotool dbus-daemon alsa-utils libx11-dev libxdamage-dev)
SCREENSHOT_PACKAGES=(xvfb x11-utils xdotool dbus-daemon imagemagick)
# script/test-fresh, on the machine that runs it.
FRESH_HOST_PACKAGES=(debootstrap)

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
            "pipewire-alsa. Run TAPBARS_SOUND_SERVER=$other script/$(basename "$0") instead."
        return 1
    fi
    local plan
    apt_update_once >/dev/null
    if ! plan=$(apt-get install --simulate --no-install-recommends --no-remove "${missing[@]}" 2>&1) ||
        grep -q '^Remv ' <<<"$plan"; then
        echo "installing ${missing[*]} for $server would remove or replace installed packages:"
        grep -E '^(Remv|E:)' <<<"$plan" | sed 's/^/    /'
        echo "Run TAPBARS_SOUND_SERVER=$other script/$(basename "$0") instead."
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

# ---- Services: process groups -------------------------------------------------

# proc_start LOG COMMAND...: runs the command in the background as the leader
# of a new process group (stdin from /dev/null, output appended to LOG), so
# that it and whatever it starts can be stopped together. Sets $started to
# its pid, which is also the group's id.
proc_start() {
    local log=$1
    shift
    local pidfile
    pidfile=$(mktemp "${TMPDIR:-/tmp}/tapbars-pid.XXXXXX")
    # The command writes its own pid: setsid forks when it must, so $! can miss.
    setsid sh -c 'echo $$ >"$0.new" && mv "$0.new" "$0" && exec "$@"' "$pidfile" "$@" \
        </dev/null >>"$log" 2>&1 &
    disown $! # ended on purpose, maybe by SIGKILL: no job notices
    started=
    wait_for 10 test -s "$pidfile" && started=$(cat "$pidfile")
    rm -f "$pidfile"
    [ -n "$started" ]
}

# proc_running PID: it exists and has not ended (an ended process whose
# parent has not reaped it stays a zombie).
proc_running() {
    local state
    state=$(ps -o stat= -p "$1" 2>/dev/null) && [[ $state != Z* ]]
}

# proc_stop PID [GRACE]: ends a group that proc_start began. The leader gets
# SIGTERM first, so it can end its own children; whatever is left of the
# group after GRACE seconds (default 5) is killed.
proc_stop() {
    local pid=$1 grace=${2:-5}
    [ -n "$pid" ] || return 0
    kill -TERM "$pid" 2>/dev/null || true
    wait_for "$grace" eval '! proc_running "$pid"' || true
    proc_kill "$pid"
}

# proc_kill PID: kills the group at once, as a crash would, and waits (up to
# 5 s) until its leader is gone.
proc_kill() {
    local pid=$1
    [ -n "$pid" ] || return 0
    kill -KILL -- "-$pid" 2>/dev/null || true
    kill -KILL "$pid" 2>/dev/null || true
    wait_for 5 eval '! proc_running "$pid"' || true
    return 0
}

# calc EXPRESSION [DECIMALS]: the expression's value (awk), with DECIMALS
# (default 2) decimals.
calc() { awk "BEGIN { printf \"%.${2:-2}f\", $1 }"; }

# wait_for SECONDS COMMAND...: retries the command every 0.1 s until it
# succeeds; fails when it still has not after SECONDS.
wait_for() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        [ "$SECONDS" -le "$deadline" ] || return 1
        sleep 0.1
    done
}

display_groups=()
# display_start x11|wayland DIR: a screen of its own, Xvfb or a headless
# Weston, and a session bus of its own (AT-SPI's bus starts from it), their
# logs and sockets in DIR; exports DISPLAY or WAYLAND_DISPLAY (and, for
# Weston, XDG_RUNTIME_DIR), and DBUS_SESSION_BUS_ADDRESS. display_stop ends
# them.
display_start() {
    local kind=$1 dir=$2
    display_groups=()
    case $kind in
    x11)
        exec 3>"$dir/display"
        proc_start "$dir/xvfb.log" Xvfb -displayfd 3 -screen 0 1024x768x24 -br -nolisten tcp ||
            return 1
        display_groups+=("$started")
        exec 3>&-
        wait_for 10 test -s "$dir/display" || return 1
        DISPLAY=:$(head -n 1 "$dir/display")
        export DISPLAY
        ;;
    wayland)
        mkdir -p -m 0700 "$dir/xdg"
        export XDG_RUNTIME_DIR=$dir/xdg WAYLAND_DISPLAY=tapbars-wayland
        proc_start "$dir/weston.log" weston --no-config --backend=headless-backend.so \
            --socket="$WAYLAND_DISPLAY" --idle-time=0 || return 1
        display_groups+=("$started")
        wait_for 15 test -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" || return 1
        ;;
    *) return 1 ;;
    esac
    proc_start "$dir/dbus.log" dbus-daemon --session --nofork --nopidfile \
        --address="unix:path=$dir/bus" || return 1
    display_groups+=("$started")
    export DBUS_SESSION_BUS_ADDRESS=unix:path=$dir/bus
    wait_for 10 test -S "$dir/bus"
}

display_stop() {
    local pid
    for pid in "${display_groups[@]}"; do proc_stop "$pid"; done
    display_groups=()
    unset DISPLAY WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS
}

# ---- The real window under Xvfb (the benchmarks) ------------------------------

# server_version SERVER: the installed server's name and version, for a table.
server_version() {
    if [ "$1" = pipewire ]; then
        echo "PipeWire $(pipewire --version | sed -n 's/^Linked with libpipewire //p')"
    else
        echo "PulseAudio $(pulseaudio --version | sed 's/^pulseaudio //')"
    fi
}

# note / field NAME LINE: a message on stderr named after the script; the
# value of NAME=... in LINE.
note() { echo "$(basename "$0"): $*" >&2; }
field() { tr ' ' '\n' <<<"$2" | sed -n "s/^$1=//p" | head -n 1; }

# The buttons, as Unit1.cpp lays them out.
START_BUTTON=(30 10)
STOP_BUTTON=(30 36)

# window_launch PROGRAM LOG: a tapbars on the X screen; sets app (its pid)
# and win (its main window).
window_launch() {
    proc_start "$2" "$1" || return 1
    app=$started
    win=$(timeout 30 xdotool search --sync --all --pid "$app" --name '^Form1$' | head -n 1)
    sleep 0.5
    [ -n "$win" ]
}
# click_command X Y: sets $clicker to a click there on the window.
click_command() { clicker=(xdotool mousemove --window "$win" "$1" "$2" click 1); }
click() {
    click_command "$@"
    "${clicker[@]}"
}
# capturing: the rig's server records for someone (in the rig, only tapbars
# records; the player plays).
capturing() { [ -n "$(pactl list short source-outputs 2>/dev/null)" ]; }
# boxes: the app's windows shown beside the main one (a message box).
boxes() { xdotool search --all --onlyvisible --pid "$app" 2>/dev/null | grep -vcx "$win" || true; }
# start_capture: "start", and wait until the server records for it.
start_capture() {
    click "${START_BUTTON[@]}"
    wait_for 10 capturing || { note "no capture after start"; return 1; }
}

# write_file_pcm_config CONF RAW: an ALSA configuration whose "default"
# captures the bytes of RAW (read again at every open) over a null slave: no
# sound server, no card.
write_file_pcm_config() {
    cat >"$1" <<EOF
pcm.!default {
  type file
  slave.pcm { type null }
  file "/dev/null"
  infile "$2"
  format "raw"
}
EOF
}

# ---- The sound-server rig -----------------------------------------------------
#
# For the scripts that run one rig for their own run (script/rig does the
# work; ctest runs its own, one per server, in build/PRESET/rig/SERVER).

# rig_start [--no-alsa-plugin]: script/rig start of the server that
# sound_server names, in a new folder $TAPBARS_RIG_DIR; exports the rig's
# environment (script/rig env). rig_stop ends it.
rig_start() {
    local server
    server=$(sound_server) || return 1
    TAPBARS_RIG_DIR=$(mktemp -d /tmp/tapbars-rig.XXXXXX)
    export TAPBARS_RIG_DIR
    "$TAPBARS_ROOT/script/rig" start "$TAPBARS_RIG_DIR" "$server" "$@" || return 1
    eval "$("$TAPBARS_ROOT/script/rig" env "$TAPBARS_RIG_DIR")"
}

# rig COMMAND [ARG...]: script/rig COMMAND on this run's rig.
rig() {
    "$TAPBARS_ROOT/script/rig" "$1" "$TAPBARS_RIG_DIR" "${@:2}"
}

# rig_stop: ends the rig and removes its folder. Safe to call twice.
rig_stop() {
    [ -n "${TAPBARS_RIG_DIR:-}" ] && [ -d "$TAPBARS_RIG_DIR" ] || return 0
    rig stop
    rm -rf "$TAPBARS_RIG_DIR"
    unset TAPBARS_RIG_DIR
}
