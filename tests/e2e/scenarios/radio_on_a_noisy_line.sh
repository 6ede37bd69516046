# A Kenwood-protocol radio on 14.074 MHz in CW, on a 4800-baud 8N2 line polled every
# 100 ms, whose cable picks up the transmitter's RF: now and then, and in bursts, its
# answers come cut, with a byte lost or replaced, a line broken off or noise behind them
# (the fake radio, seeded). The station starts on 40 m phone; every contact is logged on
# 20 m in CW, as the radio holds, whether Enter comes at once after a damaged answer
# reached the program or in a quiet gap between bursts, and the program runs on. A
# contact carries the radio's 14.074 whenever a whole frequency answer went to the program
# within 1.5 s before its Enter, well inside the span of 3 s after which a frequency
# unread is taken back, however long a burst has damaged the mode's answers meanwhile: a
# radio whose answers come damaged is no silent radio. A burst cuts answers that each hold
# the poll for an answer's whole time (0.44 s here), so the longest of the seeded bursts
# leaves the frequency unread for about 2.3 s, and on a busy machine longer: a contact
# entered that far into a burst may go without a frequency, and is not counted. Where a
# reading went unread past the span, the radio is told silent until both its readings are
# read again: a contact entered within a second of the whole answers that end such a gap
# (the program may not have read them yet on a busy machine) is not counted either. The
# scenario keys contacts until nineteen were entered within 1.5 s of a whole answer, past
# such a second.
# The rig window shows what the radio sent.
# A Kenwood on COM1 at 4800 8N2, asked "FA;" and "MD;" every 100 ms; frequency and mode
# from the radio. The radio's log stamps each line with its time and notes every piece of
# answer it sends.
e2e_start_with_fake_radio Kenwood "FA;" "MD;" --rf 11 --stamp --log-sent

polls() { grep -c ' took FA' "$E2E_RADIO_LOG" 2>/dev/null || true; }
damaged() { grep -c ' damaged' "$E2E_RADIO_LOG" 2>/dev/null || true; }
# The times the radio's whole answers $1 ("FA00014074000;" unless given) had gone out, one
# a line: the pieces it sent joined, each byte with the time of its piece.
whole_answers_at()
{
    awk -v answer="${1:-FA00014074000;}" '$2 == "sent" {
            piece = $3
            gsub(/%3B/, ";", piece)
            gsub(/%[0-9A-F][0-9A-F]/, "?", piece)
            for (i = 1; i <= length(piece); i++) {
                sent = sent substr(piece, i, 1)
                at[length(sent)] = $1
            }
        }
        END {
            from = 1
            while ((k = index(substr(sent, from), answer)) > 0) {
                end = from + k - 1 + length(answer) - 1
                print at[end]
                from = end + 1
            }
        }' "$E2E_RADIO_LOG"
}
# The time by which both readings were whole again after the last gap of 2.5 s or more
# between two whole answers of either before $1, 0 where there was none.
recovered_before()
{
    local frequency mode
    frequency=$(whole_answers_at | awk -v t="$1" '$1 > t { exit } NR > 1 && $1 - last >= 2500 { r = $1 } { last = $1 } END { printf "%.0f\n", r }')
    mode=$(whole_answers_at "MD3;" | awk -v t="$1" '$1 > t { exit } NR > 1 && $1 - last >= 2500 { r = $1 } { last = $1 } END { printf "%.0f\n", r }')
    echo $((frequency > mode ? frequency : mode))
}
# Whether a contact entered at $1 must carry the frequency: a whole frequency answer within
# 1.5 s before it, and a second past any gap's end.
frequency_due()
{
    local newest
    newest=$(whole_answers_at | awk -v t="$1" '$1 <= t { w = $1 } END { printf "%.0f\n", w }')
    ((${1} - newest <= 1500 && ${1} - $(recovered_before "$1") >= 1000))
}
e2e_wait_until 15 "the radio is not polled" bash -c "[ \"\$(grep -c ' took FA' '$E2E_RADIO_LOG')\" -ge 10 ]"

# Each contact's call and the time its Enter was pressed.
entered=()
counted=0
for ((i = 0; counted < 19 && i < 40; i++)); do
    call=K5$(printf "\\x$(printf %x $((65 + i / 26)))\\x$(printf %x $((65 + i % 26)))")
    e2e_key_in_contact "$call"
    if ((i % 2 == 0)); then
        # Enter as soon as the next damaged answer has gone to the program.
        before=$(damaged)
        until (($(damaged) > before)); do sleep 0.02; done
    fi
    at=$(e2e_now_ms)
    e2e_key Return
    e2e_expect_logged "$call"
    entered+=("$call $at")
    frequency_due "$at" && counted=$((counted + 1))
done
damaged=$(damaged)
e2e_log "the radio took $(polls) polls and $damaged of its answers were damaged; ${#entered[@]} contacts keyed"
[ "$damaged" -ge 10 ] || e2e_fail "only $damaged answers were damaged: the line was not noisy enough to show anything"
((counted >= 19)) || e2e_fail "only $counted of ${#entered[@]} contacts were entered within 1.5 s of a whole frequency answer past a gap's end"
logged=$(grep -c '^"K5' "$E2E_WORK/log.txt")
[ "$logged" -eq ${#entered[@]} ] || e2e_fail "$logged contacts logged, not ${#entered[@]}"
wrong=$(grep '^"K5' "$E2E_WORK/log.txt" | grep -v ',"CW","20",' || true)
[ -z "$wrong" ] || e2e_fail "$(grep -c . <<<"$wrong") contacts logged other than the radio's 20 m CW: $wrong"
# Each contact against the newest whole frequency answer before its Enter (and, for the
# record, the newest whole mode answer).
first_request=$(awk '$2 == "took" { print $1; exit }' "$E2E_RADIO_LOG")
whole_answers_at >"$E2E_TMP/whole-answers"
whole_answers_at "MD3;" >"$E2E_TMP/whole-mode-answers"
newest_before() { awk -v t="$1" '$1 <= t { w = $1 } END { printf "%.0f\n", w }' "$2"; }
for contact in "${entered[@]}"; do
    read -r call at <<<"$contact"
    newest=$(newest_before "$at" "$E2E_TMP/whole-answers")
    newest_mode=$(newest_before "$at" "$E2E_TMP/whole-mode-answers")
    record=$(grep "^\"$call\"," "$E2E_WORK/log.txt" | tr -d '\r')
    if frequency_due "$at"; then
        [[ "$record" == *',"14.074"' ]] \
            || e2e_fail "$call was entered $((at - newest)) ms after a whole frequency answer went out" \
                "($((at - newest_mode)) ms after a whole mode answer, $((at - first_request)) ms after the first" \
                "request), but is logged as $record"
    elif [[ "$record" != *',"14.074"' ]]; then
        [[ "$record" == *',""' ]] || e2e_fail "$call is logged other than at the radio's 14.074 or without a frequency: $record"
        e2e_log "$call was entered $((at - newest)) ms after a whole frequency answer, $((at - $(recovered_before "$at"))) ms" \
            "after a gap's end, and is logged without a frequency"
    fi
done

e2e_key ctrl+r
e2e_wait_active " Rig Interface Setup"
e2e_screenshot rig-window
e2e_key alt+F4
e2e_wait_active "$E2E_MAIN_TITLE*"
e2e_expect_running 1
