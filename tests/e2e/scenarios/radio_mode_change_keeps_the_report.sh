# A Kenwood on 14.074 MHz in CW, asked "FA;" and "MD;" every 100 ms on a 4800-baud 8N2
# line; the log follows it to 20 m CW. A call, Tab and "579" typed into the report
# received; then the operator turns the radio to phone (7.030 MHz LSB, then 21.025 MHz
# USB) and back to CW (3.550 MHz), and the log follows each turn. The report still reads
# "579" in phone, the county and Enter follow, and the contact is stored on 80 m in CW at
# 3.550 with the 579 typed: no turn of the radio cut it to "57".
e2e_require tesseract
e2e_start_with_fake_radio Kenwood "FA;" "MD;"

polls() { grep -c '^took FA' "$E2E_RADIO_LOG" 2>/dev/null || true; }
polled() { (($(polls) >= $1)); }
# The radio turned to its next hold, and the log on the mode and band it brings.
turn_radio()
{
    local moved=$1 mode=$2 band=$3
    kill -USR1 "$E2E_RADIO_PID"
    e2e_wait_file "$E2E_RADIO_LOG" "^moved to $moved\$" 5
    e2e_wait_until 10 "the log did not follow the radio to $band m $mode" e2e_station_on "$mode" "$band"
    e2e_log "the log follows the radio to $band m $mode"
}

e2e_wait_until 15 "the radio is not polled" polled 10
e2e_wait_until 10 "the log did not follow the radio to 20 m CW" e2e_station_on CW 20
e2e_wait_active "$E2E_MAIN_TITLE*"
e2e_type K5AA
e2e_key Tab
e2e_type 579

turn_radio "7030000 1" PH 40
turn_radio "21025000 2" PH 15
e2e_main_window_shows '579' || e2e_fail "the report does not read 579 in phone: $(e2e_main_window_text)"
e2e_screenshot report-kept-in-phone
turn_radio "3550000 3" CW 80

e2e_key Tab
e2e_type DALL
e2e_key Return
e2e_expect_logged K5AA
e2e_expect_stored K5AA CW 80 3.550
grep -q '^"K5AA","599","579",' "$E2E_WORK/log.txt" \
    || e2e_fail "K5AA is not stored with the 579 received: $(grep '^"K5AA",' "$E2E_WORK/log.txt")"
e2e_expect_running 1
