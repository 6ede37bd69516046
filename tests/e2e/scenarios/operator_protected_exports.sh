# The program run by an ordinary user, saving over files the operator made read-only: the
# ADIF file, the archive copy and the Cabrillo file, each chosen in its save dialog and
# confirmed at the dialog's "replace?", end in the failure box ("Unable to write file.",
# "Error Archiving Log") and stay byte for byte as they were; the program goes on.
e2e_seed_work 1
e2e_run_as_operator
e2e_start_to_main_window
e2e_log_contact k5abc harr
e2e_expect_logged K5ABC
data="$E2E_HOME/Documents/Vexol Software/Texas"

# A file of the operator's, read-only, where the save dialog proposes to write.
protected_file()
{
    mkdir -p "$(dirname "$1")"
    printf 'kept\r\n' >"$1"
    chown "$E2E_OPERATOR" "$1"
    chmod 444 "$1"
}
# Return in the save dialog ("Save As" or $1) takes the proposed file; the dialog then asks
# whether to replace it, in a box of the same title: Yes.
save_over_proposed_file()
{
    local dialog
    dialog=$(xdotool getactivewindow)
    e2e_key Return
    e2e_wait_until "$E2E_STEP_TIMEOUT" "the save dialog did not ask to replace the file" \
        bash -c '[ "$(xdotool getactivewindow)" != "$0" ] && [ "$(xdotool getactivewindow getwindowname)" = "$1" ]' \
        "$dialog" "$1"
    sleep 0.4 # the box takes its focus before the key
    e2e_key alt+y
}
expect_kept()
{
    [ "$(cat "$1")" = $'kept\r' ] || e2e_fail "$1 was written over"
}

protected_file "$data/TX.adi"
e2e_open_adif_save_dialog
save_over_proposed_file "Save As"
e2e_wait_active "Unable to write file."
e2e_screenshot adif-read-only
expect_kept "$E2E_ADIF"
e2e_key Return
e2e_wait_active "$E2E_MAIN_TITLE*"

# The archive's name carries the day (the program's clock runs in UTC).
archive="$data/BACKUP/W1AW$(date -u +%Y-%m-%d).log"
protected_file "$archive"
e2e_key alt+f l
e2e_wait_active "Archive Information"
e2e_key Return
e2e_wait_active "Archive Current Log"
save_over_proposed_file "Archive Current Log"
e2e_wait_active "Error Archiving Log"
e2e_screenshot archive-read-only
expect_kept "$archive"
e2e_key Return
e2e_wait_active "$E2E_MAIN_TITLE*"

cabrillo=$data/W1AW.log
protected_file "$cabrillo"
e2e_key alt+f w
e2e_wait_active "Summary Sheet Information"
# "Write Cabrillo File": 4320..8175 x 3720..4095 twips of the 9225 x 4275 design.
e2e_click_at 0.677 0.914
e2e_wait_active "Save As"
save_over_proposed_file "Save As"
e2e_wait_active "Unable to write file."
e2e_screenshot cabrillo-read-only
expect_kept "$cabrillo"
e2e_key Return
e2e_wait_active "Summary Sheet Information"
e2e_expect_running 1 "after the refusals"
