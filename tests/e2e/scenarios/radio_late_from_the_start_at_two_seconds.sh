# A newer radio read as "Kenwood 2" on 14.074 MHz in CW whose every answer comes a second
# after its request (as over a network link or a slow converter), asked "IF;" every 2 s
# ("2 Sec") on a 4800-baud 8N2 line, the log starting on 40 m phone. The program has its
# form to learn, a dozen answers that take 13 s at that pace: until the radio is read the
# main window says "No Response from the radio on COM1", from 3 s after the first request
# (no picture of the main window taken 4 s after it lacks the words). The log then follows
# the radio: the station is on its 20 m CW within 30 s of the first request, the words go,
# and the next contact is stored on 20 m CW at 14.074.
e2e_require tesseract
E2E_POLL_RATE=S e2e_start_with_fake_radio "Kenwood 2" "IF;" "" --if-length 38 --late 1000 --stamp

e2e_wait_file "$E2E_RADIO_LOG" ' took IF$' 10
first_at=$(e2e_radio_stamp '^took IF$')
# The requests and the answers' first bytes, counted from the first request.
requests_from_first() { awk -v t="$first_at" '$2 == "took" { printf "%s%d", s, $1 - t; s = ", " }' "$E2E_RADIO_LOG"; }

e2e_expect_told_silent_within "$first_at" 4000 requests_from_first
e2e_screenshot told-silent-at-the-start
e2e_expect_station_on_within CW 20 "$first_at" 30500 "the first request"
answering() { ! e2e_main_window_shows "No Response"; }
# The answer that completed the reading has come; a reading of the screen takes a second or
# more on a busy machine.
e2e_wait_until 10 "the main window still says \"No Response\" once the log follows the radio" answering
e2e_log_contact_stored K5AA
e2e_expect_stored K5AA CW 20 14.074
e2e_expect_running 1
