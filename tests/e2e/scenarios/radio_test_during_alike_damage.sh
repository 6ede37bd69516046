# A newer radio (an information reply of 38 characters) on 14.074 MHz in CW, read as
# "Kenwood 2" asking "IF;" every 100 ms on a 4800-baud 8N2 line: once followed, a contact
# is logged on 20 m CW at 14.074. Then the line takes a byte out of every answer before the
# mode, leaving answers of an older radio's 37 characters with the mode slid (phone), and
# the main window says "No Response from the radio on COM1". The operator opens the rig
# window (Ctrl+R) and, by keyboard, presses Test, then End Test and Test again (the port
# closed and opened again), then Done (which tests too), each followed by more answers
# damaged alike than the dozen of sixteen that confirm a form. None is read: 5 s after Done
# the main window still says "No Response", a contact keyed then is stored on 20 m CW
# without a frequency, and the main window's band and mode displays, sampled from before
# the damage until after the line heals, always show 20 m CW, never phone. The line heals:
# without another Test the words go, the next contact is on 20 m CW at 14.074, and the radio
# turned to 7.030 MHz LSB is followed: the contact after is on 40 m phone at 7.030.
e2e_require tesseract

e2e_start_with_fake_radio "Kenwood 2" "IF;" "" --if-length 38 --if-damage drop

# What the radio took and did, each line with the time it reached its log, in ms.
e2e_time_radio_log
radio_times=$E2E_RADIO_TIMES

took() { grep -c '^took IF' "$E2E_RADIO_LOG" 2>/dev/null || true; }
polled() { (($(took) >= $1)); }
damaged() { grep -c '^damaged' "$E2E_RADIO_LOG" 2>/dev/null || true; }
damaged_since() { (($(damaged) - $1 >= $2)); }
# No request has reached the radio for $1 ms.
quiet_for()
{
    local last
    last=$(awk '$2 == "took" { t = $1 } END { print t == "" ? 0 : t }' "$radio_times")
    (($(e2e_now_ms) - last >= $1))
}
no_response="No Response from the radio on COM1"
says_silent() { e2e_main_window_shows "No Response"; }
answering() { ! says_silent; }

# The station starts on 40 m phone. The radio is followed once a dozen whole answers have
# confirmed its form (about 1.5 s), and the preferences hold its band and mode within half
# a second.
e2e_wait_until 15 "the log did not follow the radio to 20 m CW" e2e_station_on CW 20
e2e_log_contact_stored K5AA
e2e_expect_stored K5AA CW 20 14.074

# The main window's band and mode displays (their captions above them), cut from the
# window one screenshot after another until the scenario has seen enough; each sample's
# number and the times its taking began and ended go to "taken". The displays sit at the
# same fractions of the window at any size. The rig window, open for a while, lies over
# them: a sample taken while it shows is dropped.
samples=$E2E_TMP/band-and-mode
mkdir -p "$samples"
: >"$samples/taken"
rig_window_shown() { xdotool search --onlyvisible --name "^ Rig Interface Setup" >/dev/null 2>&1; }
sample_band_and_mode()
{
    local n=0 win width height began deadline=$((SECONDS + 180))
    win=$(xdotool search --onlyvisible --name "^$E2E_MAIN_TITLE" | head -1)
    read -r width height < <(xwininfo -id "$win" 2>/dev/null \
        | awk '/^ *Width:/ { w = $2 } /^ *Height:/ { h = $2 } END { print w + 0, h + 0 }')
    until [ -e "$samples/enough" ] || ((SECONDS >= deadline)); do
        if rig_window_shown; then
            sleep 0.1
            continue
        fi
        n=$((n + 1))
        began=$(e2e_now_ms)
        e2e_grab_band_and_mode "$win" "$width" "$height" "$samples/$n.png" || continue
        rig_window_shown || echo "$n $began $(e2e_now_ms)" >>"$samples/taken"
    done
}
sample_band_and_mode &
sampler=$!
E2E_PIDS+=("$sampler")

kill -USR2 "$E2E_RADIO_PID"
e2e_wait_file "$E2E_RADIO_LOG" '^damage on$' 5
damage_on=$(e2e_now_ms)
# 3 s without a reading, a poll or two, and the time a reading of the screen takes.
e2e_wait_until 12 "the main window does not say \"$no_response\" while every answer loses a byte" says_silent
e2e_log "told silent $(($(e2e_now_ms) - damage_on)) ms after the damage began, $(damaged) answers damaged"
e2e_screenshot silent-while-every-answer-loses-a-byte

# Each damaged answer is followed by a quiet line before the next request (about 0.2 s an
# answer); the old fault confirmed their form from a dozen of them about 1.5 s after Test.
# 16 (the sixteen the dozen is counted in) are well past that.
enough_damaged_since()
{
    local from=$1 what=$2
    e2e_wait_until 10 "fewer than 16 answers were damaged after $what" damaged_since "$from" 16
    e2e_log "16 answers damaged within $(($(e2e_now_ms) - $3)) ms after $what"
}

# The rig window opens with the focus on its list of radios. Shift+Tab goes back round the
# buttons (Done, Copy, Change Frequency, End Test) to Test, passing no request box, whose
# focus would end the test. Tab from Test is End Test, which stops the poll and closes the
# port, and moves the focus on to Change Frequency, from which Shift+Tab is Test again:
# the poll going quiet after End Test shows Test had the focus when Space pressed it.
e2e_key ctrl+r
e2e_wait_active " Rig Interface Setup"
e2e_key shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab space
enough_damaged_since "$(damaged)" Test "$(e2e_now_ms)"
e2e_screenshot rig-window-tested-during-damage
e2e_key Tab space
# Quiet for ten of the poll's intervals: the poll has stopped.
e2e_wait_until 10 "End Test did not stop the poll" quiet_for 1000
asked=$(took)
from=$(damaged)
e2e_key shift+Tab space
pressed=$(e2e_now_ms)
# Test polls at once.
e2e_wait_until 5 "Test after End Test did not poll the radio again" polled $((asked + 1))
enough_damaged_since "$from" "End Test and Test" "$pressed"
e2e_screenshot rig-window-tested-again-during-damage
e2e_key alt+d
e2e_wait_active "$E2E_MAIN_TITLE*"
done_at=$(e2e_now_ms)
from=$(damaged)
enough_damaged_since "$from" Done "$done_at"
while (($(e2e_now_ms) - done_at < 5000)); do sleep 0.2; done
e2e_log "$(($(damaged) - from)) answers damaged in the $(($(e2e_now_ms) - done_at)) ms after Done"
says_silent || e2e_fail "the main window no longer says \"$no_response\" 5 s after Done: $(e2e_main_window_text)"
e2e_log_contact_stored K5AB
e2e_expect_stored K5AB CW 20 ""
says_silent || e2e_fail "the main window no longer says \"$no_response\" once a contact is stored: $(e2e_main_window_text)"
e2e_screenshot silent-after-test-and-done

kill -USR2 "$E2E_RADIO_PID"
e2e_wait_file "$E2E_RADIO_LOG" '^damage off$' 5
damage_off=$(e2e_now_ms)
e2e_wait_until 12 "the main window still says \"$no_response\" once the line healed" answering
e2e_log "answering $(($(e2e_now_ms) - damage_off)) ms after the line healed"
e2e_log_contact_stored K5AC
e2e_expect_stored K5AC CW 20 14.074
touch "$samples/enough"
wait "$sampler"

# Every sample shows 20 m CW, never phone; one at least was taken between Done and the line
# healing. Samples alike are read once.
declare -A reading_of
read_count=0
after_done=0
while read -r n began ended; do
    sum=$(md5sum <"$samples/$n.png")
    [ -n "${reading_of[$sum]+set}" ] || reading_of[$sum]=$(e2e_read_band_and_mode "$samples/$n.png")
    text=${reading_of[$sum]}
    shown=${text^^}
    [[ "$shown" == *PH* ]] \
        && e2e_fail "the main window showed phone $((began - damage_on)) ms after the damage began: '$text'"
    [[ "$shown" =~ MODE[^A-Z0-9]+([A-Z]+) && "${BASH_REMATCH[1]}" == CW && "$shown" =~ (^|[^0-9])20([^0-9]|$) ]] \
        || e2e_fail "the band and mode displays read other than 20 m CW $((began - damage_on)) ms after the damage began: '$text'"
    read_count=$((read_count + 1))
    ((began > done_at && ended < damage_off)) && after_done=$((after_done + 1))
done <"$samples/taken"
e2e_log "the band and mode displays read 20 m CW in all $read_count samples, $after_done of them between Done and the line healing"
((after_done >= 1)) || e2e_fail "no sample of the band and mode displays was taken between Done and the line healing"

e2e_turn_radio_and_log K5AD
e2e_screenshot followed-after-the-line-healed
e2e_log "the radio took $(took) polls, $(damaged) answers damaged"
e2e_expect_running 1
