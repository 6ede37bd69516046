# A Kenwood on 14.074 MHz in CW, asked "FA;" and "MD;" every 100 ms on a 4800-baud 8N2
# line; a contact is logged on 20 m in CW at 14.074. Then the radio is switched off (its
# program held still, so that the line stays but nothing answers): within the span after
# which a quiet radio is told silent the main window says "No Response from the radio on
# COM1", and it goes on saying so through a contact keyed and stored meanwhile (on 20 m,
# the band the log has, without a frequency) and a duplicate of it typed after. Switched
# on again, the radio answers, the words go, and the next contact is logged at its
# frequency.
e2e_require tesseract
e2e_start_with_fake_radio Kenwood "FA;" "MD;"

polls() { grep -c '^took FA' "$E2E_RADIO_LOG" 2>/dev/null || true; }
polled() { (($(polls) >= $1)); }
no_response="No Response from the radio on COM1"
says_silent() { e2e_main_window_shows "No Response"; }
answering() { ! says_silent; }

e2e_wait_until 15 "the radio is not polled" polled 10
e2e_log_contact K5AA
e2e_expect_logged K5AA
e2e_expect_stored K5AA CW 20 14.074

kill -STOP "$E2E_RADIO_PID"
off_since=$SECONDS
# 3 s without an answer, a poll or two, and the time a reading of the screen takes on a
# busy machine (the span itself is the poll tests' to hold to).
e2e_wait_until 12 "the main window does not say \"$no_response\"" says_silent
e2e_log "told silent $((SECONDS - off_since)) s after the radio was switched off: $(e2e_main_window_text)"

# The contact carries no frequency: the last one read has gone unread past the span.
e2e_log_contact K5AB
e2e_expect_logged K5AB
e2e_expect_stored K5AB CW 20 ""
says_silent || e2e_fail "the main window no longer says \"$no_response\" once a contact is stored: $(e2e_main_window_text)"
# The duplicate's warning takes the message line (red, which this reading cannot read).
e2e_type K5AB
e2e_key Tab
says_silent || e2e_fail "the main window no longer says \"$no_response\" beside a duplicate: $(e2e_main_window_text)"
e2e_screenshot silent-after-a-contact-and-a-duplicate
e2e_key Escape

kill -CONT "$E2E_RADIO_PID"
e2e_wait_until 12 "the main window still says \"$no_response\" once the radio answers" answering
e2e_log "answering again: $(e2e_main_window_text)"
e2e_log_contact K5AC
e2e_expect_logged K5AC
e2e_expect_stored K5AC CW 20 14.074
e2e_expect_running 1
