# An operator types the next contact at once after Enter, while the program is still busy
# storing the last one (a slow or busy machine): the keys typed ahead go to the next
# contact, not into the fields the store is about to empty. The program is held (SIGSTOP)
# while both contacts and their Enters are typed, so that every key waits in its queue when
# the first Enter is taken.
e2e_seed_work 1
e2e_start_to_main_window
e2e_log_contact k5abc harr
e2e_expect_logged K5ABC
kill -STOP "$E2E_PROGRAM_PID"
e2e_type_ahead n5xyz 599 tarr
e2e_type_ahead w5ghi 579 wall
kill -CONT "$E2E_PROGRAM_PID"
e2e_wait_file "$E2E_WORK/log.txt" '^"N5XYZ","599","599","","TARR",'
e2e_wait_file "$E2E_WORK/log.txt" '^"W5GHI","599","579","","WALL",'
logged=$(grep -c '^"' "$E2E_WORK/log.txt")
[ "$logged" -eq 3 ] || e2e_fail "$logged contacts in log.txt, not 3: $(cat "$E2E_WORK/log.txt")"
e2e_screenshot typed-ahead
e2e_expect_running 1
