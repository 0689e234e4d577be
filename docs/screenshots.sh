#!/usr/bin/env bash
# Takes the README's screenshots with the built program, on private X
# servers with a window manager, as a user would see it:
#   docs/screenshot.png         the window after a folder run
#   docs/screenshot-1024.png    a 1024x768 screen just after the start
#   docs/screenshot-half.png    the left half of a 1366x768 screen (683x768)
#                               just after the start: the settings on a
#                               second row, the choice of format focused
#   docs/screenshot-dark.png    the dark theme (Adwaita:dark)
#   docs/screenshot-scale2.png  twice the scale (GDK_SCALE=2) on 1366x768
#   docs/screenshot-summary.png the end of a run with its summary: camera
#                               clips to MP4 at 1/2, one broken, two whose
#                               MP4 exists answered No
# Usage: REELPRESS_BUILD_DIR=build docs/screenshots.sh
. "$(dirname "$0")/../tests/acceptance/lib.sh"
DOCS=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

install_program
APP_PATH=$(dirname "$REAL_FFMPEG"):/bin
CLIPS=$WORK/clips
mkdir -p "$CLIPS"
for n in 1 2 3; do make_clip "$CLIPS/MVI_000$n.AVI" 2; done

# folder_run: converts the clips' folder and waits for the closing line.
folder_run() {
  rm -f "$CLIPS"/*.MPG
  select_extension "$CLIPS/MVI_0001.AVI" 3
  mark_closing
  menu convert
  wait_closing "3 files processed. 0 errors" 120
  # The log's last lines in view, no selection, the pointer out of the way.
  click_log ctrl+End
  xdotool mousemove 0 0
  sleep 0.5
}

private_desktop 1024x768
step "1024x768 at start"
start_app
sleep 1
import -window root "$DOCS/screenshot-1024.png"
step "after a folder run"
folder_run
window_shot "$DOCS/screenshot.png"
exit_app

private_desktop 683x768
step "half of a laptop screen, the format focused from the keyboard"
start_app
sleep 1
# From the log, Tab goes along the bar: three tools, then the format.
click_log Tab Tab Tab Tab
xdotool mousemove 0 0
sleep 0.5
import -window root "$DOCS/screenshot-half.png"
exit_app

private_desktop 1024x768
step "the dark theme"
start_app GTK_THEME=Adwaita:dark
folder_run
window_shot "$DOCS/screenshot-dark.png"
exit_app

private_desktop 1366x768
step "twice the scale"
start_app GDK_SCALE=2
folder_run
window_shot "$DOCS/screenshot-scale2.png"
exit_app

# Last, as the format and frame size it chooses are kept for a next start.
private_desktop 1024x768
step "the end of a run with its summary"
CAMERA=$WORK/camera
mkdir -p "$CAMERA"
for n in 1 2 3 5 6 7 8; do make_clip "$CAMERA/MVI_000$n.AVI" 3; done
head -c 300000 /dev/urandom >"$CAMERA/MVI_0004.AVI"
for n in 5 6; do
  make_clip "$CAMERA/MVI_000$n.MP4" 3 -s 320x240 -c:v libx264 -pix_fmt yuv420p -c:a aac
done
start_app
xdotool windowsize "$MAIN" 1000 460
sleep 0.5
read -r WIN_W WIN_H < <(window_size "$MAIN")
select_extension "$CAMERA/MVI_0001.AVI" 8
choose format "$(format_index MP4)"
choose size 1
mark_closing
menu convert
answer_question no
answer_question no
wait_closing "5 files processed. 3 errors" 120
click_log ctrl+End
xdotool mousemove 0 0
sleep 0.5
window_shot "$DOCS/screenshot-summary.png"
exit_app
