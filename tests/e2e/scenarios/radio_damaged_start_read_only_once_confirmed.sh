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
e2e_require tesseract
[ -n "${E2E_FAKE_RADIO:-}" ] && [ -x "$E2E_FAKE_RADIO" ] || e2e_fail "no fake radio (E2E_FAKE_RADIO)"

E2E_RADIO_LOG=$E2E_TMP/radio.log
"$E2E_FAKE_RADIO" --link "$E2E_TMP/com1" --baud 4800 --stop-bits 2 --log "$E2E_RADIO_LOG" \
    --if-length 38 --if-damage drop --if-damage-first 4 >"$E2E_TMP/radio.out" 2>&1 &
E2E_RADIO_PID=$!
E2E_PIDS+=("$E2E_RADIO_PID")
e2e_wait_until 10 "no line for the radio" test -e "$E2E_TMP/com1"
e2e_seed_work
E2E_POLL_RATE=S e2e_seed_radio_on_com1 "Kenwood 2" "IF;" ""
# The log starts in CW (item 9 of QSOpref.txt; item 10, the band, is 40).
sed -i '9s/.*/"CW"\r/' "$E2E_WORK/QSOpref.txt"

# What the radio took and did, each line with the time it reached its log, in ms.
e2e_time_radio_log
radio_times=$E2E_RADIO_TIMES

# The main window's band and mode displays (their captions above them), cut from the
# window from the moment it shows, one screenshot after another (a screenshot takes about
# 0.15 s, a few tenths on a busy machine), until the scenario has seen enough. Each
# sample's number and the times its taking began and ended (the window grabbed in between)
# go to "taken". The displays sit at the same fractions of the window at any size: the
# layout scales with it.
samples=$E2E_TMP/band-and-mode
mkdir -p "$samples"
: >"$samples/taken"
sample_band_and_mode()
{
    local n=0 win= width height began deadline=$((SECONDS + 60))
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

e2e_start_program
e2e_wait_active " Setup Information" 30
e2e_key Return
e2e_wait_active "Open existing log?"
# The main window shows and the radio is polled as the log question is answered.
sample_band_and_mode &
sampler=$!
E2E_PIDS+=("$sampler")
e2e_key Return

# A contact keyed in and logged as soon as the window takes keys, quickly, so that Enter
# comes well within the 3 s even on a busy machine: as the hurried poll goes, after the
# damaged answers and before the whole ones confirm the radio's form.
e2e_wait_active "$E2E_MAIN_TITLE*"
e2e_type_ahead K5AA 599 DALL
entered_at=$(e2e_now_ms)
e2e_expect_logged K5AA
first_poll=$(awk '$2 == "took" && $3 == "IF" { print $1; exit }' "$radio_times")
[ -n "$first_poll" ] || e2e_fail "K5AA was logged before the radio was polled"
e2e_log "K5AA entered $((entered_at - first_poll)) ms after the first poll"
# A machine too busy to type it within 3 s still stores it as checked below.
((entered_at - first_poll <= 3000)) \
    || e2e_log "K5AA was entered past the 3 s it was meant for: the machine is busy"

# Followed: the log on 20 m, which the preferences hold within half a second; the samples
# go on until one is taken after that. At the rate chosen a dozen answers would take 24 s.
e2e_wait_until 10 "the log did not follow the radio to 20 m CW" e2e_station_on CW 20
followed_by=$(e2e_now_ms)
sampled_since() { awk -v t="$1" '$2 >= t { found = 1 } END { exit !found }' "$samples/taken"; }
e2e_wait_until 5 "the band and mode displays were not sampled after the log followed the radio" \
    sampled_since "$followed_by"
touch "$samples/enough"
wait "$sampler"
e2e_screenshot followed

# Each sample read; samples alike are read once. A sample without the "Mode" caption was
# taken before the window was painted.
declare -A reading_of
readings=()
while read -r n began ended; do
    sum=$(md5sum <"$samples/$n.png")
    [ -n "${reading_of[$sum]+set}" ] || reading_of[$sum]=$(e2e_read_band_and_mode "$samples/$n.png")
    readings+=("$began $ended ${reading_of[$sum]}")
done <"$samples/taken"
printf '%s\n' "${readings[@]}" >"$samples/readings"

# The radio's first four answers, and only those, were damaged; the program asks for the
# fifth as soon as it has the fourth.
damaged=$(grep -c '^damaged' "$E2E_RADIO_LOG")
((damaged == 4)) || e2e_fail "$damaged answers were damaged, not 4"
first_eight=$(head -n 8 "$E2E_RADIO_LOG" | cut -c1-7 | tr '\n' ' ')
[ "$first_eight" = "took IF damaged took IF damaged took IF damaged took IF damaged " ] \
    || e2e_fail "the damaged answers were not the first four: $(head -n 8 "$E2E_RADIO_LOG" | tr '\n' ' ')"
damaged_in=$(awk '$2 == "took" && $3 == "IF" && ++n == 5 { print $1; exit }' "$radio_times")

# Every sample of the painted window shows CW, never phone, the log's 40 m first and then
# the radio's 20 m.
followed_at=
painted=0
unconfirmed=0 # samples taken between the damaged answers' coming in and the radio followed
longest_gap=0
last_at=$first_poll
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
asked=$(awk -v t="$followed_at" '$1 <= t && $2 == "took" && $3 == "IF"' "$radio_times" | wc -l)
e2e_log "followed on the screen $((followed_at - first_poll)) ms after the first poll," \
    "$((followed_at - damaged_in)) ms after the damaged answers came in, the radio asked $asked times by then;" \
    "the band and mode sampled $painted times in all, $unconfirmed of them in between, at most" \
    "$longest_gap ms apart from the first poll on; never phone"
((unconfirmed >= 1)) || e2e_fail "no sample of the window was taken between the damaged answers and the radio followed"
# At the rate chosen the dozen whole answers would take 24 s; hurried, about 2 s.
((followed_at - damaged_in < 6000)) \
    || e2e_fail "the radio was followed $((followed_at - damaged_in)) ms after its answers came whole, not hurried"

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
