# A newer radio read as "Kenwood 2" on 14.074 MHz in CW, asked "IF;" every 100 ms on a
# 4800-baud 8N2 line, is followed: a contact is stored on 20 m CW at 14.074. Then for 20 s
# the line flips one bit of every answer, at a random byte of its fields, as RF on a line
# does while the station transmits: the answers keep their length, and many keep the kinds
# of their fields. Contacts are keyed all the while, quickly, one each half-second or so:
# a damaged answer read stays the log's reading only until the next answer read, a few
# tenths of a second. None is stored with a frequency or a mode the radio did not have:
# each is on 20 m CW, at 14.074 or without a frequency (a radio whose answers do not agree
# is told silent). On a machine too busy to key twenty contacts in the 20 s the line stays
# damaged until twenty were keyed, up to 60 s. Once the
# answers come whole the radio is followed again: the main window no longer says "No
# Response from the radio on COM1" and the next contact is stored on 20 m CW at 14.074.
e2e_require tesseract
e2e_start_with_fake_radio "Kenwood 2" "IF;" "" --if-length 38 --in-place flip --stamp

e2e_wait_until 10 "the station is not moved to the radio's 20 m CW" e2e_station_on CW 20
e2e_log_contact_stored K5AA
e2e_expect_stored K5AA CW 20 14.074

e2e_switch_radio_damage on
damage_from=$E2E_DAMAGE_SWITCHED_AT
keyed=()
while (($(e2e_now_ms) - damage_from < 20000 || (${#keyed[@]} < 20 && $(e2e_now_ms) - damage_from < 60000))); do
    n=${#keyed[@]}
    call=K5$(printf "\\x$(printf %x $((66 + n / 26)))\\x$(printf %x $((65 + n % 26)))")
    e2e_type_ahead "$call" 599 DALL
    e2e_expect_logged "$call"
    keyed+=("$call")
done
e2e_switch_radio_damage off
healed_at=$E2E_DAMAGE_SWITCHED_AT
damaged=$(grep -c ' damaged ' "$E2E_RADIO_LOG")
e2e_log "for $((healed_at - damage_from)) ms every answer had a bit flipped: $damaged answers; ${#keyed[@]} contacts keyed"
((${#keyed[@]} >= 20)) || e2e_fail "only ${#keyed[@]} contacts were keyed while the answers were damaged"

without=0
for call in "${keyed[@]}"; do
    record=$(grep "^\"$call\"," "$E2E_WORK/log.txt" | tr -d '\r')
    [[ "$record" == *',"CW","20",'*',"14.074"' || "$record" == *',"CW","20",'*',""' ]] \
        || e2e_fail "$call was keyed while the answers had a bit flipped and is stored with what the radio did not have: $record"
    [[ "$record" == *',""' ]] && without=$((without + 1))
done
e2e_log "every contact keyed meanwhile is on 20 m CW; $without of ${#keyed[@]} without a frequency"

answering() { ! e2e_main_window_shows "No Response"; }
# Two whole answers agree within a few tenths of a second; a reading of the screen takes a
# second or more on a busy machine.
e2e_wait_until 10 "the main window still says \"No Response\" once the answers come whole" answering
e2e_log_contact_stored K5AZ
e2e_expect_stored K5AZ CW 20 14.074
e2e_expect_running 1
