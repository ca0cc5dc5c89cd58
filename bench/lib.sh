# Shared by the benchmark drivers (bench/bench, bench-day, bench-hung,
# bench-pass-cpu, bench-restart, bench-soak, bench-source, bench-table) and script/screenshot(-box): the one
# setup (packages, the bench build, Xvfb and the test rig's server playing a
# sawtooth), the real window's buttons, and the figures' small helpers.
# Source it; it sets no options of its own.
source "$(dirname "${BASH_SOURCE[0]}")/../script/lib.sh"
source "$TAPBARS_ROOT/tests/lib.sh"

# note / field NAME LINE: a message on stderr named after the script; the
# value of NAME=... in LINE.
note() { echo "$(basename "$0"): $*" >&2; }
field() { tr ' ' '\n' <<<"$2" | sed -n "s/^$1=//p" | head -n 1; }

# calc EXPRESSION [DECIMALS]: the expression's value (awk), with DECIMALS
# (default 2) decimals.
calc() { awk "BEGIN { printf \"%.${2:-2}f\", $1 }"; }

# stats NUMBER...: count, median, p90 and max, from bench/Stats.h.
stats() { printf '%s\n' "$@" | "$bin/bench_stats"; }

# server_version SERVER: the installed server's name and version, for a table.
server_version() {
    if [ "$1" = pipewire ]; then
        echo "PipeWire $(pipewire --version | sed -n 's/^Linked with libpipewire //p')"
    else
        echo "PulseAudio $(pulseaudio --version | sed 's/^pulseaudio //')"
    fi
}

# ---- The setup ----------------------------------------------------------------

app=       # the tapbars under test (window_launch sets it, and win)
running=() # other process groups of ours still running
# start COMMAND...: a client in a process group of its own; sets $started.
start() {
    proc_start "$log" "$@"
    running+=("$started")
}
# reap PID: ends one of them.
reap() {
    proc_stop "$1" 2
    local pid rest=()
    for pid in "${running[@]}"; do [ "$pid" = "$1" ] || rest+=("$pid"); done
    running=("${rest[@]}")
}

# bench_setup [--alsa-plugin] TARGET...: installs what the benchmarks need,
# builds tapbars and TARGET... (preset bench), starts Xvfb and the rig of
# the server sound_server names, playing a sawtooth, and ends them all on
# exit. --alsa-plugin: ALSA's routes to the server too (the rig finds
# PipeWire's plugin). Sets server, server_version, dir (the build), bin (its
# bench/), log (build/bench/SCRIPT-SERVER.log) and scratch (a folder of
# this run).
bench_setup() {
    local rig_args=(--no-alsa-plugin) packages=("${BENCH_PACKAGES[@]}") name
    if [ "${1:-}" = --alsa-plugin ]; then
        rig_args=()
        packages+=("${ALSA_PLUGIN_PACKAGES[@]}")
        shift
    fi
    name=$(basename "$0")
    server=$(sound_server)
    ensure_build_deps
    ensure_packages "${RUN_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${packages[@]}"
    ensure_server_packages "$server"
    # The bench preset builds the tests too, and its configure asks for the
    # server tests' packages of the server it names (TAPBARS_SOUND_SERVER).
    ensure_packages $(test_packages "$server")

    # Only what the benchmarks run; the test suites are script/test's.
    dir=$(preset_dir bench)
    bin=$dir/bench
    mkdir -p "$dir"
    log=$dir/$name-$server.log
    : >"$log"
    note "building in $dir (log: $log)"
    if ! { cd "$TAPBARS_ROOT" && cmake --preset bench &&
        cmake --build --preset bench --target tapbars "$@"; } >>"$log" 2>&1; then
        tail -n 30 "$log" >&2
        exit 1
    fi

    scratch=$(mktemp -d "/tmp/tapbars-$name.XXXXXX")
    trap bench_cleanup EXIT
    # An X server of our own, on whichever display number is free.
    display_start x11 "$scratch" || {
        note "Xvfb did not start"
        exit 1
    }
    export QT_QPA_PLATFORM=xcb
    rig_start "$server" "${rig_args[@]}" >&2
    # Every tap sees a changing byte, so bars repaint.
    rig play sawtooth
    server_version=$(server_version "$server")
}

# bench_cleanup: ends what the run started; a hung server too (tests/rig).
bench_cleanup() {
    local pid
    for pid in "$app" "${running[@]}"; do proc_stop "$pid" 2; done
    rig_stop
    display_stop
    rm -rf "$scratch"
}

# ---- The real window ----------------------------------------------------------

# The buttons, as Unit1.cpp lays them out: x and y in the window.
declare -A BUTTON=([start]="30 10" [stop]="30 36")

# click_command start|stop [WINDOW]: sets $clicker to a click on that button
# of WINDOW (default: $win, window_launch's).
click_command() {
    local x y
    read -r x y <<<"${BUTTON[$1]}"
    clicker=(xdotool mousemove --window "${2:-$win}" "$x" "$y" click 1)
}
# click start|stop [WINDOW]: clicks it.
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
    click start
    wait_for 10 capturing || {
        note "no capture after start"
        return 1
    }
}
