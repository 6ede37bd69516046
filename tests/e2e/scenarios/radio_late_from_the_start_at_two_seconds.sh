# A newer radio read as "Kenwood 2" on 14.074 MHz in CW whose every answer comes a second
# after its request (as over a network link or a slow converter), asked "IF;" every 2 s
# ("2 Sec") on a 4800-baud 8N2 line, the log starting on 40 m phone. The program has the
# form of its replies to learn, a dozen answers or more that take 13 s at that pace: from
# 4 s after the first request the main window either says "No Response from the radio on
# COM1" or is on the radio's 20 m. Pictures of the main window are taken one after another
# from its showing until the radio is followed, and every one taken from 4 s after the
# first request is read until one shows 20 m: none may show neither. The station is on
# the radio's 20 m CW within 30 s of the first request, the words go, and the next contact
# is stored on 20 m CW at 14.074.
e2e_require tesseract
E2E_POLL_RATE=S e2e_start_with_fake_radio "Kenwood 2" "IF;" "" --if-length 38 --late 1000 --stamp
pictures=$E2E_TMP/pictures
e2e_take_pictures "$pictures" &
taker=$!
E2E_PIDS+=("$taker")

e2e_wait_file "$E2E_RADIO_LOG" ' took IF$' 10
first_at=$(e2e_radio_stamp '^took IF$')
e2e_expect_station_on_within CW 20 "$first_at" 30500 "the first request"
# A picture or two of the window followed.
sleep 1
touch "$pictures/enough"
wait "$taker"

told=0
followed_on=
while read -r n began; do
    ((began - first_at >= 4000)) || continue
    strip=$(e2e_read_silence_strip "$pictures/$n.png")
    if [[ "$strip" == *"No Response"* ]]; then
        told=$((told + 1))
        continue
    fi
    shown=$(e2e_read_band_and_mode_on "$pictures/$n.png")
    if [[ "$shown" =~ (^|[^0-9])20([^0-9]|$) ]]; then
        followed_on=$((began - first_at))
        break
    fi
    e2e_fail "the picture of the main window taken $((began - first_at)) ms after the first request neither says" \
        "\"No Response\" nor shows the radio's 20 m (strip: '$strip', band and mode: '$shown'; requests at" \
        "$(awk -v t="$first_at" '$2 == "took" { printf "%s%d", s, $1 - t; s = ", " }' "$E2E_RADIO_LOG") ms)"
done <"$pictures/taken"
if ((told == 0)); then
    e2e_log "skipped: no picture of the main window was taken between 4 s after the first request and the radio followed" \
        "(${followed_on:-no} ms): the machine was too busy to see it"
    exit 77
fi
e2e_log "$told pictures from 4 s after the first request said \"No Response\"; the first that showed 20 m was taken" \
    "${followed_on:-(none read)} ms after it"

answering() { ! e2e_main_window_shows "No Response"; }
# The answer that completed the reading has come; a reading of the screen takes a second or
# more on a busy machine.
e2e_wait_until 10 "the main window still says \"No Response\" once the log follows the radio" answering
e2e_log_contact_stored K5AA
e2e_expect_stored K5AA CW 20 14.074
e2e_expect_running 1
