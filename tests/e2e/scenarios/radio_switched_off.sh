# A Kenwood on 14.074 MHz in CW, asked "FA;" and "MD;" every 100 ms on a 4800-baud 8N2
# line; a contact is logged on 20 m in CW at 14.074. Then the radio is switched off (its
# program held still, so that the line stays but nothing answers): within the span after
# which a quiet radio is told silent the main window says "No Response from the radio on
# COM1", and it goes on saying so through a contact keyed and stored meanwhile (on 20 m,
# the band the log has) and a duplicate of it typed after. Switched on again, the radio
# answers, the words go, and the next contact is logged at its frequency.
[ -n "${E2E_FAKE_RADIO:-}" ] && [ -x "$E2E_FAKE_RADIO" ] || e2e_fail "no fake radio (E2E_FAKE_RADIO)"
e2e_require tesseract
e2e_seed_work
radio_log=$E2E_TMP/radio.log
"$E2E_FAKE_RADIO" --link "$E2E_TMP/com1" --baud 4800 --stop-bits 2 --log "$radio_log" >"$E2E_TMP/radio.out" 2>&1 &
radio_pid=$!
E2E_PIDS+=("$radio_pid")
e2e_wait_until 10 "no line for the radio" test -e "$E2E_TMP/com1"
e2e_seed_radio_on_com1 Kenwood "FA;" "MD;"
e2e_start_to_main_window

polls() { grep -c '^took FA' "$radio_log" 2>/dev/null || true; }
polled() { (($(polls) >= $1)); }
no_response="No Response from the radio on COM1"
says_silent() { e2e_main_window_shows "No Response"; }
answering() { ! says_silent; }

e2e_wait_until 15 "the radio is not polled" polled 10
e2e_log_contact K5AA
e2e_expect_logged K5AA
e2e_expect_stored K5AA CW 20 14.074

kill -STOP "$radio_pid"
off_since=$SECONDS
# 3 s without an answer, a poll or two, and the time a reading of the screen takes on a
# busy machine (the span itself is the poll tests' to hold to).
e2e_wait_until 12 "the main window does not say \"$no_response\"" says_silent
e2e_log "told silent $((SECONDS - off_since)) s after the radio was switched off: $(e2e_main_window_text)"

# The contact carries the last frequency read, unless the one before took it.
e2e_log_contact K5AB
e2e_expect_logged K5AB
tr -d '\r' <"$E2E_WORK/log.txt" | grep -q '^"K5AB",.*,"CW","20",.*,"\(14\.074\)\?"$' \
    || e2e_fail "K5AB is stored as $(grep '^"K5AB",' "$E2E_WORK/log.txt")"
says_silent || e2e_fail "the main window no longer says \"$no_response\" once a contact is stored: $(e2e_main_window_text)"
# The duplicate's warning takes the message line (red, which this reading cannot read).
e2e_type K5AB
e2e_key Tab
says_silent || e2e_fail "the main window no longer says \"$no_response\" beside a duplicate: $(e2e_main_window_text)"
e2e_screenshot silent-after-a-contact-and-a-duplicate
e2e_key Escape

kill -CONT "$radio_pid"
e2e_wait_until 12 "the main window still says \"$no_response\" once the radio answers" answering
e2e_log "answering again: $(e2e_main_window_text)"
e2e_log_contact K5AC
e2e_expect_logged K5AC
e2e_expect_stored K5AC CW 20 14.074
e2e_expect_running 1
