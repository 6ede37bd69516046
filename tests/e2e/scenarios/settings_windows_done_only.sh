# The keyer and spotting settings windows (WinKey, CW Setup, Voice Setup, Voice Navigation,
# DX spotting) leave only through "Done": each asks the window manager for a title bar
# without close, minimise and maximise buttons, and Alt+F4, the close the window manager
# still offers, does what "Done" does: the window hides and writes its settings. A picture
# of each title bar is kept (title-<window>.png).
e2e_seed_work 1
# The WinKey interface chosen, so that the CW window offers "Configure Winkey".
e2e_write_records "$E2E_WORK/CW.txt" '"CQ TEST"' '""' '""' '""' '""' '""' '""' '""' '""' '"0"' '"18"' '""' '""' \
    '"0"' 5 '"&H378"' 1 '"0"'
# A sound output, or the voice navigation window would say it has none.
e2e_start_sound_server
e2e_start_to_main_window

# Fails unless the active window asks for no close, minimise or maximise button (its Motif
# hints: flags, functions, decorations, ...) and the window manager does not offer to
# maximise it; keeps a picture of its title bar.
expect_done_only_frame()
{
    local name=$1 win hints flags functions decorations actions
    win=$(xdotool getactivewindow) || e2e_fail "no active window"
    hints=$(xprop -id "$win" _MOTIF_WM_HINTS | sed -n 's/.*= *//p')
    [ -n "$hints" ] || e2e_fail "$name: no Motif hints"
    IFS=', ' read -r flags functions decorations _ <<<"$hints"
    # The functions offered (flag 1): all of them (1) or any of minimise (8), maximise (16)
    # and close (32) would call for their buttons.
    (((flags & 1) && !(functions & (1 | 8 | 16 | 32)))) \
        || e2e_fail "$name: the window offers to be closed, minimised or maximised (Motif hints $hints)"
    # Decorations, when given (flag 2): none of the menu (16), minimise (32) or maximise (64).
    (((flags & 2) == 0 || !(decorations & (16 | 32 | 64)))) \
        || e2e_fail "$name: the window asks for buttons (Motif hints $hints)"
    # Openbox keeps its close and minimise buttons whatever a window asks for (only a window
    # without a title bar loses them); a window of fixed size it never maximises.
    actions=$(xprop -id "$win" _NET_WM_ALLOWED_ACTIONS)
    if grep -Eq '_NET_WM_ACTION_(MAXIMIZE_HORZ|MAXIMIZE_VERT)' <<<"$actions"; then
        e2e_fail "$name: the window manager offers to maximise it ($actions)"
    fi
    e2e_log "$name: Motif hints $hints; $actions"
    title_bar_picture "$name" "$win"
}

title_bar_picture()
{
    local name=$1 win=$2 extents left right top bottom
    e2e_window_geometry "$win"
    extents=$(xprop -id "$win" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ' ')
    IFS=, read -r left right top bottom <<<"${extents:-0,0,0,0}"
    ((top > 0)) || e2e_fail "$name: no title bar"
    mkdir -p "$E2E_ARTIFACTS"
    local file=$E2E_ARTIFACTS/$E2E_SCENARIO-title-$name.png
    timeout 10 import -window root -crop "$((WIDTH + left + right))x${top}+$((X - left))+$((Y - top))" +repage "$file" \
        && e2e_log "title bar: $file"
}

# Alt+F4 on the active window: it goes, $2 becomes active, and the file $3 holds /$4/.
close_with_alt_f4()
{
    local name=$1 next=$2 file=$3 pattern=$4
    e2e_key alt+F4
    e2e_wait_active "$next"
    e2e_wait_file "$file" "$pattern"
    e2e_expect_running 0.5 "after Alt+F4 on $name"
}

e2e_key ctrl+c
e2e_wait_active "CW String Selections"
expect_done_only_frame cw-setup
# "Configure Winkey", in the keying options at the right.
e2e_click_at 0.831 0.437
e2e_wait_active " WinKey Setup"
expect_done_only_frame winkey
close_with_alt_f4 winkey "CW String Selections" "$E2E_HOME/Documents/Vexol Software/Texas/WK.txt" '^"18"'
close_with_alt_f4 cw-setup "$E2E_MAIN_TITLE*" "$E2E_WORK/CW.txt" '^"CQ TEST"'

e2e_key ctrl+p
e2e_wait_active "Phone Wave Selections"
expect_done_only_frame voice-setup
close_with_alt_f4 voice-setup "$E2E_MAIN_TITLE*" "$E2E_WORK/wave2.txt" '"&H378"'

e2e_key alt+o v
e2e_wait_active "Voice Navigation Settings"
expect_done_only_frame voice-navigation
# Its "Done" rewrites QSOpref.txt, read long ago at the start.
rm "$E2E_WORK/QSOpref.txt"
close_with_alt_f4 voice-navigation "$E2E_MAIN_TITLE*" "$E2E_WORK/QSOpref.txt" '^"W1AW"'

e2e_key ctrl+d
e2e_wait_active " DX Spotting Setup"
expect_done_only_frame spotting
close_with_alt_f4 spotting "$E2E_MAIN_TITLE*" "$E2E_WORK/PackSpot.txt" '.'

# Each comes back on its key, loaded still.
e2e_key ctrl+p
e2e_wait_active "Phone Wave Selections"
e2e_key alt+F4
e2e_wait_active "$E2E_MAIN_TITLE*"
e2e_expect_running 1
