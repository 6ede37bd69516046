# A Kenwood asked "IF;" for its frequency and "MD;" for its mode, every 100 ms on a
# 4800-baud 8N2 line. Its information answers come whole at first: a contact is logged on
# 20 m in CW at 14.074. Then the line starts taking a byte out of every information answer
# before the mode, just as the operator turns the radio to 7.030 MHz LSB; the mode answers
# still come whole. The frequency goes unread, and within the span after which a quiet
# radio is told silent the main window says "No Response from the radio on COM1"; the log
# stays on 20 m. The frequency gone unread goes with no contact: two contacts logged
# meanwhile carry none, and the window still says the radio does not answer. The line
# heals: the words go, and the next contact is logged on 40 m phone at 7.030.
e2e_require tesseract
e2e_start_with_fake_radio Kenwood "IF;" "MD;" --if-length 38 --if-damage drop

polls() { grep -c '^took IF' "$E2E_RADIO_LOG" 2>/dev/null || true; }
polled() { (($(polls) >= $1)); }
no_response="No Response from the radio on COM1"

e2e_wait_until 15 "the radio is not polled" polled 10
e2e_log_contact_stored K5AA
e2e_expect_stored K5AA CW 20 14.074

kill -USR2 "$E2E_RADIO_PID"
e2e_wait_file "$E2E_RADIO_LOG" '^damage on$' 5
kill -USR1 "$E2E_RADIO_PID"
e2e_wait_file "$E2E_RADIO_LOG" '^moved to 7030000 1$' 5
unread_since=$SECONDS
e2e_wait_file "$E2E_RADIO_LOG" '^damaged ' 5
# 3 s without the frequency, a poll or two, and the time a reading of the screen takes on
# a busy machine (the span itself is the poll tests' to hold to).
e2e_wait_until 12 "the main window does not say \"$no_response\"" e2e_main_window_shows "No Response"
e2e_log "told silent $((SECONDS - unread_since)) s after the frequency went unread: $(e2e_main_window_text)"
e2e_screenshot frequency-unread
e2e_key ctrl+r
e2e_wait_active " Rig Interface Setup"
e2e_screenshot rig-window-frequency-unread
e2e_key alt+F4
e2e_wait_active "$E2E_MAIN_TITLE*"
# The mode the radio's mode answers still give, on the band the log had, and no frequency.
e2e_log_contact_stored K5AB
e2e_expect_stored K5AB PH 20 ""
e2e_log_contact_stored K5AC
e2e_expect_stored K5AC PH 20 ""
e2e_main_window_shows "No Response" \
    || e2e_fail "the main window no longer says \"$no_response\" once contacts are stored: $(e2e_main_window_text)"

kill -USR2 "$E2E_RADIO_PID"
e2e_wait_file "$E2E_RADIO_LOG" '^damage off$' 5
answering() { ! e2e_main_window_shows "No Response"; }
e2e_wait_until 12 "the main window still says \"$no_response\"" answering
e2e_log_contact_stored K5AD
e2e_expect_stored K5AD PH 40 7.030
e2e_log "the radio took $(polls) polls, $(grep -c '^damaged' "$E2E_RADIO_LOG") information answers damaged"
e2e_expect_running 1
