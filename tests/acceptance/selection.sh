#!/usr/bin/env bash
# The real GTK file dialog: its "AVI files" filter shows a camera's
# upper-case names, and it opens where the last selection was, also after
# the program was started again; at the very first start, in the videos
# folder that the desktop names. The real GTK folder dialog: a card's DCIM
# is chosen, the clips of all its folders converted beside them, and the
# next folder dialog, after a new start, opens in DCIM.
. "$(dirname "$0")/lib.sh"

install_program
APP_PATH=$(dirname "$REAL_FFMPEG"):/bin
VIDEOS=$WORK/home/Videos
CARD=$WORK/card
mkdir -p "$VIDEOS" "$CARD" "$WORK/home/.config"
printf 'XDG_VIDEOS_DIR="$HOME/Videos"\n' >"$WORK/home/.config/user-dirs.dirs"
make_clip "$VIDEOS/MVI_0001.AVI"
# Listed before the clip when nothing is filtered out.
printf 'notes\n' >"$VIDEOS/AAA.txt"
make_clip "$CARD/MVI_0002.AVI"

# pick_first DIALOG_TITLE FILTER: in the open file dialog, chooses filter
# FILTER (from 0) and then the first file that it lists, from the keyboard:
# Tab leads from the list of files to the filters and back.
pick_first() {
  local dialog
  dialog=$(wait_window "^$1\$" 20 "the file dialog \"$1\"")
  focus "$dialog"
  # The folder is read while the dialog opens.
  sleep 1
  xdotool key Tab Home space
  wait_popup
  press Down "$2"
  xdotool key Return
  sleep 0.5
  xdotool key shift+Tab Home
  sleep 0.3
  xdotool key Return
  local deadline=$((SECONDS + 10))
  while window_shown "$dialog"; do
    [ $SECONDS -le $deadline ] ||
      fail "the dialog \"$1\" offered no file to pick under its filter $2"
    sleep 0.1
  done
}

step "the first dialog opens in the videos folder; \"AVI files\" shows MVI_0001.AVI"
start_app
menu select-file
pick_first "Select file" 1
wait_line "File $VIDEOS/MVI_0001.AVI selected" 1

step "after a selection elsewhere and a new start, the dialog opens there"
select_file "$CARD/MVI_0002.AVI"
exit_app
grep -qxF "LastFolder=$CARD" "$WORK/home/.config/reelpress/reelpress.conf" ||
  fail "the folder is not in the configuration file: $(cat "$WORK/home/.config/reelpress/reelpress.conf")"
start_app
menu select-extension
pick_first "Select one of the files with the extension you want to convert" 1
wait_line "1 files with extension \"AVI\" selected in $CARD" 1

step "with that folder gone, the dialog opens in the videos folder again"
rm -rf "$CARD"
menu select-file
pick_first "Select file" 1
wait_line "File $VIDEOS/MVI_0001.AVI selected" 1
exit_app

step "Select folder: the folder dialog takes a card's DCIM; the clips of every folder are converted"
TREE=$WORK/copy-of-card
mkdir -p "$TREE/DCIM/100CANON"
make_clip "$TREE/DCIM/100CANON/MVI_0001.AVI"
mkdir -p "$TREE/DCIM/101CANON" "$TREE/DCIM/.thumbnails"
# A phone's copy in lower case, a clip of the next folder, a camera's
# thumbnail and a hidden folder's copy: three clips to convert.
cp "$TREE/DCIM/100CANON/MVI_0001.AVI" "$TREE/DCIM/100CANON/mvi_0022.avi"
cp "$TREE/DCIM/100CANON/MVI_0001.AVI" "$TREE/DCIM/101CANON/MVI_0101.AVI"
cp "$TREE/DCIM/100CANON/MVI_0001.AVI" "$TREE/DCIM/.thumbnails/MVI_0001.AVI"
printf 'thumbnail\n' >"$TREE/DCIM/100CANON/MVI_0001.THM"
start_app
select_folder "$TREE/DCIM" 3
mark_closing
menu convert
wait_closing "3 files processed. 0 errors" 120
for clip in 100CANON/MVI_0001 100CANON/mvi_0022 101CANON/MVI_0101; do
  check_media "$TREE/DCIM/$clip.MPG" 640x480 mpeg
done
[ ! -e "$TREE/DCIM/.thumbnails/MVI_0001.MPG" ] || fail "a hidden folder's clip was converted"
# In the tree's order: the first folder's two clips, then the next folder's.
grep -E '^Convert ' "$LOG" | sed 's/ -> .*//' >"$WORK/order.txt"
printf 'Convert %s\n' "$TREE/DCIM/100CANON/MVI_0001.AVI" "$TREE/DCIM/100CANON/mvi_0022.avi" \
  "$TREE/DCIM/101CANON/MVI_0101.AVI" | diff - "$WORK/order.txt" >&2 ||
  fail "the clips were not converted in the tree's order"
exit_app
grep -qxF "LastFolder=$TREE/DCIM" "$WORK/home/.config/reelpress/reelpress.conf" ||
  fail "the chosen folder is not in the configuration file: $(cat "$WORK/home/.config/reelpress/reelpress.conf")"

step "after a new start the folder dialog opens in DCIM: a name typed there is one of its folders"
start_app
menu select-folder
answer_file_dialog "Select a folder to convert with all its sub-folders" 101CANON
# The output of the run before is known as such, left out and named.
wait_line "1 clips selected in $TREE/DCIM/101CANON and its sub-folders" 1
wait_line "1 output of an earlier run left out:" 1
wait_line "    $TREE/DCIM/101CANON/MVI_0101.MPG" 1
exit_app
