# A Kenwood 2 asks only "IF;" and reads the radio's information reply, whose length is the
# radio's own: 38 characters on the newer radios, fewer on the older ones. On a 4800-baud
# 8N2 line polled every 100 ms, three radios in turn (the fake radio, started again between
# them; the program opens its line again by itself, and keeps the form the radio before
# confirmed until the operator chooses the radio type again in the rig window's list and
# presses "Done"): one of 37 characters on a cable that picks up the transmitter's RF
# (seeded), one of 38, one of 29. Each starts on 14.074 MHz
# in CW and the station on 40 m phone (where the radio before left it): a contact is logged
# on 20 m at 14.074, in CW where the radio's reply carries its mode (37, 38) and in the
# station's phone where it does not (29); the radio moved to 7.030 MHz LSB, the next
# contact is logged on 40 m phone at 7.030.
# On the noisy line Enter comes as soon as a damaged answer reached the program: it moves
# neither band nor mode. The rig window shows what the radio sent.
[ -n "${E2E_FAKE_RADIO:-}" ] && [ -x "$E2E_FAKE_RADIO" ] || e2e_fail "no fake radio (E2E_FAKE_RADIO)"
e2e_seed_work
# A Kenwood 2 on COM1 at 4800 8N2, asked "IF;" (no mode request) every 100 ms; frequency
# and mode from the radio.
e2e_seed_radio_on_com1 "Kenwood 2" "IF;" ""

radio_pid=
radio_log=
# The fake radio answering "IF;" at that length, with any further options (--rf SEED).
start_radio()
{
    local length=$1
    shift
    radio_log=$E2E_TMP/radio-$length.log
    "$E2E_FAKE_RADIO" --link "$E2E_TMP/com1" --baud 4800 --stop-bits 2 --if-length "$length" --log "$radio_log" \
        "$@" >"$E2E_TMP/radio-$length.out" 2>&1 &
    radio_pid=$!
    E2E_PIDS+=("$radio_pid")
    e2e_wait_until 10 "no line for the radio of $length characters" test -e "$E2E_TMP/com1"
    e2e_log "a radio answering IF; with $length characters${*:+ ($*)}"
}
stop_radio()
{
    kill "$radio_pid"
    e2e_wait_until 10 "the fake radio did not end" bash -c "! kill -0 $radio_pid"
    wait "$radio_pid" 2>/dev/null
    local kept=() pid
    for pid in "${E2E_PIDS[@]}"; do
        [ "$pid" = "$radio_pid" ] || kept+=("$pid")
    done
    E2E_PIDS=("${kept[@]}")
}
# The answers that went out whole since the radio last moved (or started): the polls it
# took less the answers damaged. The last one taken may still be on its way.
whole_answers()
{
    awk '/^moved/ { n = 0 } /^took IF/ { ++n } /^damaged/ { --n } END { print n + 0 }' "$radio_log" 2>/dev/null \
        || echo 0
}
at_least_whole() { (($(whole_answers) >= $1)); }
damaged() { grep -c '^damaged' "$radio_log" 2>/dev/null || true; }
damaged_since() { (($(damaged) > $1)); }

# A contact keyed in and logged with Enter; with "after-damage", Enter comes as soon as the
# next damaged answer has gone to the program (one answer in 20 begins a burst).
log_contact()
{
    local call=$1 when=${2:-}
    e2e_key_in_contact "$call"
    if [ "$when" = after-damage ]; then
        e2e_wait_until 10 "no answer damaged before Enter" damaged_since "$(damaged)"
    fi
    e2e_key Return
    e2e_expect_logged "$call"
}

# Another radio on the same line: the operator chooses the radio type again, as the README
# says, in the rig window's list (another type, then "Kenwood 2" with its own requests, "IF;"
# alone) and presses "Done", which tests it: its form is learnt anew.
choose_the_radio_again()
{
    e2e_key ctrl+r
    e2e_wait_active " Rig Interface Setup"
    e2e_click_at 0.1 0.3 # into the list, on a type below "Kenwood 2"
    # "None", then down the list to "Kenwood 2": None, Elecraft, Icom, Icom 735, Kenwood.
    e2e_key Home Down Down Down Down Down
    e2e_key alt+d
    e2e_wait_active "$E2E_MAIN_TITLE*"
}

# The radio started last: a contact where it starts, one after it moved to 7.030 MHz LSB.
# $1: the reply's length, $2: the first contact's mode, $3 and $4: the calls, $5:
# "after-damage" or nothing.
radio_round()
{
    local length=$1 mode=$2 first=$3 second=$4 when=${5:-}
    # The form is learnt from a dozen whole answers: under 2 s, as a poll waits for its
    # answer (0.12 s on this line).
    e2e_wait_until 15 "the radio of $length characters is not polled" at_least_whole 12
    log_contact "$first" "$when"
    e2e_expect_stored "$first" "$mode" 20 14.074
    kill -USR1 "$radio_pid"
    e2e_wait_file "$radio_log" '^moved to 7030000 1$' 5
    # A few polls after the move, behind a burst of up to 8 damaged answers: 11 polls.
    e2e_wait_until 5 "the radio of $length characters is not polled after its move" at_least_whole 3
    log_contact "$second" "$when"
    e2e_expect_stored "$second" PH 40 7.030
    e2e_log "the radio of $length characters took $(grep -c '^took IF' "$radio_log") polls, $(damaged) answers damaged"
}

start_radio 37 --rf 68
e2e_start_to_main_window
radio_round 37 CW K5AA K5AB after-damage
(($(damaged) >= 2)) || e2e_fail "only $(damaged) answers were damaged: the line was not noisy"
e2e_key ctrl+r
e2e_wait_active " Rig Interface Setup"
e2e_screenshot rig-window
e2e_key alt+F4
stop_radio
start_radio 38
choose_the_radio_again
radio_round 38 CW K5AC K5AD
stop_radio
start_radio 29
choose_the_radio_again
radio_round 29 PH K5AE K5AF
e2e_expect_running 1
