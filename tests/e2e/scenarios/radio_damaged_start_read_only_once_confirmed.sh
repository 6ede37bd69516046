# A newer radio (an information reply of 38 characters) on 14.074 MHz in CW, read as
# "Kenwood 2" asking "IF;" every 2 s ("2 Sec") on a 4800-baud 8N2 line, the log starting on
# 40 m CW. The first four answers the radio gives once the program polls each lose a byte
# in the run of digits before the mode: answers of an older radio's 37 characters whose
# mode digit, read, would be phone. None of them is read. The main window's mode display,
# sampled from before the window shows until the radio is followed, never shows phone; a
# contact logged within 3 s of the first poll is stored in CW, on 40 m without a frequency
# when the radio was not yet followed, on 20 m at 14.074 when it was; the poll hurries until
# a dozen whole answers confirm the radio's form, and once followed the next contact is
# stored on 20 m CW at 14.074.
# The displays must be seen between the damaged answers and the radio followed, about 2 s
# on this line: a machine too busy to take a picture in that time has the program started
# again on a radio whose first answers come damaged anew, up to three starts in all, each
# start's pictures checked alike; when none of them took a picture in that time, the
# scenario is skipped, having seen nothing it checks there.
e2e_require tesseract
[ -n "${E2E_FAKE_RADIO:-}" ] && [ -x "$E2E_FAKE_RADIO" ] || e2e_fail "no fake radio (E2E_FAKE_RADIO)"

e2e_seed_work
E2E_POLL_RATE=S e2e_seed_radio_on_com1 "Kenwood 2" "IF;" ""

# The radio for one start, on a log of its own whose every line begins with the time the
# radio wrote it, in ms: the times hold however late the scenario reads them.
start_radio()
{
    E2E_RADIO_LOG=$E2E_TMP/radio-$1.log
    "$E2E_FAKE_RADIO" --link "$E2E_TMP/com1" --baud 4800 --stop-bits 2 --log "$E2E_RADIO_LOG" --stamp \
        --if-length 38 --if-damage drop --if-damage-first 4 >"$E2E_TMP/radio-$1.out" 2>&1 &
    E2E_RADIO_PID=$!
    E2E_PIDS+=("$E2E_RADIO_PID")
    e2e_wait_until 10 "no line for the radio" test -e "$E2E_TMP/com1"
}

# The main window's band and mode displays (their captions above them), cut from the
# window from the moment it shows, one screenshot after another (a screenshot takes about
# 0.15 s, a few tenths on a busy machine), until the scenario has seen enough. Each
# sample's number and the times its taking began and ended (the window grabbed in between)
# go to "taken". The displays sit at the same fractions of the window at any size: the
# layout scales with it.
sample_band_and_mode()
{
    local samples=$1 n=0 win= width height began deadline=$((SECONDS + 60))
    until [ -e "$samples/enough" ] || ((SECONDS >= deadline)); do
        if [ -z "$win" ]; then
            win=$(xdotool search --onlyvisible --name "^$E2E_MAIN_TITLE" 2>/dev/null | head -1)
            [ -n "$win" ] || { sleep 0.02; continue; }
        fi
        read -r width height < <(xwininfo -id "$win" 2>/dev/null \
            | awk '/^ *Width:/ { w = $2 } /^ *Height:/ { h = $2 } END { print w + 0, h + 0 }')
        n=$((n + 1))
        began=$(e2e_now_ms)
        e2e_grab_band_and_mode "$win" "$width" "$height" "$samples/$n.png" \
            && echo "$n $began $(e2e_now_ms)" >>"$samples/taken"
    done
}

sampled_since() { awk -v t="$1" '$2 >= t { found = 1 } END { exit !found }' "$2/taken"; }

# One start: the program started, the log on 40 m CW (items 9 and 10 of QSOpref.txt), the
# displays sampled until the radio is followed and then checked. On the first start a
# contact is keyed as soon as the window takes keys. Sets `unconfirmed` to the samples
# taken between the damaged answers' coming in and the radio followed.
watch_a_start()
{
    local round=$1
    local samples=$E2E_TMP/band-and-mode-$round
    mkdir -p "$samples"
    : >"$samples/taken"
    sed -i '9s/.*/"CW"\r/; 10s/.*/"40"\r/' "$E2E_WORK/QSOpref.txt"
    start_radio "$round"
    e2e_start_program
    e2e_wait_active " Setup Information" 30
    e2e_key Return
    e2e_wait_active "Open existing log?"
    # The main window shows and the radio is polled as the log question is answered.
    sample_band_and_mode "$samples" &
    local sampler=$!
    E2E_PIDS+=("$sampler")
    e2e_key Return

    e2e_wait_active "$E2E_MAIN_TITLE*"
    if ((round == 1)); then
        # A contact keyed in and logged as soon as the window takes keys, quickly, so that
        # Enter comes well within the 3 s even on a busy machine: as the hurried poll goes,
        # after the damaged answers and before the whole ones confirm the radio's form.
        e2e_type_ahead K5AA 599 DALL
        entered_at=$(e2e_now_ms)
        e2e_expect_logged K5AA
    fi
    first_poll=$(awk '$2 == "took" && $3 == "IF" { print $1; exit }' "$E2E_RADIO_LOG")
    [ -n "$first_poll" ] || e2e_fail "the main window took keys before the radio was polled"

    # Followed: the log on 20 m, which the preferences hold within half a second; the
    # samples go on until one is taken after that. At the rate chosen a dozen answers would
    # take 24 s.
    e2e_wait_until 10 "the log did not follow the radio to 20 m CW" e2e_station_on CW 20
    local followed_by
    followed_by=$(e2e_now_ms)
    e2e_wait_until 5 "the band and mode displays were not sampled after the log followed the radio" \
        sampled_since "$followed_by" "$samples"
    touch "$samples/enough"
    wait "$sampler"
    e2e_screenshot "followed-$round"

    # Each sample read; samples alike are read once. A sample without the "Mode" caption
    # was taken before the window was painted.
    declare -A reading_of
    local readings=() n began ended sum
    while read -r n began ended; do
        sum=$(md5sum <"$samples/$n.png")
        [ -n "${reading_of[$sum]+set}" ] || reading_of[$sum]=$(e2e_read_band_and_mode "$samples/$n.png")
        readings+=("$began $ended ${reading_of[$sum]}")
    done <"$samples/taken"
    printf '%s\n' "${readings[@]}" >"$samples/readings"

    # The radio's first four answers, and only those, were damaged; the program asks for
    # the fifth as soon as it has the fourth.
    local damaged first_eight damaged_in
    damaged=$(grep -c ' damaged' "$E2E_RADIO_LOG")
    ((damaged == 4)) || e2e_fail "$damaged answers were damaged, not 4"
    first_eight=$(head -n 8 "$E2E_RADIO_LOG" | awk '{ printf "%s %s ", $2, $2 == "took" ? $3 : "" }')
    [ "$first_eight" = "took IF damaged  took IF damaged  took IF damaged  took IF damaged  " ] \
        || e2e_fail "the damaged answers were not the first four: $(head -n 8 "$E2E_RADIO_LOG" | tr '\n' ' ')"
    damaged_in=$(awk '$2 == "took" && $3 == "IF" && ++n == 5 { print $1; exit }' "$E2E_RADIO_LOG")

    # Every sample of the painted window shows CW, never phone, the log's 40 m first and
    # then the radio's 20 m.
    local followed_at= painted=0 longest_gap=0 last_at=$first_poll sample at text shown asked
    unconfirmed=0
    for sample in "${readings[@]}"; do
        read -r at ended text <<<"$sample"
        shown=${text^^}
        [[ "$shown" == *PH* ]] \
            && e2e_fail "the main window showed phone $((at - first_poll)) ms after the first poll: '$text'"
        [[ "$shown" == *MODE* ]] || continue
        [[ "$shown" =~ MODE[^A-Z0-9]+([A-Z]+) && "${BASH_REMATCH[1]}" == CW ]] \
            || e2e_fail "the mode display read other than CW $((at - first_poll)) ms after the first poll: '$text'"
        if ((painted++ == 0)); then
            [[ "$shown" =~ (^|[^0-9])40([^0-9]|$) ]] \
                || e2e_fail "the first sample of the window does not show the log's 40 m: '$text'"
        fi
        [ -z "$followed_at" ] || continue
        if ((at > first_poll)); then
            ((at - last_at > longest_gap)) && longest_gap=$((at - last_at))
            last_at=$at
        fi
        if [[ "$shown" =~ (^|[^0-9])20([^0-9]|$) ]]; then
            followed_at=$ended
            continue
        fi
        ((at > damaged_in)) && unconfirmed=$((unconfirmed + 1))
    done
    [ -n "$followed_at" ] || e2e_fail "no sample of the main window shows the radio's 20 m (readings in $samples/readings)"
    asked=$(awk -v t="$followed_at" '$1 <= t && $2 == "took" && $3 == "IF"' "$E2E_RADIO_LOG" | wc -l)
    e2e_log "start $round: followed on the screen $((followed_at - first_poll)) ms after the first poll," \
        "$((followed_at - damaged_in)) ms after the damaged answers came in, the radio asked $asked times by then;" \
        "the band and mode sampled $painted times in all, $unconfirmed of them in between, at most" \
        "$longest_gap ms apart from the first poll on; never phone"
    # At the rate chosen the dozen whole answers would take 24 s; hurried, about 2 s.
    ((followed_at - damaged_in < 6000)) \
        || e2e_fail "the radio was followed $((followed_at - damaged_in)) ms after its answers came whole, not hurried"
}

# Ends the program and the radio of a start, for the next.
end_the_start()
{
    e2e_key alt+F4
    e2e_expect_ended 10 "after its main window was closed"
    kill "$E2E_RADIO_PID"
    timeout 5 tail --pid="$E2E_RADIO_PID" -f /dev/null
    e2e_wait_until 5 "the radio's line stays after it ended" test ! -e "$E2E_TMP/com1"
}

starts=3
for ((round = 1; ; round++)); do
    watch_a_start "$round"
    ((unconfirmed >= 1)) && break
    if ((round == starts)); then
        e2e_log "skipped: in $starts starts no sample of the window was taken between the damaged answers" \
            "and the radio followed: the machine was too busy to see it"
        exit 77
    fi
    e2e_log "no sample of the window was taken between the damaged answers and the radio followed: the program is started again"
    end_the_start
done

e2e_log "K5AA entered $((entered_at - $(awk '$2 == "took" && $3 == "IF" { print $1; exit }' "$E2E_TMP/radio-1.log"))) ms after the first poll"
record=$(grep '^"K5AA",' "$E2E_WORK/log.txt" | tr -d '\r')
if [[ "$record" == *',"CW","40",'*',""' ]]; then
    e2e_log "K5AA is stored on 40 m CW without a frequency: entered before the radio was followed"
elif [[ "$record" == *',"CW","20",'*',"14.074"' ]]; then
    e2e_log "K5AA is stored on 20 m CW at 14.074: entered once the radio was followed"
else
    e2e_fail "K5AA is stored as $record, neither on 40 m CW without a frequency nor on 20 m CW at 14.074"
fi

e2e_log_contact K5AB
e2e_expect_logged K5AB
e2e_expect_stored K5AB CW 20 14.074
e2e_expect_running 1
