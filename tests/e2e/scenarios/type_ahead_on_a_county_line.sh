# An in-state rover on a county line of two counties types the next contact at once after
# Enter, while a busy machine still logs the last one: the keys typed ahead wait until the
# copy for the line's second county is logged too, and go to the next contact, which is
# logged once for each county like the first. The program is held (SIGSTOP) while both
# contacts and their Enters are typed, so that every key waits in its queue when the first
# Enter is taken.
e2e_seed_work 0 1
e2e_start_to_main_window
e2e_stand_on_county_line harr trav

# Each contact and its Enter, typed quickly into the held program's queue: the call, the
# report received, the state and the county.
kill -STOP "$E2E_PROGRAM_PID"
e2e_type_ahead n5xyz 579 tarr tx
e2e_type_ahead w5ghi 569 wall tx
kill -CONT "$E2E_PROGRAM_PID"

# Each contact with its own exchange (report sent, received, state, county), sent from HARR
# and from TRAV: four records.
log=$E2E_WORK/log.txt
logged() { grep -c '^"' "$log" 2>/dev/null; }
deadline=$((SECONDS + E2E_STEP_TIMEOUT))
until [ "$(logged)" -ge 4 ] || ((SECONDS >= deadline)); do sleep 0.2; done
record() { printf '^"%s","599","%s","TX","%s","","%s",' "$1" "$2" "$3" "$4"; }
for county in HARR TRAV; do
    grep -Eq "$(record N5XYZ 579 TARR "$county")" "$log" || e2e_fail "N5XYZ was not logged with $county sent: $(cat "$log")"
    grep -Eq "$(record W5GHI 569 WALL "$county")" "$log" || e2e_fail "W5GHI was not logged with $county sent: $(cat "$log")"
done
[ "$(logged)" -eq 4 ] || e2e_fail "$(logged) contacts in log.txt, not 4: $(cat "$log")"
e2e_screenshot typed-ahead-on-a-county-line
e2e_expect_running 1 "after the county-line logging"
