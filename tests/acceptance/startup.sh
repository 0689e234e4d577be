#!/usr/bin/env bash
# Start-up with and without an ffmpeg to find: the log is empty, or holds
# the framed help text and nothing else; without ffmpeg a conversion fails
# in the log and keeps its input; a cancelled file dialog keeps the earlier
# selection; About and Exit work from the File menu.
. "$(dirname "$0")/lib.sh"

install_program
CLIPS=$WORK/clips
mkdir -p "$CLIPS"
make_clip "$CLIPS/MVI_0001.AVI"

step "no ffmpeg beside the program nor on PATH"
APP_PATH=$WORK/nobin
start_app
read_log "$LOG" || fail "the log is empty: the help text is missing"
stars=$(printf '%078d' 0 | tr 0 '*')
{
  printf '%s\n' "$stars"
  printf '%s\n' "You have this error message because you don't have ffmpeg.exe"
  printf '%s\n' "To use Reelpress, just do the following things:"
  printf '\n'
  printf '%s\n' "  - Download ffmpeg.exe at URL for instance"
  printf '%s\n' "  - Unzip the downloaded file and put ffmpeg.exe in the same directory as Reelpress"
  printf '%s\n' "  - Or, on Debian and Ubuntu, install the system's package: sudo apt install ffmpeg"
  printf '%s\n' "$stars"
} >"$WORK/help.txt"
# Where ffmpeg can be had is the program's own choice; the rest is fixed,
# the final line end included.
sed -E '5s#^(  - Download ffmpeg\.exe at )[^ ]+( for instance)$#\1URL\2#' "$LOG" >"$WORK/help-seen.txt"
cmp -s "$WORK/help.txt" "$WORK/help-seen.txt" ||
  fail "the help text differs:
$(diff "$WORK/help.txt" "$WORK/help-seen.txt")"

manifest "$CLIPS" "$WORK/before"
select_file "$CLIPS/MVI_0001.AVI"
menu convert
wait_log 'Error executing ffmpeg' 30
log_has_line "File $CLIPS/MVI_0001.AVI selected"
log_has_error_for "$CLIPS/MVI_0001.AVI" MVI_0001.MPG 4
check_kept "$WORK/before"
[ "$(ls "$CLIPS")" = MVI_0001.AVI ] || fail "a failed conversion left: $(ls "$CLIPS")"
check_answers
exit_app

step "the real ffmpeg on PATH: an empty log, an empty status bar"
APP_PATH=$(dirname "$REAL_FFMPEG"):/bin
start_app
# The window opens wide enough for the whole tool bar.
[ "$WIN_W" -ge 830 ] || fail "the window is only $WIN_W pixels wide"
status_blank || fail "the status bar is not empty at start"
if read_log "$LOG"; then
  fail "the log is not empty at start: $(cat "$LOG")"
fi
# Only a line of the program's own proves that the copy works and that
# nothing stood before it.
tool convert
wait_log 'Make a selection first'
printf 'Make a selection first\n' | cmp -s - "$LOG" ||
  fail "the log should hold one line, it reads: $(cat "$LOG")"

step "a file selection cancelled after a first one keeps it for Convert"
select_file "$CLIPS/MVI_0001.AVI"
read_log "$LOG" || fail "the log cannot be read"
cp "$LOG" "$WORK/log.before"
menu select-file
dialog=$(wait_window '^Select file$' 20 "the file dialog")
focus "$dialog"
xdotool key Escape
wait_gone "$dialog" 10 "the file dialog"
read_log "$LOG" || fail "the log cannot be read"
cmp -s "$WORK/log.before" "$LOG" || fail "the cancelled selection logged:
$(diff "$WORK/log.before" "$LOG")"
menu convert
wait_converted "$CLIPS/MVI_0001.AVI" MVI_0001.MPG 4
check_kept "$WORK/before"
[ "$(ls "$CLIPS" | tr '\n' ' ')" = "MVI_0001.AVI MVI_0001.MPG " ] ||
  fail "the folder holds: $(ls "$CLIPS")"
exit_app
