# Shared by the scripts: packages, building, starting and stopping services,
# the real window under Xvfb for the benchmarks, and the sound-server test rig
# (PipeWire or PulseAudio). Source it; it sets no options of its own.

TAPBARS_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# Every package a script needs, by what needs it. The build's own list is
# debian/control's Build-Depends (ensure_build_deps); these are the rest.
# Each name is the same on Debian 12 and 13; where a library's package was
# renamed between them (the 64-bit time_t "t64" packages of Debian 13), the
# scripts ask for a package whose name did not change.
# script/run: an ALSA route to the sound server, and a font for the buttons.
RUN_PACKAGES=(libasound2-plugins fonts-dejavu-core)
# The rig's process helpers use ps (procps).
TEST_PACKAGES=(procps)
# What each rig runs; pactl and pacat (pulseaudio-utils) talk to either.
PIPEWIRE_PACKAGES=(pipewire pipewire-bin pipewire-pulse wireplumber pulseaudio-utils dbus-daemon)
PULSEAUDIO_PACKAGES=(pulseaudio pulseaudio-utils)
# script/test-desktop: entry and metainfo checks, lintian on the package,
# X11 with AT-SPI, headless Weston.
DESKTOP_PACKAGES=(desktop-file-utils appstream lintian xvfb x11-utils xdotool dbus-daemon
    at-spi2-core gir1.2-atspi-2.0 python3-gi weston qt6-wayland)
# script/bench, beside the build and test packages (pavumeter is optional).
BENCH_PACKAGES=(xvfb x11-utils xdotool alsa-utils libx11-dev libxdamage-dev)
SCREENSHOT_PACKAGES=(xvfb x11-utils xdotool imagemagick)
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

# feeder_path BUILD_DIR: the rig's pattern feeder in a build.
feeder_path() {
    echo "$1/tools/pattern_feeder"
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

x11_groups=()
# x11_start DIR: an Xvfb screen and a session bus of its own (AT-SPI's bus
# starts from it), their logs and sockets in DIR; exports DISPLAY and
# DBUS_SESSION_BUS_ADDRESS. x11_stop ends both.
x11_start() {
    local dir=$1
    x11_groups=()
    exec 3>"$dir/display"
    proc_start "$dir/xvfb.log" Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp || return 1
    x11_groups+=("$started")
    exec 3>&-
    wait_for 10 test -s "$dir/display" || return 1
    DISPLAY=:$(cat "$dir/display")
    export DISPLAY
    proc_start "$dir/dbus.log" dbus-daemon --session --nofork --nopidfile \
        --address="unix:path=$dir/bus" || return 1
    x11_groups+=("$started")
    export DBUS_SESSION_BUS_ADDRESS=unix:path=$dir/bus
    wait_for 10 test -S "$dir/bus"
}

x11_stop() {
    local pid
    for pid in "${x11_groups[@]}"; do proc_stop "$pid"; done
    x11_groups=()
    unset DISPLAY DBUS_SESSION_BUS_ADDRESS
}

# ---- The real window under Xvfb (the benchmarks) ------------------------------

# note / field NAME LINE / calc EXPR [DECIMALS]: a message on stderr named
# after the script; the value of NAME=... in LINE; awk's arithmetic.
note() { echo "$(basename "$0"): $*" >&2; }
field() { tr ' ' '\n' <<<"$2" | sed -n "s/^$1=//p" | head -n 1; }
calc() { awk "BEGIN { printf \"%.${2:-3}f\", $1 }"; }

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
# A private PipeWire (with WirePlumber and pipewire-pulse) or PulseAudio
# server with a null sink "tapnull" at 8000 Hz mono s16le as the default sink,
# its monitor as the default source, and one playback stream fed for the
# whole run by the feeder from $TAPBARS_RIG_DIR/pattern.raw. Nothing of the
# user's own session is read or touched: the servers get their own runtime,
# config and state folders (and PipeWire its own session bus).

# rig_start FEEDER [--no-alsa-plugin]: starts the server that sound_server
# names; exports what clients need to reach it. On PipeWire it also finds
# PipeWire's ALSA plugin for the tests that capture through it, unless told
# not to. rig_stop ends it all.
rig_start() {
    local server
    server=$(sound_server) || return 1
    TAPBARS_RIG_DIR=$(mktemp -d /tmp/tapbars-rig.XXXXXX)
    TAPBARS_RIG_FEEDER=$(realpath "$1")
    TAPBARS_SOUND_SERVER=$server
    export TAPBARS_RIG_DIR TAPBARS_RIG_FEEDER TAPBARS_SOUND_SERVER
    # Given back by rig_stop.
    TAPBARS_RIG_SAVED_ENV=
    local var
    for var in XDG_RUNTIME_DIR PIPEWIRE_RUNTIME_DIR; do
        if [ -n "${!var+set}" ]; then
            TAPBARS_RIG_SAVED_ENV+="export $var=$(printf %q "${!var}"); "
        fi
    done
    local rig=$TAPBARS_RIG_DIR
    mkdir -m 0700 "$rig/runtime" "$rig/home" "$rig/config" "$rig/state"
    # Clients reach only the private server, PipeWire's own protocol included.
    export XDG_RUNTIME_DIR=$rig/runtime PIPEWIRE_RUNTIME_DIR=$rig/runtime
    export PULSE_SERVER=unix:$rig/runtime/pulse/native
    export PULSE_COOKIE=$rig/cookie # not the user's ~/.config/pulse/cookie
    unset PULSE_RUNTIME_PATH PULSE_STATE_PATH
    unset TAPBARS_PIPEWIRE_ALSA_PLUGIN
    if [ "$server" = pipewire ]; then
        if [ "${2:-}" != --no-alsa-plugin ]; then
            export TAPBARS_PIPEWIRE_ALSA_PLUGIN
            TAPBARS_PIPEWIRE_ALSA_PLUGIN=$(pipewire_alsa_plugin) || {
                rig_stop
                return 1
            }
        fi
        # One graph rate, the capture's own: no resampling, samples pass
        # bit-exact. No VM-only quantum floor either (1024 samples, 128 ms
        # at 8000 Hz): PipeWire 0.3 sets it in vm.overrides, 1.x in a rule
        # that a later rule of ours undoes (drop-ins append to arrays).
        mkdir -p "$rig/config/pipewire/pipewire.conf.d" "$rig/config/pipewire/pipewire-pulse.conf.d"
        cat >"$rig/config/pipewire/pipewire.conf.d/tapbars.conf" <<'EOF'
context.properties = {
    default.clock.rate = 8000
    default.clock.allowed-rates = [ 8000 ]
    vm.overrides = { }
}
context.properties.rules = [
    {   matches = [ { cpu.vm.name = !null } ]
        actions = { update-props = { default.clock.min-quantum = 32 } }
    }
]
EOF
        cat >"$rig/config/pipewire/pipewire-pulse.conf.d/tapbars.conf" <<'EOF'
pulse.properties = {
    vm.overrides = { }
}
pulse.properties.rules = [
    {   matches = [ { cpu.vm.name = !null } ]
        actions = { update-props = { pulse.min.quantum = 128/48000 } }
    }
]
EOF
        rig_wireplumber_config "$rig/config/wireplumber" || {
            rig_stop
            return 1
        }
    fi
    echo "rig: $server in $rig"
    rig_launch || {
        rig_stop
        return 1
    }
}

# rig_wireplumber_config DIR: the rig's own WirePlumber settings. A rig needs
# neither Bluetooth nor logind, and WirePlumber exits where it cannot watch
# logind's seats (a container has no /run/systemd). WirePlumber 0.5 replaced
# the Lua configuration of 0.4: write the one the installed version reads.
rig_wireplumber_config() {
    local dir=$1 version
    version=$(dpkg-query -W -f='${Version}' wireplumber) || return 1
    if dpkg --compare-versions "$version" lt 0.5; then
        # Read between 50-bluez-config.lua (enabled = true) and 90-enable-all.lua.
        mkdir -p "$dir/bluetooth.lua.d"
        echo 'bluez_monitor.enabled = false' >"$dir/bluetooth.lua.d/51-tapbars.lua"
    else
        mkdir -p "$dir/wireplumber.conf.d"
        cat >"$dir/wireplumber.conf.d/tapbars.conf" <<'EOF'
wireplumber.profiles = {
    main = {
        support.logind = disabled
        monitor.bluez.seat-monitoring = disabled
        monitor.bluez = disabled
        monitor.bluez-midi = disabled
    }
}
EOF
    fi
}

# rig_service NAME COMMAND...: starts a part of the rig, with the rig's own
# home, config, state, runtime folders and session bus; its pid in NAME.pid.
rig_service() {
    local name=$1 rig=$TAPBARS_RIG_DIR
    shift
    proc_start "$rig/$name.log" env -u PULSE_SERVER HOME="$rig/home" \
        XDG_CONFIG_HOME="$rig/config" XDG_STATE_HOME="$rig/state" \
        XDG_DATA_HOME="$rig/home/data" XDG_RUNTIME_DIR="$rig/runtime" \
        PIPEWIRE_RUNTIME_DIR="$rig/runtime" DBUS_SESSION_BUS_ADDRESS="unix:path=$rig/bus" \
        "$@" || return 1
    echo "$started" >"$rig/$name.pid"
}

rig_pid() {
    cat "$TAPBARS_RIG_DIR/$1.pid" 2>/dev/null
}

rig_fail() {
    echo "rig: $*" >&2
    local log
    for log in "$TAPBARS_RIG_DIR"/*.log; do
        [ -s "$log" ] || continue
        echo "--- $log" >&2
        tail -n 20 "$log" >&2
    done
    return 1
}

# rig_launch: (re)starts the server, the null sink, the defaults and the
# player in the rig's folder, on the same socket paths as before.
rig_launch() {
    local rig=$TAPBARS_RIG_DIR
    [ -d "$rig" ] || {
        echo "rig: no rig folder; call rig_start first" >&2
        return 1
    }
    if [ "$TAPBARS_SOUND_SERVER" = pipewire ]; then
        # The session bus outlives a server crash; start it only once.
        if ! proc_running "$(rig_pid dbus)"; then
            rm -f "$rig/bus"
            rig_service dbus dbus-daemon --session --nofork --nopidfile \
                --address="unix:path=$rig/bus" || return 1
            wait_for 10 test -S "$rig/bus" || rig_fail "dbus-daemon did not start" || return 1
        fi
        rig_service pipewire pipewire || return 1
        wait_for 10 test -S "$rig/runtime/pipewire-0" || rig_fail "pipewire did not start" ||
            return 1
        rig_service wireplumber wireplumber || return 1
        rig_service pipewire-pulse pipewire-pulse || return 1
    else
        mkdir -p "$rig/runtime/pulse"
        rig_service pulseaudio pulseaudio -n --daemonize=no --exit-idle-time=-1 \
            --use-pid-file=no --disallow-exit \
            -L "module-native-protocol-unix socket=$rig/runtime/pulse/native auth-anonymous=1" || return 1
    fi
    wait_for 10 pactl info >/dev/null 2>&1 || rig_fail "$TAPBARS_SOUND_SERVER did not answer" ||
        return 1
    pactl load-module module-null-sink sink_name=tapnull rate=8000 channels=1 format=s16le \
        >/dev/null || rig_fail "no null sink" || return 1
    # On PipeWire the session manager takes the defaults: set until they stick.
    wait_for 10 rig_defaults_set || rig_fail "the defaults do not stick" || return 1
    # Without a short latency the null sink renders in 2-second bursts.
    rig_service player sh -c '"$0" "$1" | pacat --latency-msec=20 --rate=8000 --channels=1 \
        --format=s16le --device=tapnull' "$TAPBARS_RIG_FEEDER" "$rig/pattern.raw" || return 1
    wait_for 10 rig_playing || rig_fail "the player did not start" || return 1
}

rig_defaults_set() {
    pactl set-default-sink tapnull && pactl set-default-source tapnull.monitor &&
        [ "$(pactl get-default-sink)" = tapnull ] &&
        [ "$(pactl get-default-source)" = tapnull.monitor ]
}

rig_playing() {
    [ -n "$(pactl list short sink-inputs)" ]
}

# rig_kill: kills the server as a crash would (SIGKILL), and its player. On
# PipeWire, WirePlumber and pipewire-pulse go with it: neither reconnects to a
# new pipewire. The session bus stays.
rig_kill() {
    local name
    for name in pulseaudio pipewire wireplumber pipewire-pulse player; do
        [ -f "$TAPBARS_RIG_DIR/$name.pid" ] || continue
        proc_kill "$(rig_pid "$name")"
        rm -f "$TAPBARS_RIG_DIR/$name.pid"
    done
}

# rig_hang / rig_resume: stops (SIGSTOP) and continues the process that
# answers the PulseAudio protocol (pulseaudio, or pipewire-pulse): a server
# that still takes connections but answers nothing.
rig_hang() {
    kill -STOP "$(rig_pid "$(rig_pulse_server)")"
}
rig_resume() {
    kill -CONT "$(rig_pid "$(rig_pulse_server)")"
}
rig_pulse_server() {
    if [ "$TAPBARS_SOUND_SERVER" = pipewire ]; then echo pipewire-pulse; else echo pulseaudio; fi
}

# rig_stop: ends everything the rig started and removes its folder; gives
# back the variables it changed. Safe to call twice.
rig_stop() {
    [ -n "${TAPBARS_RIG_DIR:-}" ] && [ -d "$TAPBARS_RIG_DIR" ] || return 0
    rig_kill
    if [ -f "$TAPBARS_RIG_DIR/dbus.pid" ]; then
        proc_stop "$(rig_pid dbus)"
    fi
    rm -rf "$TAPBARS_RIG_DIR"
    unset TAPBARS_RIG_DIR TAPBARS_RIG_FEEDER PULSE_SERVER PULSE_COOKIE \
        TAPBARS_PIPEWIRE_ALSA_PLUGIN XDG_RUNTIME_DIR PIPEWIRE_RUNTIME_DIR
    eval "${TAPBARS_RIG_SAVED_ENV:-}"
    unset TAPBARS_RIG_SAVED_ENV
}

# pipewire_alsa_plugin: prints the path of PipeWire's ALSA PCM plugin: the
# system's when pipewire-alsa is installed, else one unpacked (not installed)
# from Debian's pipewire-alsa package of the installed PipeWire's version.
pipewire_alsa_plugin() {
    local name=libasound_module_pcm_pipewire.so path
    if installed pipewire-alsa; then
        path=$(dpkg -L pipewire-alsa | grep "/$name\$" | head -n 1)
        [ -n "$path" ] && echo "$path" && return 0
    fi
    local version
    # pipewire-bin comes from the same source, under one name on every release.
    version=$(dpkg-query -W -f='${Version}' pipewire-bin) || return 1
    local cache=$TAPBARS_ROOT/build/cache/pipewire-alsa-$version
    path=$(find "$cache" -name "$name" 2>/dev/null | head -n 1)
    if [ -z "$path" ]; then
        mkdir -p "$cache"
        (
            cd "$cache" &&
                { apt-get download "pipewire-alsa=$version" 2>/dev/null ||
                    { as_root apt-get update -q && apt-get download "pipewire-alsa=$version"; }; } &&
                dpkg-deb -x pipewire-alsa_*.deb root
        ) >&2 || {
            echo "rig: could not unpack pipewire-alsa $version into $cache" >&2
            return 1
        }
        path=$(find "$cache" -name "$name" | head -n 1)
    fi
    [ -n "$path" ] && echo "$path"
}
