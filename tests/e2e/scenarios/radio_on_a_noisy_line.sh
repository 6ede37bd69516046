# A Kenwood-protocol radio on 14.074 MHz in CW, on a 4800-baud 8N2 line polled every
# 100 ms, whose cable picks up the transmitter's RF: now and then, and in bursts, its
# answers come cut, with a byte lost or replaced, a line broken off or noise behind them
# (the fake radio, seeded). The station starts on 40 m phone; every contact is logged on
# 20 m in CW at 14.074, as the radio holds, whether Enter comes at once after a damaged
# answer reached the program or in a quiet gap between bursts, and the program runs on.
# The rig window shows what the radio sent.
# A Kenwood on COM1 at 4800 8N2, asked "FA;" and "MD;" every 100 ms; frequency and mode
# from the radio.
e2e_start_with_fake_radio Kenwood "FA;" "MD;" --rf 11

polls() { grep -c '^took FA' "$E2E_RADIO_LOG" 2>/dev/null || true; }
damaged() { grep -c '^damaged' "$E2E_RADIO_LOG" 2>/dev/null || true; }
e2e_wait_until 15 "the radio is not polled" bash -c "[ \"\$(grep -c '^took FA' '$E2E_RADIO_LOG')\" -ge 10 ]"
calls=(K5AA K5AB K5AC K5AD K5AE K5AF K5AG K5AH K5AI K5AJ K5AK K5AL K5AM K5AN K5AO K5AP K5AQ K5AR K5AS)
for i in "${!calls[@]}"; do
    call=${calls[i]}
    e2e_key_in_contact "$call"
    if ((i % 2 == 0)); then
        # Enter as soon as the next damaged answer has gone to the program.
        before=$(damaged)
        until (($(damaged) > before)); do sleep 0.02; done
    fi
    e2e_key Return
    e2e_expect_logged "$call"
done
damaged=$(damaged)
e2e_log "the radio took $(polls) polls and $damaged of its answers were damaged"
[ "$damaged" -ge 10 ] || e2e_fail "only $damaged answers were damaged: the line was not noisy enough to show anything"
logged=$(grep -c '^"K5A' "$E2E_WORK/log.txt")
[ "$logged" -eq ${#calls[@]} ] || e2e_fail "$logged contacts logged, not ${#calls[@]}"
wrong=$(grep '^"K5A' "$E2E_WORK/log.txt" | grep -v ',"CW","20",' || true)
[ -z "$wrong" ] || e2e_fail "$(grep -c . <<<"$wrong") contacts logged other than the radio's 20 m CW: $wrong"
wrong=$(grep '^"K5A' "$E2E_WORK/log.txt" | grep -v '14\.074' || true)
[ -z "$wrong" ] || e2e_fail "logged other than the radio's 14.074: $wrong"

e2e_key ctrl+r
e2e_wait_active " Rig Interface Setup"
e2e_screenshot rig-window
e2e_key alt+F4
e2e_wait_active "$E2E_MAIN_TITLE*"
e2e_expect_running 1
