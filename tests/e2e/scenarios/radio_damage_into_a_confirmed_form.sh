# An older radio whose information reply is 37 characters, read as "Kenwood 2" asking "IF;"
# every 100 ms on a 4800-baud 8N2 line, in CW on 14.074 MHz: once its own answers have
# confirmed its form, a contact is logged on 20 m CW at 14.074. Then for 10 s the line adds
# a digit before the mode to every answer, which leaves answers of the newer radios' length
# with the mode slid by a place (phone); twenty or more of them, as the poll waits out each
# damaged answer's time before it asks again. None is read: the main
# window says "No Response from the radio on COM1" during the run, and two contacts logged
# in it stay on 20 m CW, without a frequency. The line heals: the radio's own answers are
# read again at once, without a new test, the words go, the next contact is on 20 m CW at
# 14.074, and the radio turned to 7.030 MHz LSB is followed: the contact after is on 40 m
# phone at 7.030.
e2e_require tesseract
e2e_start_with_fake_radio "Kenwood 2" "IF;" "" --if-length 37 --if-damage insert

took() { grep -c '^took IF' "$E2E_RADIO_LOG" 2>/dev/null || true; }
polled() { (($(took) >= $1)); }
damaged() { grep -c '^damaged' "$E2E_RADIO_LOG" 2>/dev/null || true; }
no_response="No Response from the radio on COM1"
says_silent() { e2e_main_window_shows "No Response"; }
answering() { ! says_silent; }

# The form is confirmed by a dozen answers, hurried: 30 answers are well past them (a poll
# waits for its answer, about 0.12 s on this line).
e2e_wait_until 15 "the radio is not polled" polled 30
e2e_log_contact_stored K5AA
e2e_expect_stored K5AA CW 20 14.074

kill -USR2 "$E2E_RADIO_PID"
e2e_wait_file "$E2E_RADIO_LOG" '^damage on$' 5
damage_from=$SECONDS
# 3 s without a reading, a poll or two, and the time a reading of the screen takes.
e2e_wait_until 12 "the main window does not say \"$no_response\" while every answer gains a digit" says_silent
e2e_log "told silent $((SECONDS - damage_from)) s into the run, $(damaged) answers damaged: $(e2e_main_window_text)"
e2e_screenshot silent-while-every-answer-gains-a-digit
e2e_log_contact_stored K5AB
e2e_expect_stored K5AB CW 20 ""
# The rest of the 10 s run, a contact logged near its end.
while ((SECONDS - damage_from < 9)); do sleep 0.2; done
e2e_log_contact_stored K5AC
e2e_expect_stored K5AC CW 20 ""
says_silent || e2e_fail "the main window no longer says \"$no_response\" during the run: $(e2e_main_window_text)"
kill -USR2 "$E2E_RADIO_PID"
e2e_wait_file "$E2E_RADIO_LOG" '^damage off$' 5
run=$(damaged)
e2e_log "the run lasted $((SECONDS - damage_from)) s: $run answers gained a digit"
# More than the twelve in a row that once replaced a form.
((run >= 15)) || e2e_fail "only $run answers were damaged: the run was too short to show anything"

e2e_wait_until 12 "the main window still says \"$no_response\" once the line healed" answering
e2e_log_contact_stored K5AD
e2e_expect_stored K5AD CW 20 14.074
e2e_turn_radio_and_log K5AE
e2e_screenshot followed-after-the-run
e2e_log "the radio took $(took) polls, $(damaged) answers damaged"
e2e_expect_running 1
