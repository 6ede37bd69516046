# A Kenwood on 14.074 MHz in CW whose every answer comes a second after its request, as a
# radio reached over a network link or through a slow converter does, asked "FA;" and "MD;"
# every 10 s ("10 Sec") on a 4800-baud 8N2 line. The radio is there all along: once it is
# followed, no picture of the main window over a minute (six ticks of the poll, each with
# its answers on their way for a second) says "No Response from the radio on COM1", and a
# contact keyed as a request goes out, its answer still on its way, is stored on 20 m CW at
# 14.074.
e2e_require tesseract
E2E_POLL_RATE=R e2e_start_with_fake_radio Kenwood "FA;" "MD;" --late 1000
# What the radio took and did, each line with the time it reached its log, in ms.
e2e_time_radio_log
radio_times=$E2E_RADIO_TIMES
requests() { grep -c '^took' "$E2E_RADIO_LOG" 2>/dev/null || true; }
asked_since() { (($(requests) > $1)); }
# The times of the requests the radio took, each with its command, counted from the first.
requests_from_first() { awk '$2 == "took" { if (!n++) t = $1; printf "%s%d %s", s, $1 - t, $3; s = ", " }' "$radio_times"; }

# Followed: the station goes from 40 m phone to the radio's 20 m CW at the first answers.
e2e_wait_until 15 "the station is not moved to the radio's 20 m CW" e2e_station_on CW 20

# The main window read again and again for a minute, and longer on a machine too busy to
# take twenty pictures in it (a reading takes a second or more there), up to 90 s.
pictures=0
watched_from=$SECONDS
while ((SECONDS - watched_from < 60 || (pictures < 20 && SECONDS - watched_from < 90))); do
    taken_ms=$(e2e_now_ms)
    text=$(e2e_main_window_text)
    pictures=$((pictures + 1))
    [[ "$text" == *"No Response"* ]] \
        && e2e_fail "the main window said \"No Response\" on the picture taken $((SECONDS - watched_from)) s into the watch, the radio answering a second late (requests at $(requests_from_first) ms): $text"
    sleep 0.1
done
polls=$(grep -c '^took FA' "$E2E_RADIO_LOG")
e2e_log "never told silent on $pictures pictures over $((SECONDS - watched_from)) s; the radio took $polls frequency requests in all"
e2e_screenshot late-radio-followed

# A contact keyed as soon as the next request goes out, while its answer is on its way.
took=$(requests)
e2e_wait_until 12 "the radio is not asked again" asked_since "$took"
e2e_log_contact_stored K5AA
e2e_expect_stored K5AA CW 20 14.074
e2e_main_window_shows "No Response" && e2e_fail "the main window says \"No Response\" after the contact: $(e2e_main_window_text)"
e2e_expect_running 1
