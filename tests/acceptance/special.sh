#!/usr/bin/env bash
# A named pipe among the clips, named like one of them. Nothing ever writes
# to it, so whatever opens it to read waits for ever. The run must end all
# the same: the clip converted, the pipe left alone, the window free again.
. "$(dirname "$0")/lib.sh"

install_program
APP_PATH=$(dirname "$REAL_FFMPEG"):/bin
PIPE=$WORK/pipe
mkdir -p "$PIPE"
make_clip "$PIPE/MVI_0001.AVI"
mkfifo "$PIPE/MVI_0002.AVI"

start_app
choose delete 1

step "a folder run over a clip and a named pipe"
menu select-extension
answer_file_dialog "Select one of the files with the extension you want to convert" \
  "$PIPE/MVI_0001.AVI"
# Whether the pipe is listed at all is the program's choice.
wait_log "^[12] files with extension \"AVI\" selected in "
mark_closing
menu convert
wait_log "$CLOSING_RE" 20
last=$(grep -E -- "$CLOSING_RE" "$LOG" | tail -n 1)
[[ $last =~ ^1\ files\ processed\.\ [01]\ errors$ ]] || fail "the run closed with \"$last\""
log_has_line "File $PIPE/MVI_0001.AVI deleted"
check_media "$PIPE/MVI_0001.MPG" 640x480 mpeg
[ -p "$PIPE/MVI_0002.AVI" ] || fail "the named pipe is gone"

check_answers
exit_app
