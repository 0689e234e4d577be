#!/usr/bin/env bash
# On a desktop as users have it: a 1024x768 screen, a window manager and the
# screen reader's bus. The window opens inside the screen with the whole
# tool bar shown, and nothing is cut off at its minimum width or maximised;
# every tool and setting has its accessible name and label; the shortcuts
# select, convert and exit; the window comes back where it was left, inside
# the screen; the dark theme and a scale of 2 start too. Nothing of it
# makes the toolkit complain on standard error (lib.sh checks that).
. "$(dirname "$0")/lib.sh"

/usr/bin/python3 -c 'import pyatspi' 2>/dev/null ||
  fail "python3-pyatspi is missing: run tools/setup-debian acceptance"
install_program
private_desktop 1024x768
APP_PATH=$(dirname "$REAL_FFMPEG"):/bin
CLIPS=$WORK/clips
mkdir -p "$CLIPS"
make_clip "$CLIPS/MVI_0001.AVI"

# check_tree: the window, its tool bar and its log through AT-SPI.
check_tree() {
  /usr/bin/python3 "$ACC_DIR/accessible_tree.py" 1024 768 >"$WORK/tree.txt" 2>&1 ||
    fail "the accessible tree:
$(cat "$WORK/tree.txt")"
  sed 's/^/     /' "$WORK/tree.txt"
}

# geometry: "X Y WIDTH HEIGHT" of the main window's inside, on the screen.
geometry() {
  xwininfo -id "$MAIN" | awk '/Absolute upper-left X:/ { x = $NF } /Absolute upper-left Y:/ { y = $NF }
    /Width:/ { w = $2 } /Height:/ { h = $2 } END { print x, y, w, h }'
}

# on_screen: the window with the borders the window manager gave it lies
# inside the 1024x768 screen.
on_screen() {
  local x y w h l r t b
  read -r x y w h < <(geometry)
  read -r l r t b < <(xprop -id "$MAIN" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,/ /g')
  [ $((x - ${l:-0})) -ge 0 ] && [ $((y - ${t:-0})) -ge 0 ] &&
    [ $((x + w + ${r:-0})) -le 1024 ] && [ $((y + h + ${b:-0})) -le 768 ] ||
    fail "the window ${w}x${h}+${x}+${y} with borders $l,$r,$t,$b leaves the screen"
}

# settle: lets the window manager and GTK finish a move or a resize.
settle() { sleep 1; }

quit_by_shortcut() {
  local deadline=$((SECONDS + 15))
  timeout 5 xdotool windowfocus --sync "$MAIN" key ctrl+q || fail "cannot press Ctrl+Q"
  while kill -0 "$APP_PID" 2>/dev/null; do
    [ $SECONDS -le $deadline ] || fail "Ctrl+Q did not end the program"
    sleep 0.1
  done
  wait "$APP_PID" || fail "the program ended with status $? after Ctrl+Q"
  APP_PID=
}

step "1024x768: the window and its whole tool bar on the screen"
start_app
on_screen
check_tree
window_shot "$ARTIFACTS/desktop-1024.png"

step "the log shows that it has the focus"
# blue_pixels: how much of the theme's selection blue the window shows.
blue_pixels() {
  window_shot "$WORK/focus.png"
  convert "$WORK/focus.png" -fill black -opaque white -fuzz 6% -fill white -opaque '#3584E4' \
    -fuzz 0 -fill black +opaque white \
    -format '%[fx:int(mean*w*h)]' info:
}
click_log
focused=$(blue_pixels)
xdotool key Tab
sleep 0.3
unfocused=$(blue_pixels)
# A frame of 2 pixels around the log, less whatever else is blue.
[ $((focused - unfocused)) -gt 1500 ] ||
  fail "the log looks the same with the focus ($focused blue pixels) and without ($unfocused)"

step "the shortcuts: Ctrl+O selects a file, Ctrl+Return converts it"
click_log ctrl+Return
wait_log '^Make a selection first$'
click_log ctrl+o
answer_file_dialog "Select file" "$CLIPS/MVI_0001.AVI"
wait_line "File $CLIPS/MVI_0001.AVI selected" 1
click_log ctrl+Return
wait_converted "$CLIPS/MVI_0001.AVI" MVI_0001.MPG 4
check_media "$CLIPS/MVI_0001.MPG" 640x480 mpeg

step "at its minimum width nothing is cut off"
read -r _ _ width _ < <(geometry)
xdotool windowsize "$MAIN" 300 300
settle
read -r _ _ narrow _ < <(geometry)
[ "$narrow" -gt 300 ] || fail "the window could be made $narrow pixels narrow"
check_tree

step "maximised, the whole bar is still there"
wmctrl -i -r "$MAIN" -b add,maximized_vert,maximized_horz
settle
check_tree
wmctrl -i -r "$MAIN" -b remove,maximized_vert,maximized_horz
settle

step "the window comes back where it was left"
# Wider than its least, and still inside the 1024 pixel screen with the
# borders.
wider=$((width + 40 < 1010 ? width + 40 : 1010))
xdotool windowsize "$MAIN" "$wider" 420 windowmove "$MAIN" 10 60
settle
read -r x y w h < <(geometry)
quit_by_shortcut
start_app
settle
read -r x2 y2 w2 h2 < <(geometry)
[ "$w2 $h2" = "$w $h" ] || fail "the window came back ${w2}x${h2}, it was left ${w}x${h}"
[ "$x2 $y2" = "$x $y" ] || fail "the window came back at $x2,$y2, it was left at $x,$y"

step "left half off the screen, it comes back inside it"
xdotool windowmove "$MAIN" 700 600
settle
quit_by_shortcut
start_app
settle
on_screen
check_tree
exit_app

step "the dark theme"
start_app GTK_THEME=Adwaita:dark
check_tree
window_shot "$ARTIFACTS/desktop-dark.png"
exit_app

step "twice the scale"
start_app GDK_SCALE=2
window_shot "$ARTIFACTS/desktop-scale2.png"
exit_app
