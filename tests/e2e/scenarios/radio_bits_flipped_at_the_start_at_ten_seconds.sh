# A newer radio read as "Kenwood 2" on 14.074 MHz in CW, asked "IF;" every 10 s ("10 Sec")
# on a 4800-baud 8N2 line, the log starting on 40 m phone. For the first 30 s from the
# program's first request the line flips one bit of every answer, at a random byte of its
# fields, as RF on a line does: the answers keep their length. Then they come whole. The
# radio's own whole answers are followed within 15 s of the first of them (its time from
# the radio's stamped log): the station is on the radio's 20 m CW by then, its preferences
# written half a second after (a look begun later that finds it elsewhere fails; a busy
# machine that looks late fails on nothing), and the next contact is stored on 20 m CW at
# 14.074.
E2E_POLL_RATE=R e2e_start_with_fake_radio "Kenwood 2" "IF;" "" --if-length 38 --in-place-first-ms 30000 --stamp

# The 30 s from the first request, and the poll's next tick up to 10 s after.
e2e_wait_file "$E2E_RADIO_LOG" ' damage off$' 45
whole_at=$(e2e_radio_stamp '^damage off$' before)
first_at=$(e2e_radio_stamp '^took IF$')
damaged=$(grep -c ' damaged ' "$E2E_RADIO_LOG")
e2e_log "the radio's first whole answer was asked $((whole_at - first_at)) ms after the first request;" \
    "$damaged answers before it had a bit flipped"
((damaged >= 3)) || e2e_fail "only $damaged answers had a bit flipped: the line was not damaged enough to show anything"

e2e_expect_station_on_within CW 20 "$whole_at" 15500 "the radio's first whole answer was asked"
e2e_log_contact_stored K5AA
e2e_expect_stored K5AA CW 20 14.074
e2e_expect_running 1
