#!/usr/bin/env bash
# The built program timed for bursts of spot lines, as an operator runs it: on a display of
# its own (Xvfb with a window manager, as the end-to-end scenarios run it), a working folder
# with the full log of 11,000 contacts, the spotting window connected to a cluster on
# 127.0.0.1 (bench/burst_cluster.py) and its Done leaving the list or the band map shown;
# with "map", the spectrum map is opened over the window by a double click on the band map.
# Then three times: a quiet moment, a burst of 500 lines in one write, and the window
# thread's CPU time for it, from the kernel's account of the thread
# (/proc/PID/task/PID/schedstat), with the time from the burst until the thread was done.
#   bench/program_spot_bursts.sh PROGRAM FULL-LOG-WRITER [list|map] [out|in]
# FULL-LOG-WRITER is build/bench/brevant_full_log; "in" runs the station in Texas. With
# BURST_PROFILE=FILE, the window thread is profiled (perf record) through the bursts; with
# BURST_TRACE=1, each burst's moves of the thread's CPU time are shown (ms after the burst:
# ms of CPU).
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
E2E_SCENARIO=program_spot_bursts
E2E_PROGRAM=$(realpath "$1")
writer=$(realpath "$2")
shown=${3:-map}
window=${4:-out}
E2E_DATA=$(realpath "$here/../data")
E2E_ARTIFACTS=${E2E_ARTIFACTS:-}
export E2E_SCENARIO E2E_PROGRAM E2E_DATA E2E_ARTIFACTS
source "$here/../tests/e2e/harness.sh"
e2e_start_display
e2e_require python3
if [ "$window" = in ]; then e2e_seed_work 0; else e2e_seed_work 1; fi
"$writer" "$E2E_WORK/log.txt" || e2e_fail "the full log was not written"
python3 "$here/burst_cluster.py" "$E2E_TMP/cluster.port" >"$E2E_TMP/cluster.out" 2>&1 &
cluster=$!
E2E_PIDS+=("$cluster")
e2e_wait_until 30 "the cluster did not start" test -s "$E2E_TMP/cluster.port"
list='#TRUE#'
[ "$shown" = map ] && list='#FALSE#'
e2e_write_records "$E2E_WORK/PackSpot.txt" '"9600"' '"N"' '"8"' '"1"' 1 '"N"' '"Telnet"' 0 3 0 "$list" '"03"' \
    "\"$(cat "$E2E_TMP/cluster.port")\"" '"127.0.0.1"'

e2e_start_to_main_window
e2e_key ctrl+d
e2e_wait_active " DX Spotting Setup"
sleep 1
e2e_type "W1AW"
e2e_key Return
sleep 1
e2e_key alt+d
e2e_wait_active "$E2E_MAIN_TITLE*"
sleep 1
if [ "$shown" = map ]; then
    # The band map's background under its line, where no spot label goes.
    win=$(xdotool getactivewindow)
    e2e_window_geometry "$win"
    xdotool mousemove --sync $((X + WIDTH / 2)) $((Y + HEIGHT - 6)) click --repeat 2 --delay 80 1
    e2e_wait_until 15 "the spectrum map did not open" bash -c "[ \"\$(xdotool getactivewindow)\" != $win ]"
    sleep 1
    e2e_log "shown: $(e2e_active_title)"
fi
e2e_screenshot before
for shownWindow in $(xdotool search --onlyvisible --name . 2>/dev/null); do
    e2e_log "on the screen: $(xdotool getwindowname "$shownWindow" 2>/dev/null)"
done

# The window thread's CPU time as the kernel counts it, read every 2 ms from the burst on
# until it has not moved for 150 ms: the burst's CPU time is what it took from the burst to
# its last move before that quiet (a tick of the clocks after it is not counted), its span
# the time from the burst to that last move.
busyAfterBurst()
{
    python3 - "$E2E_PROGRAM_PID" "$cluster" <<'PY'
import os, signal, sys, time
pid, cluster = int(sys.argv[1]), int(sys.argv[2])
path = "/proc/%d/task/%d/schedstat" % (pid, pid)
def cpu():
    with open(path) as f:
        return int(f.read().split()[0])
start = cpu()
t0 = time.monotonic()
os.kill(cluster, signal.SIGUSR1)
last, moved = start, t0
trace = []
while time.monotonic() - moved < 0.15:
    time.sleep(0.002)
    now = cpu()
    if now != last:
        trace.append((time.monotonic() - t0, now - last))
        last, moved = now, time.monotonic()
print("%.1f %.1f" % ((last - start) / 1e6, (moved - t0) * 1e3))
if os.environ.get("BURST_TRACE"): sys.stderr.write(" ".join("%.0f:%.2f" % (t * 1e3, d / 1e6) for t, d in trace) + "\n")
PY
}
results=()
if [ -n "${BURST_PROFILE:-}" ]; then
    perf record -F 20000 --call-graph dwarf,16384 -t "$E2E_PROGRAM_PID" -o "$BURST_PROFILE" >"$E2E_TMP/perf.out" 2>&1 &
    profiler=$!
    E2E_PIDS+=("$profiler")
    sleep 1
fi
for burst in 1 2 3; do
    sleep 2
    read -r cpu span < <(busyAfterBurst 2>>"$E2E_TMP/trace.txt")
    e2e_log "burst $burst: the window thread's CPU $cpu ms, busy from the burst for $span ms"
    results+=("$cpu")
done
if [ -n "${BURST_PROFILE:-}" ]; then
    kill -INT "$profiler"
    wait "$profiler"
fi
[ -n "${BURST_TRACE:-}" ] && cat "$E2E_TMP/trace.txt"
e2e_screenshot after
e2e_expect_running
median=$(printf '%s\n' "${results[@]}" | sort -n | sed -n 2p)
echo "$window window, $shown: ${results[*]} ms; median $median ms"
