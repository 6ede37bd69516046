# A newer radio (an information reply of 38 characters) on 14.074 MHz in CW, read as
# "Kenwood 2" asking "IF;" every 2 s ("2 Sec") on a 4800-baud 8N2 line, is switched off as
# the program starts, the log on 40 m phone. The main window says "No Response from the
# radio on COM1", and a contact logged then stays on 40 m phone with no frequency. Then the
# radio is switched on: from its first answer the poll asks at its fastest rate until the
# form of the radio's reply is learnt, four answers in well under a second where the rate
# chosen would take 6 s, and the words go only once the log has the radio's values: the
# contact logged as soon as they have gone is on 20 m CW at 14.074.
e2e_require tesseract
E2E_POLL_RATE=S e2e_start_with_fake_radio "Kenwood 2" "IF;" "" --if-length 38 --off

no_response="No Response from the radio on COM1"
says_silent() { e2e_main_window_shows "No Response"; }
answering() { ! says_silent; }
unheard() { grep -c '^unheard IF' "$E2E_RADIO_LOG" 2>/dev/null || true; }
asked_while_off() { (($(unheard) >= $1)); }

# Two polls at 2 s and the span of 3 s, and the time a reading of the screen takes.
e2e_wait_until 10 "the radio is not asked" asked_while_off 1
e2e_wait_until 15 "the main window does not say \"$no_response\"" says_silent
e2e_log_contact K5AA
e2e_expect_logged K5AA
e2e_expect_stored K5AA PH 40 ""
e2e_screenshot silent-before-the-radio-is-switched-on

# The answers after the radio is switched on, and when each was taken, in nanoseconds.
kill -HUP "$E2E_RADIO_PID"
e2e_wait_file "$E2E_RADIO_LOG" '^switched on$' 5
answers_at=()
taken=0
deadline=$((SECONDS + 10)) # the next poll comes within 2 s, the next four within 6 s more
while ((${#answers_at[@]} < 4)) && ((SECONDS < deadline)); do
    now=$(sed -n '/^switched on$/,$p' "$E2E_RADIO_LOG" | grep -c '^took IF')
    while ((taken < now)); do
        answers_at+=("$(date +%s%N)")
        taken=$((taken + 1))
    done
    sleep 0.02
done
((${#answers_at[@]} >= 4)) || e2e_fail "the radio was asked ${#answers_at[@]} times in 10 s after it was switched on"
learnt_ms=$(((answers_at[3] - answers_at[0]) / 1000000))
e2e_log "the first four answers came within $learnt_ms ms"
# At the rate chosen the four would take three polls of 2 s; hurried, a few tenths.
((learnt_ms < 3000)) || e2e_fail "the four answers that teach the radio's form took $learnt_ms ms, as at the rate chosen"

e2e_wait_until 12 "the main window still says \"$no_response\" after the radio answered" answering
e2e_log "answering: $(e2e_main_window_text)"
e2e_screenshot followed-after-the-radio-is-switched-on
e2e_log_contact K5AB
e2e_expect_logged K5AB
e2e_expect_stored K5AB CW 20 14.074
e2e_expect_running 1
