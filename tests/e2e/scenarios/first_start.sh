# A first start in a fresh working folder, as the README tells it: one "Error opening file"
# box (no station yet), the empty station setup, and after "Done" the log window. No band or
# mode is chosen yet: the band and mode displays are empty and a contact keyed now is logged
# nowhere; once band and mode are chosen from the menus, Enter logs it as it was typed.
e2e_seed_work 1
rm "$E2E_WORK/QSOpref.txt"
e2e_start_program
e2e_wait_active "Error opeining file" 30
e2e_key Return
e2e_wait_active " Setup Information"
e2e_type w5abc
e2e_key Return
e2e_wait_active "Open existing log?"
e2e_key Return
e2e_wait_active "$E2E_MAIN_TITLE*"
e2e_wait_file "$E2E_WORK/QSOpref.txt" '^"W5ABC"'

# The band and the mode display (with their headings "Band" and "Mode" above them) as
# fractions of the log window's inside: how many colours each shows, 1 when it is empty.
display_colours()
{
    local left=$1 win shot
    win=$(xdotool getactivewindow) || e2e_fail "no active window"
    e2e_window_geometry "$win"
    shot=$E2E_TMP/display.png
    import -window root "$shot" || e2e_fail "no screenshot"
    convert "$shot" -crop "$((WIDTH * 640 / 9600))x$((HEIGHT * 250 / 7200))+$((X + WIDTH * left / 9600))+$((Y + HEIGHT * DISPLAY_TOP / 7200))" \
        +repage -format '%k' info:
}
DISPLAY_TOP=1160
expect_displays()
{
    local shown=$1 band mode
    band=$(display_colours 6400)
    mode=$(display_colours 7240)
    e2e_log "colours of the band display: $band, of the mode display: $mode"
    if [ "$shown" = empty ]; then
        [ "$band" = 1 ] && [ "$mode" = 1 ] || e2e_fail "the band or mode display shows something"
    else
        [ "$band" -gt 1 ] && [ "$mode" -gt 1 ] || e2e_fail "the band or mode display shows nothing"
    fi
}

expect_displays empty
e2e_screenshot no-band-no-mode
e2e_type K5ABC
e2e_key Tab Tab
e2e_type ANDE
e2e_key Return
e2e_expect_running 1 "after Enter without band and mode"
[ ! -s "$E2E_WORK/log.txt" ] || e2e_fail "a contact without band and mode was logged: $(cat "$E2E_WORK/log.txt")"

# 40 m, the Band menu's third item; CW from the Mode menu.
e2e_key alt+b Down Down Return
e2e_key alt+m c
e2e_wait_file "$E2E_WORK/QSOpref.txt" '^"40"'
e2e_wait_file "$E2E_WORK/QSOpref.txt" '^"CW"'
expect_displays shown
e2e_screenshot band-and-mode
# The contact waits in the fields as typed: Enter logs it.
e2e_key Return
e2e_expect_logged K5ABC
grep -q '^"K5ABC",.*,"ANDE",.*,"CW","40",' "$E2E_WORK/log.txt" || e2e_fail "not logged on 40 m CW: $(cat "$E2E_WORK/log.txt")"
