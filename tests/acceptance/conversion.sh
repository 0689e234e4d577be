#!/usr/bin/env bash
# The program's job with the real ffmpeg: one file with the defaults, the
# settings of the tool bar, a folder of camera clips shrunk with their
# inputs deleted, a second run over the same selection, and outputs that are
# already there: one numbered output for Yes, nothing for No.
. "$(dirname "$0")/lib.sh"

install_program
APP_PATH=$(dirname "$REAL_FFMPEG"):/bin
ONE=$WORK/one
CAM=$WORK/camera
AGAIN=$WORK/again
mkdir -p "$ONE" "$CAM" "$AGAIN"
make_clip "$ONE/MVI_0001.AVI"
for n in 1 2 3; do make_clip "$CAM/MVI_000$n.AVI"; done
make_clip "$CAM/MVI_0004.MOV"
make_clip "$CAM/.MVI_0005.AVI"
printf 'not a clip\n' >"$CAM/notes.txt"
for n in 1 2; do make_clip "$AGAIN/MVI_010$n.AVI"; done

start_app

step "one file with the defaults: MPG, 1:1, inputs kept, quality 4"
manifest "$ONE" "$WORK/one.before"
select_file "$ONE/MVI_0001.AVI" tool
tool convert
wait_converted "$ONE/MVI_0001.AVI" MVI_0001.MPG 4
log_has_line "File $ONE/MVI_0001.AVI selected"
log_has_done_for "$ONE/MVI_0001.AVI" MVI_0001.MPG 4
check_kept "$WORK/one.before"
[ "$(frame_size "$ONE/MVI_0001.MPG")" = 640x480 ] ||
  fail "MVI_0001.MPG is $(frame_size "$ONE/MVI_0001.MPG"), not 640x480"
[[ $(container "$ONE/MVI_0001.MPG") == mpeg* ]] ||
  fail "MVI_0001.MPG is $(container "$ONE/MVI_0001.MPG")"
check_status "$ONE"

step "the settings of the tool bar, read when the conversion starts"
# format  size  quality  frame     container  sound
while read -r format size q frame kind rate; do
  settings "$format" "$size" keep
  quality "$q"
  tool convert
  wait_converted "$ONE/MVI_0001.AVI" "MVI_0001.$format" "$q"
  out=$ONE/MVI_0001.$format
  [ "$(frame_size "$out")" = "$frame" ] || fail "$out is $(frame_size "$out"), not $frame"
  [[ $(container "$out") == *"$kind"* ]] || fail "$out is $(container "$out"), not $kind"
  got=$(ffprobe -v error -select_streams a:0 -show_entries stream=sample_rate -of csv=p=0 "$out")
  [ "$got" = "$rate" ] || fail "$out has sound at $got Hz, not $rate"
done <<'CASES'
MP4  1/4  2   160x120  mp4  16000
FLV  1/8  31  80x60    flv  22050
MOV  1/2  9   320x240  mov  16000
CASES
check_kept "$WORK/one.before"

step "a folder of camera clips to AVI at 1/2, inputs deleted"
manifest "$CAM" "$WORK/cam.before"
select_extension "$CAM/MVI_0002.AVI" 3 tool
settings AVI 1/2 delete
quality 4
tool convert
# Each output is named like its input, so the question comes for every one.
for n in 1 2 3; do answer_question yes; done
wait_log '^[0-9]+ files processed\. [0-9]+ errors$' 120
log_has_line "3 files processed. 0 errors"
gone=()
for n in 1 2 3; do
  log_has_done_for "$CAM/MVI_000$n.AVI" "MVI_000${n}_1.AVI" 4
  log_has_line "File $CAM/MVI_000$n.AVI deleted"
  out=$CAM/MVI_000${n}_1.AVI
  [ "$(frame_size "$out")" = 320x240 ] || fail "$out is $(frame_size "$out"), not 320x240"
  [[ $(container "$out") == avi ]] || fail "$out is $(container "$out")"
  gone+=("$CAM/MVI_000$n.AVI")
done
check_kept "$WORK/cam.before" "${gone[@]}"
window_shot "$ARTIFACTS/after-folder-run.png"
check_status "$CAM"

step "the same selection again: the deleted entries are skipped"
manifest "$CAM" "$WORK/cam.after"
menu convert
wait_log '^0 files processed\. 0 errors$' 60
check_kept "$WORK/cam.after"

step "outputs already there: Yes numbers the output, No converts nothing"
settings MPG 1:1 keep
select_extension "$AGAIN/MVI_0101.AVI" 2
menu convert
wait_log '^2 files processed\. 0 errors$' 60
manifest "$AGAIN" "$WORK/again.before"
menu convert
answer_question yes
answer_question no
wait_log '^1 files processed\. 1 errors$' 60
check_kept "$WORK/again.before"
numbered=$(cd "$AGAIN" && ls -- *_1.MPG 2>/dev/null || true)
[ "$(wc -w <<<"$numbered")" -eq 1 ] || fail "one numbered output was due, there are: $numbered"
yes_input=$AGAIN/${numbered%_1.MPG}.AVI
[ "$(frame_size "$AGAIN/$numbered")" = 640x480 ] || fail "$numbered is not 640x480"
log_has_done_for "$yes_input" "$numbered" 4
for input in "$AGAIN"/MVI_010?.AVI; do
  [ "$input" = "$yes_input" ] && continue
  if grep -qF -- "Convert $input -> " <(tail -n 3 "$LOG"); then
    fail "the answer No still converted $input"
  fi
done
[ "$(ls "$AGAIN" | wc -l)" -eq 5 ] || fail "the folder holds: $(ls "$AGAIN")"

check_answers
exit_app
