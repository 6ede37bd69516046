# A Kenwood on 14.074 MHz in CW whose every answer comes a second after its request, as a
# radio reached over a network link or through a slow converter does, asked "FA;" and "MD;"
# every 10 s ("10 Sec") on a 4800-baud 8N2 line. The radio is there all along: once it is
# followed, no picture of the main window over a minute (six ticks of the poll, each with
# its answers on their way for a second) says "No Response from the radio on COM1", and a
# contact keyed as a request goes out, its answer still on its way, is stored on 20 m CW at
# 14.074. A radio told silent while its answer is on its way is told so for a moment
# only, until the answer comes: the pictures are taken one after another all the minute,
# and every one taken in the second and a half after a request is read, with every 20th
# of the rest, each by the strip of the window where the words show.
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

pictures=$E2E_TMP/pictures
# The requests for the frequency whose second and a half had a picture in its last
# half-second, while the answer was on its way or coming.
watched_requests()
{
    awk 'NR == FNR { if ($2 == "took" && $3 == "FA") asked[++n] = $1; next }
        { for (i = 1; i <= n; i++) if ($2 >= asked[i] + 500 && $2 <= asked[i] + 1100) seen[i] = 1 }
        END { c = 0; for (i in seen) c++; print c }' "$radio_times" "$pictures/taken"
}

watched_from=$SECONDS
e2e_take_pictures "$pictures" &
taker=$!
E2E_PIDS+=("$taker")
# A minute, and up to half a minute more on a machine too busy to take a picture while the
# answer was on its way after three of the requests.
sleep 60
while (($(watched_requests) < 3 && SECONDS - watched_from < 90)); do sleep 1; done
touch "$pictures/enough"
wait "$taker"
watched=$((SECONDS - watched_from))

read=0
strips=0 # pictures whose strip shows "Possible Duplicates": the strip read is the right one
while read -r n began; do
    near=$(awk -v t="$began" '$2 == "took" && $3 == "FA" && t >= $1 - 200 && t <= $1 + 1500 { print "yes"; exit }' "$radio_times")
    [ -n "$near" ] || ((n % 20 == 0)) || continue
    text=$(e2e_read_silence_strip "$pictures/$n.png")
    read=$((read + 1))
    [[ "$text" == *Duplicates* ]] && strips=$((strips + 1))
    [[ "$text" == *"No Response"* ]] \
        && e2e_fail "the main window said \"No Response\" on the picture taken $((began - $(awk '$2 == "took" { print $1; exit }' "$radio_times"))) ms after the first request, the radio answering a second late (requests at $(requests_from_first) ms): $text"
done <"$pictures/taken"
((strips > 0)) || e2e_fail "none of the $read pictures read shows \"Possible Duplicates\": the strip read is not where the words show"
polls=$(grep -c '^took FA' "$E2E_RADIO_LOG")
e2e_log "never told silent on $read pictures read of $(grep -c . "$pictures/taken") taken over $watched s," \
    "$(watched_requests) of the $polls frequency requests watched while their answers were on their way"
e2e_screenshot late-radio-followed

# A contact keyed as soon as the next request goes out, while its answer is on its way.
took=$(requests)
e2e_wait_until 12 "the radio is not asked again" asked_since "$took"
e2e_log_contact_stored K5AA
e2e_expect_stored K5AA CW 20 14.074
e2e_main_window_shows "No Response" && e2e_fail "the main window says \"No Response\" after the contact: $(e2e_main_window_text)"
e2e_expect_running 1
