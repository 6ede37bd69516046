# A newer radio read as "Kenwood 2" asking "IF;" every 10 s ("10 Sec") on a 4800-baud 8N2
# line is switched off as the program starts. The main window says "No Response from the
# radio on COM1" as the span of 3 s after the first request ends, not at the poll's next
# tick 5 s or more later: within 4.5 s of the main window showing, and the time a reading of
# the screen takes. A contact logged then goes on the log's band and mode, without a
# frequency.
e2e_require tesseract
E2E_POLL_RATE=R e2e_start_with_fake_radio "Kenwood 2" "IF;" "" --if-length 38 --off
shown_ns=$(date +%s%N)

says_silent() { e2e_main_window_shows "No Response"; }
e2e_wait_until 10 "the main window does not say \"No Response from the radio on COM1\"" says_silent
told_ms=$((($(date +%s%N) - shown_ns) / 1000000))
e2e_log "told silent $told_ms ms after the main window showed: $(e2e_main_window_text)"
e2e_screenshot silent-from-the-start
# One reading of the screen takes up to a second on a busy machine.
((told_ms <= 4500 + 1500)) || e2e_fail "told silent only $told_ms ms after the main window showed"
e2e_log_contact K5AA
e2e_expect_logged K5AA
e2e_expect_stored K5AA PH 40 ""
e2e_expect_running 1
