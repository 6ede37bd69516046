# An Icom on 14.074 MHz in CW at CI-V address 64, read as "Icom", asked for its frequency
# ("FE FE 64 E0 03 FD") and its mode ("FE FE 64 E0 04 FD") every 10 s ("10 Sec") on a
# 4800-baud 8N2 line that carries every request back to the program before the answer, as
# every CI-V bus does. It is followed: a contact is stored on 20 m CW at 14.074. Then it is
# switched off; the line still carries the requests back, and nothing else. The request
# heard back is no answer: the main window says "No Response from the radio on COM1"
# within 4 s of the first unanswered request, not at a later tick of the poll; no picture
# of the main window taken later than that lacks the words. A contact logged then is
# stored without a frequency. Switched on again, the radio is followed again.
e2e_require tesseract
E2E_POLL_RATE=R e2e_start_with_fake_radio Icom "FE FE 64 E0 03 FD" "FE FE 64 E0 04 FD" --family icom --echo
# What the radio took and did, each line with the time it reached its log, in ms.
e2e_time_radio_log
radio_times=$E2E_RADIO_TIMES

no_response="No Response from the radio on COM1"
says_silent() { e2e_main_window_shows "No Response"; }
answering() { ! says_silent; }
# The times of the requests the radio left unanswered, in ms, the first first.
unheard_at() { awk '$2 == "unheard" { print $1 }' "$radio_times"; }
unheard() { [ -n "$(unheard_at)" ]; }
# The same, counted from the first, each with the command it asked (03, 04).
unheard_after_first() { awk '$2 == "unheard" { if (!n++) t = $1; printf "%s%d (%s)", s, $1 - t, $3; s = ", " }' "$radio_times"; }

# Followed: the station goes from 40 m phone to the radio's 20 m CW once both readings are
# read, the frequency at one tick of the poll and the mode at the next, 10 s later.
e2e_wait_until 25 "the station is not moved to the radio's 20 m CW" e2e_station_on CW 20
e2e_log_contact_stored K5AA
e2e_expect_stored K5AA CW 20 14.074

kill -HUP "$E2E_RADIO_PID"
e2e_wait_file "$E2E_RADIO_LOG" '^switched off$' 5
# The poll's next tick comes within 10 s.
e2e_wait_until 12 "the radio is not asked after it was switched off" unheard
asked_ms=$(unheard_at | head -1)

e2e_expect_told_silent_within "$asked_ms" 4000 unheard_after_first
e2e_screenshot silent
e2e_log_contact_stored K5AB
e2e_expect_stored K5AB CW 20 ""

kill -HUP "$E2E_RADIO_PID"
e2e_wait_file "$E2E_RADIO_LOG" '^switched on$' 5
# Both readings read again, at the poll's next two ticks 10 s apart, and the time a reading
# of the screen takes.
e2e_wait_until 25 "the main window still says \"$no_response\" once the radio answers" answering
e2e_log_contact_stored K5AC
e2e_expect_stored K5AC CW 20 14.074
e2e_expect_running 1
