# The operator types the next contact at once after Enter, on a busy machine, and the contact
# cannot be written (log.txt made read-only): "Unable to write file." is not answered by the
# keys typed before it appeared (an Enter among them would close it unseen), and those keys,
# meant for a next contact, do not go into the entry, which still holds the contact that was
# not logged: Enter logs that one, exactly as typed, once log.txt can be written again. The
# program is held (SIGSTOP) while both contacts and their Enters are typed, so that every key
# waits in its queue when the first Enter is taken. Run as an ordinary user, as root writes
# any file whatever its mode.
e2e_seed_work 1
e2e_run_as_operator
e2e_start_to_main_window
e2e_log_contact k5abc harr
e2e_expect_logged K5ABC
log=$E2E_WORK/log.txt
chmod 444 "$log"
before=$(md5sum <"$log")

kill -STOP "$E2E_PROGRAM_PID"
e2e_type_ahead n5xyz 579 tarr
e2e_type_ahead w5ghi 569 wall
kill -CONT "$E2E_PROGRAM_PID"

e2e_wait_active "Unable to write file."
# A quiet while: the keys typed ahead have long been taken by then.
sleep 2
_e2e_active_is "Unable to write file." || e2e_fail "the box was answered by the keys typed before it appeared"
e2e_screenshot unable-to-write-after-typing-ahead
[ "$(md5sum <"$log")" = "$before" ] || e2e_fail "the refused contact changed log.txt"
e2e_key Return
e2e_wait_active "$E2E_MAIN_TITLE*"

chmod 644 "$log"
e2e_key Return
e2e_wait_file "$log" '^"N5XYZ","599","579","","TARR",'
e2e_expect_running 1 "after logging the refused contact"
logged=$(grep -c '^"' "$log")
[ "$logged" -eq 2 ] || e2e_fail "$logged contacts in log.txt, not K5ABC and N5XYZ: $(cat "$log")"
