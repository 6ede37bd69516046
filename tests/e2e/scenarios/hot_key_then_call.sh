# A hot key pressed on the log list drops nothing typed later: a contact logged, a row of
# "Recent Contacts" clicked, Ctrl+D for the spotting window, its "Done", a click into the call
# field, and the next contact typed there is logged with its call whole.
e2e_seed_work 1
e2e_start_to_main_window
e2e_log_contact k5abc harr
e2e_expect_logged K5ABC

# The newest contact heads the list.
e2e_click_at 0.1 0.482
e2e_key ctrl+d
e2e_wait_active " DX Spotting Setup"
e2e_key alt+d
e2e_wait_active "$E2E_MAIN_TITLE*"

# The call field: 120..1680 x 660..1035 twips of 9600 x 7200.
e2e_click_at 0.094 0.12
e2e_log_contact w5ccc tarr
e2e_wait_file "$E2E_WORK/log.txt" '^"W?5CCC",'
grep -q '^"W5CCC","599","599","","TARR",' "$E2E_WORK/log.txt" \
    || e2e_fail "the call was not logged whole: $(tail -n 1 "$E2E_WORK/log.txt")"
e2e_screenshot logged
e2e_expect_running 1
