# A newer radio read as "Kenwood 2" asking "IF;" every 10 s ("10 Sec") on a 4800-baud 8N2
# line is switched off as the program starts. The main window says "No Response from the
# radio on COM1" as the span of 3 s after the first request ends, not at the poll's next
# tick 5 s or more later: no picture of the main window taken 4.5 s after it showed (and a
# second for a busy machine to paint) lacks the words. A contact logged then goes on the
# log's band and mode, without a frequency.
e2e_require tesseract
E2E_POLL_RATE=R e2e_start_with_fake_radio "Kenwood 2" "IF;" "" --if-length 38 --off
shown_ms=$(e2e_now_ms)

# Each reading of the screen begins with its picture; a reading may take a second or more.
until
    taken_ms=$(e2e_now_ms)
    e2e_main_window_text | grep -q "No Response"
do
    ((taken_ms - shown_ms <= 5500)) \
        || e2e_fail "the main window did not say \"No Response\" $((taken_ms - shown_ms)) ms after it showed"
    sleep 0.1
done
e2e_log "told silent on the picture taken $((taken_ms - shown_ms)) ms after the main window showed"
e2e_screenshot silent-from-the-start
e2e_log_contact_stored K5AA
e2e_expect_stored K5AA PH 40 ""
e2e_expect_running 1
