# The tests' own shell helpers, shared by tests/desktop.sh, the rig
# (tests/rig), the window checks (tests/windows.sh), debian/tests and the
# benchmarks: processes in groups of their own, a screen with its session
# bus, a tapbars window on it, a capture from a file, and one rig for a
# script's run. Source it; it sets no options of its own. Needs procps (ps).

TAPBARS_ROOT=${BASH_SOURCE[0]%/*}
[ "$TAPBARS_ROOT" != "${BASH_SOURCE[0]}" ] || TAPBARS_ROOT=.
TAPBARS_ROOT=$(cd "$TAPBARS_ROOT/.." && pwd)

# ---- Processes in groups of their own ----------------------------------------

# proc_start LOG COMMAND...: runs the command in the background as the leader
# of a new process group (stdin from /dev/null, output appended to LOG), so
# that it and whatever it starts can be stopped together. Sets $started to
# its pid, which is also the group's id.
proc_start() {
    local log=$1 pipe
    shift
    # The command tells its own pid through a pipe: setsid forks when it
    # must, so $! can miss. The pipe and nap's go no further; the caller's
    # own descriptors (Xvfb's -displayfd) do.
    exec {pipe}<> <(:)
    (
        [ -z "${nap_fd:-}" ] || exec {nap_fd}>&-
        exec setsid bash -c 'fd=$0 && echo $$ >&"$fd" && exec {fd}>&- && exec "$@"' \
            "$pipe" "$@" </dev/null >>"$log" 2>&1
    ) &
    disown $! # ended on purpose, maybe by SIGKILL: no job notices
    started=
    read -rt 10 -u "$pipe" started || started=
    exec {pipe}>&-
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

# proc_kill PID...: kills the groups all at once, as a crash would, and waits
# (up to 5 s in all) until their leaders are gone.
proc_kill() {
    local pid
    for pid in "$@"; do
        [ -z "$pid" ] || kill -KILL -- "-$pid" "$pid" 2>/dev/null || true
    done
    poll_for 5 proc_gone "$@" || true
}

# proc_gone PID...: none of them runs (an ended process that nobody reaped
# yet is a zombie). Reads /proc itself: no ps to start at every poll.
proc_gone() {
    local pid stat
    for pid in "$@"; do
        [ -n "$pid" ] && read -r stat 2>/dev/null <"/proc/$pid/stat" || continue
        stat=${stat##*) }
        [[ $stat == Z* ]] || return 1
    done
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

# poll_for SECONDS COMMAND...: wait_for for what comes within moments (a
# process, a socket, a server's answer): retries every 20 ms.
poll_for() {
    # Microseconds; EPOCHREALTIME's point is the locale's.
    local deadline=$((${EPOCHREALTIME//[!0-9]/} + $1 * 1000000))
    shift
    until "$@"; do
        [ "${EPOCHREALTIME//[!0-9]/}" -le "$deadline" ] || return 1
        nap 0.02
    done
}

# nap SECONDS: sleeps without starting a process: a read that times out on
# a pipe this shell holds both ends of.
nap() {
    [ -n "${nap_fd:-}" ] || exec {nap_fd}<> <(:)
    read -rt "$1" -u "$nap_fd" || true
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

# window_launch PROGRAM LOG: a tapbars on the X screen; sets app (its pid)
# and win (its main window, "Form1").
window_launch() {
    proc_start "$2" "$1" || return 1
    app=$started
    win=$(timeout 30 xdotool search --sync --all --pid "$app" --name '^Form1$' | head -n 1)
    sleep 0.5
    [ -n "$win" ]
}

# write_file_pcm_config CONF RAW: an ALSA configuration whose "default"
# captures the bytes of RAW (read again at every open) over a null slave: no
# sound server, no card.
write_file_pcm_config() {
    cat >"$1" <<CONF
pcm.!default {
  type file
  slave.pcm { type null }
  file "/dev/null"
  infile "$2"
  format "raw"
}
CONF
}

# ---- One rig for a script's run ---------------------------------------------
#
# tests/rig does the work; ctest runs its own, one per server, in
# build/PRESET/rig/SERVER.

# rig_start SERVER [--no-alsa-plugin]: tests/rig start of SERVER in a new
# folder $TAPBARS_RIG_DIR; exports the rig's environment (tests/rig env).
# rig_stop ends it.
rig_start() {
    TAPBARS_RIG_DIR=$(mktemp -d /tmp/tapbars-rig.XXXXXX)
    export TAPBARS_RIG_DIR
    "$TAPBARS_ROOT/tests/rig" start "$TAPBARS_RIG_DIR" "$@" || return 1
    eval "$("$TAPBARS_ROOT/tests/rig" env "$TAPBARS_RIG_DIR")"
}

# rig COMMAND [ARG...]: tests/rig COMMAND on this run's rig.
rig() {
    "$TAPBARS_ROOT/tests/rig" "$1" "$TAPBARS_RIG_DIR" "${@:2}"
}

# rig_stop: ends the rig and removes its folder. Safe to call twice.
rig_stop() {
    [ -n "${TAPBARS_RIG_DIR:-}" ] && [ -d "$TAPBARS_RIG_DIR" ] || return 0
    rig stop
    rm -rf "$TAPBARS_RIG_DIR"
    unset TAPBARS_RIG_DIR
}
