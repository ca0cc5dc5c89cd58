# Shared by the scripts: packages, building, and the PulseAudio test rig.
# Source it; it sets no options of its own.

TAPBARS_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

BUILD_PACKAGES=(cmake ninja-build g++ qt6-base-dev libasound2-dev libasound2-plugins
    fonts-dejavu-core)
TEST_PACKAGES=(libgtest-dev pulseaudio pulseaudio-utils)

# Installs whichever of the named Debian packages are missing.
ensure_packages() {
    local missing=()
    local pkg
    for pkg in "$@"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' ||
            missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" apt-get update -q
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends \
        "${missing[@]}"
}

# build DIR [extra cmake arguments...]: configures and builds with Ninja.
build() {
    local dir=$1
    shift
    cmake -S "$TAPBARS_ROOT" -B "$dir" -G Ninja "$@"
    cmake --build "$dir" --parallel 2
}

# rig_start FEEDER: a private PulseAudio server with a null sink at 8000 Hz
# mono s16le as the default sink, its monitor as the default source, and one
# playback stream fed for the whole run by FEEDER from $TAPBARS_RIG_DIR/pattern.raw.
# Exports what clients need to reach it. rig_stop ends it all.
rig_start() {
    TAPBARS_RIG_DIR=$(mktemp -d /tmp/tapbars-rig.XXXXXX)
    export TAPBARS_RIG_DIR
    TAPBARS_RIG_FEEDER=$(realpath "$1")
    export TAPBARS_RIG_FEEDER
    export PULSE_SERVER="unix:$TAPBARS_RIG_DIR/native"
    export PULSE_RUNTIME_PATH="$TAPBARS_RIG_DIR/runtime"
    export PULSE_STATE_PATH="$TAPBARS_RIG_DIR/state"
    rig_launch
}

# Starts the server and its player in the rig's folder.
rig_launch() {
    pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no \
        --log-target=file:"$TAPBARS_RIG_DIR/pulseaudio.log" \
        -L "module-native-protocol-unix socket=$TAPBARS_RIG_DIR/native auth-anonymous=1" \
        -L "module-null-sink sink_name=tapnull rate=8000 channels=1 format=s16le" \
        </dev/null >/dev/null 2>>"$TAPBARS_RIG_DIR/pulseaudio.log" &
    echo $! >"$TAPBARS_RIG_DIR/pulseaudio.pid"
    disown # killed on purpose by rig_kill: no job notices
    local i
    for i in $(seq 50); do
        pactl info >/dev/null 2>&1 && break
        sleep 0.1
    done
    if ! pactl info >/dev/null 2>&1; then
        echo "PulseAudio did not start:" >&2
        cat "$TAPBARS_RIG_DIR/pulseaudio.log" >&2
        return 1
    fi
    pactl set-default-source tapnull.monitor
    # Without a short latency the null sink renders in 2-second bursts.
    ("$TAPBARS_RIG_FEEDER" "$TAPBARS_RIG_DIR/pattern.raw" |
        pacat --latency-msec=20 --rate=8000 --channels=1 --format=s16le --device=tapnull) \
        </dev/null >/dev/null 2>>"$TAPBARS_RIG_DIR/pacat.log" &
    echo $! >"$TAPBARS_RIG_DIR/player.pid"
    disown
}

# Kills the server (as a crash would) and its player.
rig_kill() {
    local pidfile pid
    for pidfile in "$TAPBARS_RIG_DIR/pulseaudio.pid" "$TAPBARS_RIG_DIR/player.pid"; do
        [ -f "$pidfile" ] || continue
        pid=$(cat "$pidfile")
        pkill -KILL -P "$pid" 2>/dev/null || true
        kill -KILL "$pid" 2>/dev/null || true
        local i
        for i in $(seq 100); do
            kill -0 "$pid" 2>/dev/null || break
            [ "$(awk '{print $3}' "/proc/$pid/stat" 2>/dev/null)" = Z ] && break
            sleep 0.05
        done
        rm -f "$pidfile"
    done
    rm -f "$TAPBARS_RIG_DIR/native"
}

rig_stop() {
    [ -n "${TAPBARS_RIG_DIR:-}" ] && [ -d "$TAPBARS_RIG_DIR" ] || return 0
    rig_kill
    rm -rf "$TAPBARS_RIG_DIR"
    unset TAPBARS_RIG_DIR TAPBARS_RIG_FEEDER PULSE_SERVER PULSE_RUNTIME_PATH PULSE_STATE_PATH
}
