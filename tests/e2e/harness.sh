# End-to-end harness: runs the built program on its own virtual X display, under a window
# manager, with the real Qt dialogs, and drives it with X key events as an operator would.
#
# A scenario is a bash file in scenarios/; run.sh sources this file and then the scenario,
# whose steps call the e2e_* functions below. Any failed step ends the scenario with a
# message, a screenshot and the program's output. Every wait is bounded.
#
# Environment set for a scenario: E2E_PROGRAM (the built program), E2E_DATA (the shipped
# data/ folder), E2E_WORK (the scenario's working folder), E2E_HOME (its home folder),
# E2E_ARTIFACTS (where screenshots go). The program has no sound output unless the scenario
# starts a sound server of its own (e2e_start_sound_server) before it.

set -uo pipefail

E2E_HARNESS_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
E2E_PIDS=()
E2E_PROGRAM_PID=
E2E_SCREEN=${E2E_SCREEN:-1280x1024x24}
E2E_STEP_TIMEOUT=${E2E_STEP_TIMEOUT:-15}
E2E_MAIN_TITLE="Vexol's Brevant Log"

e2e_log() { printf '[e2e %s] %s\n' "$(date +%T)" "$*"; }

e2e_fail()
{
    printf 'E2E FAILURE: %s\n' "$*" >&2
    e2e_screenshot failure >&2 || true
    if [ -n "${E2E_TMP:-}" ] && [ -s "$E2E_TMP/program.out" ]; then
        echo "--- program output ---" >&2
        tail -n 40 "$E2E_TMP/program.out" >&2
    fi
    exit 1
}

e2e_cleanup()
{
    local pid
    for ((i = ${#E2E_PIDS[@]} - 1; i >= 0; i--)); do
        pid=${E2E_PIDS[i]}
        kill "$pid" 2>/dev/null && { timeout 5 tail --pid="$pid" -f /dev/null 2>/dev/null || kill -9 "$pid" 2>/dev/null; }
    done
    [ -n "${E2E_TMP:-}" ] && [ -z "${E2E_KEEP:-}" ] && rm -rf "$E2E_TMP"
    return 0
}

e2e_require()
{
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null \
            || e2e_fail "'$tool' is not installed; ./test installs it (tools/setup-deps.sh)"
    done
}

# Polls a command until it succeeds; fails the scenario after the timeout with the message.
e2e_wait_until()
{
    local seconds=$1 message=$2
    shift 2
    local deadline=$((SECONDS + seconds))
    until "$@" >/dev/null 2>&1; do
        ((SECONDS < deadline)) || e2e_fail "$message (waited ${seconds}s)"
        sleep 0.2
    done
}

# ---- the display ----

e2e_start_display()
{
    e2e_require Xvfb xdotool openbox xprop xwininfo
    E2E_TMP=$(mktemp -d "${TMPDIR:-/tmp}/brevant-e2e.XXXXXX")
    trap e2e_cleanup EXIT
    # -displayfd lets the server take the first free display number, so runs side by side
    # never meet on one display.
    local fifo=$E2E_TMP/displayfd
    mkfifo "$fifo"
    Xvfb -displayfd 9 -screen 0 "$E2E_SCREEN" -nolisten tcp -noreset 9>"$fifo" >"$E2E_TMP/xvfb.log" 2>&1 &
    E2E_PIDS+=($!)
    local number=
    read -r -t 20 number <"$fifo" || true
    [ -n "$number" ] || e2e_fail "Xvfb did not start: $(tail -n 5 "$E2E_TMP/xvfb.log" 2>/dev/null)"
    export DISPLAY=:$number
    unset WAYLAND_DISPLAY XAUTHORITY
    e2e_log "Xvfb on $DISPLAY ($E2E_SCREEN)"

    openbox --sm-disable >"$E2E_TMP/wm.log" 2>&1 &
    E2E_PIDS+=($!)
    e2e_wait_until 20 "the window manager did not start: $(tail -n 5 "$E2E_TMP/wm.log" 2>/dev/null)" \
        bash -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"'
    export E2E_ARTIFACTS=${E2E_ARTIFACTS:-$E2E_TMP}
}

e2e_screenshot()
{
    local name=$1
    [ -n "${DISPLAY:-}" ] && command -v import >/dev/null || return 0
    mkdir -p "$E2E_ARTIFACTS"
    local file=$E2E_ARTIFACTS/${E2E_SCENARIO:-e2e}-$name.png
    timeout 10 import -window root "$file" 2>/dev/null && echo "screenshot: $file"
}

# ---- the working folder ----

# A working folder with the shipped files and a complete station setup, so the program
# starts straight through to the main window. $1: 1 for an operator outside Texas (the
# default), 0 inside; $2: 1 for a rover.
e2e_seed_work()
{
    local outOfState=${1:-1} rover=${2:-0}
    E2E_WORK=$E2E_TMP/work
    E2E_HOME=$E2E_TMP/home
    mkdir -p "$E2E_WORK" "$E2E_HOME"
    cp "$E2E_DATA"/*.txt "$E2E_DATA"/*.wav "$E2E_WORK"/
    local call=W1AW spc=CT county=HART
    if [ "$outOfState" = 0 ]; then
        call=K5TX spc=TX county=TRAV
    fi
    # One value a line, CR LF; the clock runs in UTC, so the stored offset 0 asks nothing.
    e2e_write_records "$E2E_WORK/QSOpref.txt" "\"$call\"" "\"$spc\"" '"United States"' "\"$spc\"" '""' '""' \
        "\"$county\"" '""' '"CW"' '"20"' 0 72.7 41.7 '"NA"' 100 255 0 0 '"TX"' "$outOfState" "$rover" 0 \
        '"None"' 0 0
    export E2E_WORK E2E_HOME
}

# The station's radio on COM1, the fake radio's link ($E2E_TMP/com1, which BREVANT_COM1
# names): QSOpref.txt names the radio type $1, and RigCntrl.txt asks it for the frequency
# with $2 and for the mode with $3 on a 4800-baud 8N2 line every 100 ms (or at the rate
# E2E_POLL_RATE names: F, M, S for "2 Sec", R for "10 Sec"), frequency and mode from the
# radio. The station starts on 40 m phone.
e2e_seed_radio_on_com1()
{
    export BREVANT_COM1=$E2E_TMP/com1
    e2e_write_records "$E2E_WORK/QSOpref.txt" '"W1AW"' '"CT"' '"United States"' '"CT"' '""' '""' '"HART"' '""' \
        '"PH"' '"40"' 0 72.7 41.7 '"NA"' 100 255 0 0 '"TX"' 1 0 0 "\"$1\"" 0 0
    e2e_write_records "$E2E_WORK/RigCntrl.txt" '"4800 "' '"N"' '"8"' '"2"' "\"$3\"" "\"$2\"" '"4800,N,8,2"' 1 \
        '"N"' "\"${E2E_POLL_RATE:-F}\"" "\"$1\"" 0 1 1
}

# The fake radio on COM1, a pseudo-terminal paced at 4800 baud 8N2 (its further arguments
# after the three of e2e_seed_radio_on_com1), the working folder seeded for it and the
# program started to its main window. E2E_RADIO_PID is the radio, E2E_RADIO_LOG what it
# took and did.
e2e_start_with_fake_radio()
{
    local rig=$1 frequency=$2 mode=$3
    shift 3
    [ -n "${E2E_FAKE_RADIO:-}" ] && [ -x "$E2E_FAKE_RADIO" ] || e2e_fail "no fake radio (E2E_FAKE_RADIO)"
    e2e_seed_work
    E2E_RADIO_LOG=$E2E_TMP/radio.log
    "$E2E_FAKE_RADIO" --link "$E2E_TMP/com1" --baud 4800 --stop-bits 2 --log "$E2E_RADIO_LOG" "$@" \
        >"$E2E_TMP/radio.out" 2>&1 &
    E2E_RADIO_PID=$!
    E2E_PIDS+=("$E2E_RADIO_PID")
    e2e_wait_until 10 "no line for the radio" test -e "$E2E_TMP/com1"
    e2e_seed_radio_on_com1 "$rig" "$frequency" "$mode"
    e2e_start_to_main_window
}

# Milliseconds of the wall clock.
e2e_now_ms()
{
    local us=${EPOCHREALTIME//[!0-9]/}
    echo $((us / 1000))
}

# From now on E2E_RADIO_TIMES holds each line of the fake radio's log with the time, in ms,
# it reached the log.
e2e_time_radio_log()
{
    E2E_RADIO_TIMES=$E2E_TMP/radio-times
    tail -s 0.02 -n +1 -F "$E2E_RADIO_LOG" 2>/dev/null > >(
        while IFS= read -r line; do
            printf '%s %s\n' "$(e2e_now_ms)" "$line"
        done >"$E2E_RADIO_TIMES"
    ) &
    E2E_PIDS+=($!)
}

# The time in ms of the first line of the fake radio's log (written with --stamp) whose
# text after the time matches the extended regex $1, and of the line before it with $2
# "before"; nothing when none does.
e2e_radio_stamp()
{
    awk -v pattern="$1" -v before="${2:-}" '{ text = $0; sub(/^[0-9]+ /, "", text) }
        text ~ pattern { print before == "before" ? last : $1; exit } { last = $1 }' "$E2E_RADIO_LOG"
}

# The fake radio's damage (--in-place or --if-damage) turned on or off ($1) by SIGUSR2, and
# waited for in its log; E2E_DAMAGE_SWITCHED_AT is the time its log (written with --stamp)
# gives the switch.
e2e_switch_radio_damage()
{
    local line="^[0-9]+ damage $1\$" was
    was=$(grep -cE "$line" "$E2E_RADIO_LOG")
    kill -USR2 "$E2E_RADIO_PID"
    e2e_wait_until 5 "the radio's damage was not turned $1" bash -c "(( \$(grep -cE '$line' '$E2E_RADIO_LOG') > $was ))"
    E2E_DAMAGE_SWITCHED_AT=$(grep -E "$line" "$E2E_RADIO_LOG" | tail -n 1 | cut -d ' ' -f 1)
}

# Whether the fake radio has taken at least $1 requests.
_e2e_radio_took() { (($(grep -c '^took' "$E2E_RADIO_LOG" 2>/dev/null || true) >= $1)); }

# The fake radio turned (SIGUSR1) from 14.074 MHz CW to 7.030 MHz LSB, and polled a few
# times more (a poll waits for its answer, about 0.12 s on this line): the contact $1
# logged then is stored on 40 m phone at 7.030.
e2e_turn_radio_and_log()
{
    local took
    kill -USR1 "$E2E_RADIO_PID"
    e2e_wait_file "$E2E_RADIO_LOG" '^moved to 7030000 1$' 5
    took=$(grep -c '^took' "$E2E_RADIO_LOG")
    e2e_wait_until 5 "the radio is not polled after its move" _e2e_radio_took $((took + 3))
    e2e_log_contact_stored "$1"
    e2e_expect_stored "$1" PH 40 7.030
}

e2e_write_records()
{
    local file=$1
    shift
    printf '%s\r\n' "$@" >"$file"
}

# The working folder seeded (e2e_seed_work), COM3 one end of a pseudo-terminal pair and the
# line recorder loaded into the program started next, to record RTS and DTR of COM3; F1 of
# CW.txt keys the message $1 on RTS of COM3 at $2 WPM.
e2e_seed_keying_on_com3()
{
    local message=$1 wpm=$2
    [ -n "${E2E_LINE_RECORDER:-}" ] && [ -f "$E2E_LINE_RECORDER" ] || e2e_fail "no line recorder (E2E_LINE_RECORDER)"
    e2e_require socat
    e2e_seed_work
    socat pty,raw,echo=0,link="$E2E_TMP/com3" pty,raw,echo=0,link="$E2E_TMP/com3-far" >"$E2E_TMP/socat.log" 2>&1 &
    E2E_PIDS+=($!)
    e2e_wait_until 10 "no pseudo-terminal for COM3" test -e "$E2E_TMP/com3"
    export BREVANT_COM3=$E2E_TMP/com3
    export E2E_PRELOAD=$E2E_LINE_RECORDER
    e2e_write_records "$E2E_WORK/CW.txt" "\"$message\"" '""' '""' '""' '""' '""' '""' '""' \
        '""' '"3"' "\"$wpm\"" '""' '""' '"0"' 1 '"&H378"' 0 '"0"'
}

# ---- an ordinary user ----

# The program started next runs as an ordinary user, as an operator's does, for a scenario
# about files the operator may not write: root writes any file whatever its mode. Under root
# the program runs with nobody's ids (setpriv, no other groups), the scenario's folders its
# own; a test run by an ordinary user runs it as that user. An Xvfb started without
# authorisation takes local clients of any user. Call after e2e_seed_work.
E2E_RUN_AS=()
E2E_OPERATOR=
e2e_run_as_operator()
{
    E2E_OPERATOR="$(id -u):$(id -g)"
    [ "$(id -u)" -eq 0 ] || return 0
    e2e_require setpriv
    local uid gid
    uid=$(id -u nobody) && gid=$(id -g nobody) || e2e_fail "no user nobody to run the program as"
    E2E_RUN_AS=(setpriv --reuid="$uid" --regid="$gid" --clear-groups)
    if ! "${E2E_RUN_AS[@]}" test -x "$E2E_PROGRAM"; then
        e2e_log "skipped: nobody cannot reach the program $E2E_PROGRAM (a folder on its way is closed to others)"
        exit 77
    fi
    # The scenario's folder holds the program's sanitizer reports and runtime folder.
    mkdir -p "$E2E_TMP/runtime" && chmod 700 "$E2E_TMP/runtime"
    chown "$uid:$gid" "$E2E_TMP" "$E2E_TMP/runtime"
    chown -R "$uid:$gid" "$E2E_WORK" "$E2E_HOME"
    E2E_OPERATOR="$uid:$gid"
    e2e_log "the program runs as nobody ($E2E_OPERATOR)"
}

# ---- the program ----

e2e_start_program()
{
    [ -x "$E2E_PROGRAM" ] || e2e_fail "the program $E2E_PROGRAM is not built"
    # Without a server of the scenario's own, no sound output: never the user's server, nor
    # one started behind the scenario's back.
    export PULSE_SERVER=${PULSE_SERVER:-unix:$E2E_TMP/no-sound-server}
    (
        cd "$E2E_WORK" || exit 1
        # The real platform: the X display, the real dialogs; nothing of the headless tests.
        # A sanitized build writes each report to a file of its own, which fails the scenario.
        exec "${E2E_RUN_AS[@]}" env HOME="$E2E_HOME" XDG_CONFIG_HOME="$E2E_HOME/.config" XDG_RUNTIME_DIR="$E2E_TMP/runtime" \
            TZ=UTC LC_ALL=C.UTF-8 QT_QPA_PLATFORM=xcb QT_ACCESSIBILITY=0 \
            ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}log_path=$E2E_TMP/sanitizer${E2E_PRELOAD:+:verify_asan_link_order=0}" \
            UBSAN_OPTIONS="${UBSAN_OPTIONS:+$UBSAN_OPTIONS:}print_stacktrace=1:log_path=$E2E_TMP/sanitizer" \
            LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$E2E_HARNESS_DIR/leak-suppressions.txt:print_suppressions=0" \
            ${E2E_PRELOAD:+LD_PRELOAD="$E2E_PRELOAD"} "$E2E_PROGRAM"
    ) >"$E2E_TMP/program.out" 2>&1 &
    E2E_PROGRAM_PID=$!
    E2E_PIDS+=("$E2E_PROGRAM_PID")
    mkdir -p "$E2E_TMP/runtime" && chmod 700 "$E2E_TMP/runtime"
    e2e_log "program started (pid $E2E_PROGRAM_PID)"
}

# Fails when a sanitized build of the program reported a memory fault, a leak or undefined
# behaviour in any of its runs.
e2e_expect_no_sanitizer_reports()
{
    # A program still running is ended first: leaks are reported as it exits.
    if e2e_program_running; then
        kill "$E2E_PROGRAM_PID"
        timeout 20 tail --pid="$E2E_PROGRAM_PID" -f /dev/null
    fi
    local reports=("$E2E_TMP"/sanitizer.*)
    [ -e "${reports[0]}" ] || return 0
    head -n 60 "${reports[@]}" >&2
    e2e_fail "the sanitizers reported faults in the program (above)"
}

e2e_program_running() { [ -n "$E2E_PROGRAM_PID" ] && kill -0 "$E2E_PROGRAM_PID" 2>/dev/null; }

e2e_expect_running()
{
    sleep "${1:-1}"
    e2e_program_running || e2e_fail "the program has ended ${2:-}"
}

e2e_expect_ended()
{
    local seconds=${1:-10}
    # A sanitized program looks through its whole heap for leaks as it ends.
    [ -n "${E2E_SANITIZED:-}" ] && seconds=$((seconds * 3))
    e2e_wait_until "$seconds" "the program is still running ${2:-}" bash -c "! kill -0 $E2E_PROGRAM_PID"
    wait "$E2E_PROGRAM_PID" 2>/dev/null
    e2e_log "program ended"
}

# ---- windows and keys ----

e2e_active_title() { xdotool getactivewindow getwindowname 2>/dev/null; }

_e2e_active_is() { [[ "$(e2e_active_title)" == $1 ]]; }

# Waits until the active window's title matches the glob pattern $1.
e2e_wait_active()
{
    local pattern=$1 seconds=${2:-$E2E_STEP_TIMEOUT}
    local deadline=$((SECONDS + seconds))
    until _e2e_active_is "$pattern"; do
        e2e_program_running || e2e_fail "the program ended while waiting for the window '$pattern'"
        ((SECONDS < deadline)) || e2e_fail "no active window '$pattern' (active: '$(e2e_active_title)')"
        sleep 0.2
    done
    # Let the window take its focus and finish painting before keys reach it.
    sleep 0.4
    e2e_log "active: $(e2e_active_title)"
}

# Keys by their X names (Return, Tab, Escape, alt+f, ...) to the focused window.
e2e_key()
{
    e2e_program_running || e2e_fail "the program ended before the keys $*"
    xdotool key --clearmodifiers --delay 80 "$@"
}

# Text typed key by key to the focused window.
e2e_type()
{
    e2e_program_running || e2e_fail "the program ended before typing '$1'"
    xdotool type --clearmodifiers --delay 80 -- "$1"
}

# X, Y, WIDTH, HEIGHT: the inside of window $1 on the screen (xwininfo's, which unlike
# xdotool's does not count the frame twice).
e2e_window_geometry()
{
    local info
    info=$(xwininfo -id "$1") || e2e_fail "no window $1"
    X=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
    Y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
    WIDTH=$(sed -n 's/^ *Width: *//p' <<<"$info")
    HEIGHT=$(sed -n 's/^ *Height: *//p' <<<"$info")
}

# Clicks the active window at a point given as fractions of its inside (0..1 each way).
e2e_click_at()
{
    local fx=$1 fy=$2 win
    win=$(xdotool getactivewindow) || e2e_fail "no active window to click"
    e2e_window_geometry "$win"
    local x y
    x=$(awk -v o="$X" -v s="$WIDTH" -v f="$fx" 'BEGIN { printf "%d", o + s * f }')
    y=$(awk -v o="$Y" -v s="$HEIGHT" -v f="$fy" 'BEGIN { printf "%d", o + s * f }')
    xdotool mousemove --sync "$x" "$y" click 1
}

# Fails unless the active window, with the frame the window manager gives it, lies wholly
# on the screen.
e2e_expect_window_on_screen()
{
    local win extents left right top bottom screen_w screen_h
    win=$(xdotool getactivewindow) || e2e_fail "no active window"
    e2e_window_geometry "$win"
    extents=$(xprop -id "$win" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ' ')
    IFS=, read -r left right top bottom <<<"${extents:-0,0,0,0}"
    read -r screen_w screen_h < <(xdotool getdisplaygeometry)
    local x0=$((X - left)) y0=$((Y - top)) x1=$((X + WIDTH + right)) y1=$((Y + HEIGHT + bottom))
    ((x0 >= 0 && y0 >= 0 && x1 <= screen_w && y1 <= screen_h)) \
        || e2e_fail "the window '$(e2e_active_title)' reaches off the screen: frame $x0,$y0 to $x1,$y1 on ${screen_w}x${screen_h}"
    e2e_log "window on screen: frame $x0,$y0 to $x1,$y1"
}

# Starts the program and answers the start-up: "Done" in the station setup and "Yes" to
# "Open existing log?"; returns with the main window active.
e2e_start_to_main_window()
{
    e2e_start_program
    e2e_wait_active " Setup Information" 30
    e2e_key Return
    e2e_wait_active "Open existing log?"
    e2e_key Return
    e2e_wait_active "$E2E_MAIN_TITLE*"
}

# ---- sound ----

# A private sound server with a null output, like the tests' own (tests/support/SoundServer.cpp):
# the program started after this plays through it.
e2e_start_sound_server()
{
    e2e_require pulseaudio pactl
    local runtime=$E2E_TMP/sound
    mkdir -p "$runtime" && chmod 700 "$runtime"
    printf '%s\n' 'load-module module-null-sink sink_name=null' \
        'load-module module-null-source source_name=silence' \
        'load-module module-loopback source=silence sink=null latency_msec=20' \
        "load-module module-native-protocol-unix auth-anonymous=1 socket=$runtime/native" \
        'set-default-sink null' >"$runtime/server.pa"
    env -u PULSE_SERVER -u DBUS_SESSION_BUS_ADDRESS -u DISPLAY HOME="$runtime" XDG_RUNTIME_DIR="$runtime" \
        XDG_CONFIG_HOME="$runtime/config" PULSE_STATE_PATH="$runtime/state" \
        pulseaudio -n -F "$runtime/server.pa" --daemonize=no --use-pid-file=no --exit-idle-time=-1 \
        --disable-shm=yes --log-target=stderr --log-level=warning >"$runtime/server.log" 2>&1 &
    E2E_PIDS+=($!)
    export PULSE_SERVER=unix:$runtime/native
    e2e_wait_until 15 "the sound server did not start: $(tail -n 5 "$runtime/server.log" 2>/dev/null)" pactl info
    e2e_log "sound server at $PULSE_SERVER"
}

# How many streams of the program the sound server plays now.
e2e_sound_streams()
{
    local name=${1:-}
    if [ -n "$name" ]; then
        pactl list sink-inputs 2>/dev/null | grep -c "media.name = \"$name\"" || true
    else
        pactl list sink-inputs 2>/dev/null | grep -c "application.name = \"Brevant Log\"" || true
    fi
}

# Waits until the program has $1 streams on the sound server (within $2 seconds), or $1
# streams of the file named $3 (each stream carries the name of the file it plays).
e2e_wait_sound_streams()
{
    local count=$1 seconds=${2:-$E2E_STEP_TIMEOUT} name=${3:-}
    local deadline=$((SECONDS + seconds))
    until [ "$(e2e_sound_streams "$name")" = "$count" ]; do
        e2e_program_running || e2e_fail "the program ended while waiting for $count sound streams ${name:+of $name}"
        ((SECONDS < deadline)) || e2e_fail "the program has $(e2e_sound_streams "$name") sound streams ${name:+of $name}, not $count"
        sleep 0.1
    done
    e2e_log "sound streams of the program${name:+ playing $name}: $count"
}

# Writes a wave file of a square tone $2 milliseconds long (8-bit mono, 8000 frames a second).
e2e_tone_wave()
{
    local file=$1 bytes=$(($2 * 8)) cycle i
    _e2e_le32() { printf '\\x%02x\\x%02x\\x%02x\\x%02x' $(($1 & 255)) $((($1 >> 8) & 255)) $((($1 >> 16) & 255)) $((($1 >> 24) & 255)); }
    cycle=$(printf '\xa0%.0s' 1 2 3 4 5 6 7 8)$(printf '\x60%.0s' 1 2 3 4 5 6 7 8)
    {
        printf "RIFF$(_e2e_le32 $((36 + bytes)))WAVEfmt $(_e2e_le32 16)"
        printf "\\x01\\x00\\x01\\x00$(_e2e_le32 8000)$(_e2e_le32 8000)\\x01\\x00\\x08\\x00data$(_e2e_le32 "$bytes")"
        for ((i = 0; i < bytes / 16; i++)); do printf '%s' "$cycle"; done
    } >"$file"
}

# ---- files ----

# Waits until file $1 exists and holds the bytes matching the extended regex $2.
e2e_wait_file()
{
    local file=$1 pattern=${2:-.} seconds=${3:-$E2E_STEP_TIMEOUT}
    e2e_wait_until "$seconds" "$file does not hold /$pattern/" grep -Eq -- "$pattern" "$file"
}

# ---- the log ----

# Keys one contact into the out-of-state main window as an operator does, up to Enter: the
# call, Tab, the report 599, Tab, the county ($2, DALL unless given).
e2e_key_in_contact()
{
    e2e_wait_active "$E2E_MAIN_TITLE*"
    e2e_type "$1"
    e2e_key Tab
    e2e_type 599
    e2e_key Tab
    e2e_type "${2:-DALL}"
}

# The same, logged with Enter.
e2e_log_contact()
{
    e2e_key_in_contact "$1" "${2:-}"
    e2e_key Return
}

# The same, waited for in log.txt.
e2e_log_contact_stored()
{
    e2e_log_contact "$@"
    e2e_expect_logged "$1"
}

# Waits for the station on mode $1 and band $2 as its preferences hold them (e2e_station_on),
# and fails when a look begun more than $4 ms after $3 (a time in ms, of e2e_now_ms or of
# the radio's stamped log; $5 says what it was) found it elsewhere: a machine too busy to
# look in time sees nothing to fail on. The preferences are written half a second after a
# change: the limit counts it.
e2e_expect_station_on_within()
{
    local mode=$1 band=$2 from_ms=$3 limit_ms=$4 what=$5 looked_ms lacking_ms=
    until
        looked_ms=$(e2e_now_ms)
        e2e_station_on "$mode" "$band"
    do
        e2e_program_running || e2e_fail "the program ended while the station was awaited on $band m $mode"
        ((looked_ms - from_ms <= limit_ms)) \
            || e2e_fail "the station was not on the radio's $band m $mode $((looked_ms - from_ms)) ms after $what" \
                "(it holds $(sed -n '9p;10p' "$E2E_WORK/QSOpref.txt" | tr -d '\r' | tr '\n' ' '))"
        lacking_ms=$((looked_ms - from_ms))
        sleep 0.1
    done
    e2e_log "on $band m $mode at the look begun $((looked_ms - from_ms)) ms after $what" \
        "(the last look that found it elsewhere at ${lacking_ms:-none} ms)"
}

# Whether the station is on that mode and band as its preferences hold them (items 9 and
# 10 of QSOpref.txt), written a moment after each change.
e2e_station_on()
{
    awk -v mode="\"$1\"" -v band="\"$2\"" 'NR == 9 { m = $0 } NR == 10 { b = $0 }
        END { exit !(m == mode && b == band) }' <(tr -d '\r' <"$E2E_WORK/QSOpref.txt")
}

# One contact and its Enter typed quickly, as into a program held still (SIGSTOP), whose
# queue takes every key: the call, the report received, then the fields after it ($4, the
# in-state window's St/Prv/Country, before the county $3 when given).
e2e_type_ahead()
{
    xdotool type --delay 20 -- "$1"
    xdotool key --delay 20 Tab
    xdotool type --delay 20 -- "$2"
    xdotool key --delay 20 Tab
    if [ -n "${4:-}" ]; then
        xdotool type --delay 20 -- "$4"
        xdotool key --delay 20 Tab
    fi
    xdotool type --delay 20 -- "$3"
    xdotool key --delay 20 Return
}

# An in-state rover stands on a county line of the counties given, the first its own:
# Change County, the county-line window, each county and Enter, then Done.
e2e_stand_on_county_line()
{
    e2e_key alt+n
    e2e_wait_active "County Change"
    e2e_key alt+r
    e2e_wait_active "County Change for Rovers"
    local county
    for county in "$@"; do
        e2e_type "$county"
        e2e_key Return
    done
    e2e_key alt+d
    e2e_wait_active "$E2E_MAIN_TITLE*"
    e2e_wait_file "$E2E_WORK/QSOpref.txt" "^\"${1^^}\""
}

# File > Export ADIF File with the proposed power and comment, up to its "Save As" dialog,
# which proposes a file in the data folder (its path in E2E_ADIF).
E2E_ADIF=
e2e_open_adif_save_dialog()
{
    e2e_key alt+f a
    e2e_wait_active "Please enter your transmitter output power."
    e2e_key Return
    e2e_wait_active "Please enter a comment."
    e2e_key Return
    e2e_wait_active "Save As"
    E2E_ADIF=$E2E_HOME/Documents/"Vexol Software"/Texas/TX.adi
}

# The ADIF export written to the proposed file; the closing message stays up for the caller
# to read.
e2e_export_adif()
{
    e2e_open_adif_save_dialog
    e2e_key Return
    e2e_wait_active "File Written Successfully."
}

# The contact's record in log.txt holds that mode, band and frequency ($4, empty for none).
e2e_expect_stored()
{
    local call=$1 mode=$2 band=$3 mhz=$4 record
    record=$(grep "^\"$call\"," "$E2E_WORK/log.txt" | tr -d '\r')
    [[ "$record" == *",\"$mode\",\"$band\","*",\"$mhz\"" ]] \
        || e2e_fail "$call is stored as $record, not in $mode on $band m at '$mhz'"
}

# ---- what the screen shows ----

# The text of the main window as the screen shows it, read by OCR: in black and white, so
# that black text on a coloured line (the message line) reads as well as on grey. One
# thread: tesseract's threads spin, and on a busy machine a reading would take seconds.
e2e_main_window_text()
{
    local win
    win=$(xdotool search --onlyvisible --name "^$E2E_MAIN_TITLE" | head -1) || return 1
    import -window "$win" png:- 2>/dev/null | convert - -colorspace Gray -threshold 45% png:- \
        | OMP_THREAD_LIMIT=1 tesseract - - 2>/dev/null | tr '\n' ' '
}

# Whether the main window shows the text $1 (extended regex).
e2e_main_window_shows() { e2e_main_window_text | grep -Eq -- "$1"; }

# Waits for the main window to say "No Response" and fails when a picture taken more than
# $2 ms after $1 (a time of e2e_now_ms: the first request the radio left unanswered) lacks
# the words; the command $3 describes the requests left unanswered for the message. Each
# reading of the screen begins with its picture; a reading may take a second or more. Logs
# the picture that showed the words and the last that did not.
e2e_expect_told_silent_within()
{
    local asked_ms=$1 limit_ms=$2 unanswered=$3 taken_ms lacking_ms=
    until
        taken_ms=$(e2e_now_ms)
        e2e_main_window_text | grep -q "No Response"
    do
        ((taken_ms - asked_ms <= limit_ms)) \
            || e2e_fail "the main window did not say \"No Response from the radio on COM1\" $((taken_ms - asked_ms)) ms after the first unanswered request (unanswered at $($unanswered) ms)"
        lacking_ms=$((taken_ms - asked_ms))
        sleep 0.1
    done
    e2e_log "told silent on the picture taken $((taken_ms - asked_ms)) ms after the first unanswered request" \
        "(the last without the words at ${lacking_ms:-none} ms; unanswered at $($unanswered) ms)"
}

# The main window's band and mode displays (their captions above them) cut from window $1,
# $2 by $3 pixels inside, into the picture $4. They sit at the same fractions of the window
# at any size: the layout scales with it.
e2e_grab_band_and_mode()
{
    local win=$1 width=$2 height=$3
    import -window "$win" \
        -crop "$((width * 16 / 100))x$((height * 8 / 100))+$((width * 655 / 1000))+$((height * 125 / 1000))" \
        +repage "$4" 2>/dev/null
}

# Pictures of the main window one after another (a few tenths of a second apart, more on a
# busy machine) into the folder $1, each with the time its taking began, in ms, in
# $1/taken ("N MS" a line, the picture $1/N.png), until the file $1/enough exists.
e2e_take_pictures()
{
    local pictures=$1 n=0 win began
    mkdir -p "$pictures"
    : >"$pictures/taken"
    win=$(xdotool search --onlyvisible --name "^$E2E_MAIN_TITLE" | head -1)
    until [ -e "$pictures/enough" ]; do
        n=$((n + 1))
        began=$(e2e_now_ms)
        import -window "$win" "$pictures/$n.png" 2>/dev/null && echo "$n $began" >>"$pictures/taken"
    done
}

# The text of the strip of a picture of the main window beside "Possible Duplicates", where
# "No Response from the radio on COM1" shows: the left two thirds of the window, from 24 %
# of its height down to 31 % (the layout scales with the window).
e2e_read_silence_strip()
{
    local size width height
    size=$(identify -format "%w %h" "$1") || return 1
    read -r width height <<<"$size"
    convert "$1" -crop "$((width * 66 / 100))x$((height * 7 / 100))+0+$((height * 24 / 100))" +repage \
        -colorspace Gray -threshold 45% png:- | OMP_THREAD_LIMIT=1 tesseract - - 2>/dev/null | tr '\n' ' '
}

# The text of the band and mode displays on a picture of the main window, cut as
# e2e_grab_band_and_mode cuts them from the window.
e2e_read_band_and_mode_on()
{
    local size width height
    size=$(identify -format "%w %h" "$1") || return 1
    read -r width height <<<"$size"
    convert "$1" -crop "$((width * 16 / 100))x$((height * 8 / 100))+$((width * 655 / 1000))+$((height * 125 / 1000))" \
        +repage "$1.band.png" && e2e_read_band_and_mode "$1.band.png"
}

# The text of a picture e2e_grab_band_and_mode cut.
e2e_read_band_and_mode()
{
    convert "$1" -scale 300% -colorspace Gray -threshold 45% png:- \
        | OMP_THREAD_LIMIT=1 tesseract - - 2>/dev/null | tr '\n' ' ' | tr -s ' '
}

# Waits until log.txt holds a contact with the call (upper case), and shows the program still runs.
e2e_expect_logged()
{
    e2e_wait_file "$E2E_WORK/log.txt" "^\"$1\","
    e2e_program_running || e2e_fail "the program ended after logging $1"
    e2e_log "logged $1"
}
