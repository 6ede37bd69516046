# The program run by an ordinary user on a log.txt the operator protects: made read-only,
# a new contact, an edit and a delete are each refused with "Unable to write file." and
# log.txt stays byte for byte as it was; made writable again, the delete goes through. A
# log.txt of another user (readable, not writable) is refused the same way, and so is an
# edit in a working folder made read-only, whose box names the folder.
e2e_seed_work 1
e2e_run_as_operator
e2e_start_to_main_window
e2e_log_contact k5abc harr
e2e_expect_logged K5ABC
e2e_log_contact n5xyz tarr
e2e_expect_logged N5XYZ
log=$E2E_WORK/log.txt

# The newest contact heads the list; under it "Edit Contact" (2040..3360 x 5340..5715 twips
# of 9600 x 7200) and "Delete Contact" (3480..4800).
select_newest()
{
    e2e_wait_active "$E2E_MAIN_TITLE*"
    e2e_click_at 0.1 0.482
}
edit_newest_county()
{
    select_newest
    e2e_click_at 0.281 0.784
    e2e_wait_active "Edit Contact Entry"
    e2e_key Tab Tab
    e2e_type "$1"
    e2e_key Return
}
delete_newest()
{
    select_newest
    e2e_click_at 0.431 0.784
    e2e_wait_active "Are you sure?"
    e2e_key Return
}
# The box that refuses a write, with log.txt as it was; OK leads back to the log window.
expect_refused()
{
    local what=$1 before=$2
    e2e_wait_active "Unable to write file."
    e2e_screenshot "$what"
    [ "$(md5sum <"$log")" = "$before" ] || e2e_fail "$what changed log.txt"
    e2e_key Return
    e2e_wait_active "$E2E_MAIN_TITLE*"
    e2e_log "$what: refused, log.txt as it was"
}

chmod 444 "$log"
before=$(md5sum <"$log")
e2e_log_contact w5ww dall
expect_refused new-contact-read-only-log "$before"
# The refused contact stays in the entry line; the list and its buttons take the clicks.
edit_newest_county bexa
expect_refused edit-read-only-log "$before"
delete_newest
expect_refused delete-read-only-log "$before"

chmod 644 "$log"
delete_newest
e2e_wait_until "$E2E_STEP_TIMEOUT" "the delete did not reach log.txt once it was writable" \
    bash -c '! grep -q "^\"N5XYZ\"," "$0"' "$log"
grep -q '^"K5ABC",' "$log" || e2e_fail "the delete took K5ABC as well"
e2e_log "writable again: N5XYZ deleted"

# Another user's log.txt, which the operator may read but not write.
if [ "$(id -u)" -eq 0 ]; then
    chown root:root "$log"
    before=$(md5sum <"$log")
    delete_newest
    expect_refused delete-another-users-log "$before"
    [ "$(stat -c %U "$log")" = root ] || e2e_fail "log.txt is no longer the other user's"
    chown "$E2E_OPERATOR" "$log"
fi

# A working folder that takes no new file: the edit is refused (the box names the folder).
chmod 555 "$E2E_WORK"
before=$(md5sum <"$log")
edit_newest_county dall
expect_refused edit-read-only-folder "$before"
chmod 755 "$E2E_WORK"
e2e_expect_running 1 "after the refusals"
