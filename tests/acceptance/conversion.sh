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
make_clip "$ONE/MVI_0002.MOV" 1 -metadata creation_time=2011-05-21T14:03:07Z
touch -d '2011-05-21 14:03:07' "$ONE/MVI_0001.AVI" "$ONE/MVI_0002.MOV"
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
check_media "$ONE/MVI_0001.MPG" 640x480 mpeg
same_date "$ONE/MVI_0001.AVI" "$ONE/MVI_0001.MPG"
check_status "$ONE"

step "the settings of the tool bar, read when the conversion starts"
# The last format of the list is FLV, and it takes sound at 22050 Hz only.
# Sound alone has no frame size; pictures alone have no sound ("-").
# format  size  quality  frames   container  sound
while read -r format size q frame kind rate; do
  settings "$format" "$size" keep
  quality "$q"
  tool convert
  wait_converted "$ONE/MVI_0001.AVI" "MVI_0001.$format" "$q"
  out=$ONE/MVI_0001.$format
  check_media "$out" "$frame" "$kind"
  [ "$rate" != - ] || rate=
  got=$(media "$out" | cut -d' ' -f3)
  [ "$got" = "$rate" ] || fail "$out has sound at ${got:-no} Hz, not at ${rate:-none}"
  same_date "$ONE/MVI_0001.AVI" "$out"
done <<'CASES'
MP4  1/4  2   160x120  mp4  11025
FLV  1/8  31  80x60    flv  11025
MOV  1/2  9   320x240  mov  11025
MP3  1/2  4   x        mp3  11025
GIF  1/4  4   160x120  gif  -
CASES
check_kept "$WORK/one.before"

step "a clip keeps its recording date: the file's and the container's"
select_file "$ONE/MVI_0002.MOV"
settings MP4 1/2 keep
menu convert
wait_converted "$ONE/MVI_0002.MOV" MVI_0002.MP4 4
same_date "$ONE/MVI_0002.MOV" "$ONE/MVI_0002.MP4"
created=$(ffprobe -v error -show_entries format_tags=creation_time -of csv=p=0 "$ONE/MVI_0002.MP4")
[[ $created == 2011-05-21T14:03:07* ]] || fail "MVI_0002.MP4 was created \"$created\""
check_kept "$WORK/one.before"

step "a folder of camera clips to AVI at 1/2, inputs deleted"
manifest "$CAM" "$WORK/cam.before"
select_extension "$CAM/MVI_0002.AVI" 3 tool
settings AVI 1/2 delete
quality 4
mark_closing
tool convert
# Each output is named like its input, so the question comes for every one.
for n in 1 2 3; do answer_question yes; done
wait_closing "3 files processed. 0 errors" 120
gone=()
for n in 1 2 3; do
  log_has_done_for "$CAM/MVI_000$n.AVI" "MVI_000${n}_1.AVI" 4
  log_has_line "File $CAM/MVI_000$n.AVI deleted"
  check_media "$CAM/MVI_000${n}_1.AVI" 320x240 avi
  gone+=("$CAM/MVI_000$n.AVI")
done
check_kept "$WORK/cam.before" "${gone[@]}"
window_shot "$ARTIFACTS/after-folder-run.png"
check_status "$CAM"

step "the same selection again: the deleted entries are skipped"
manifest "$CAM" "$WORK/cam.after"
mark_closing
menu convert
wait_closing "0 files processed. 0 errors"
check_kept "$WORK/cam.after"

step "outputs already there: Yes numbers the output, No converts nothing"
settings MPG 1:1 keep
select_extension "$AGAIN/MVI_0101.AVI" 2
mark_closing
menu convert
wait_closing "2 files processed. 0 errors"
# Without their index the MPGs are files of the user's, not outputs of
# these clips with these settings (which would be left alone unasked).
rm "$AGAIN/.reelpress-outputs"
manifest "$AGAIN" "$WORK/again.before"
mark_closing
menu convert
answer_question yes
answer_question no
wait_closing "1 files processed. 1 errors"
check_kept "$WORK/again.before"
numbered=$(cd "$AGAIN" && ls -- *_1.MPG 2>/dev/null || true)
[ "$(wc -w <<<"$numbered")" -eq 1 ] || fail "one numbered output was due, there are: $numbered"
yes_input=$AGAIN/${numbered%_1.MPG}.AVI
check_media "$AGAIN/$numbered" 640x480 mpeg
log_has_done_for "$yes_input" "$numbered" 4
for input in "$AGAIN"/MVI_010?.AVI; do
  [ "$input" = "$yes_input" ] && continue
  [ "$(grep -cF -- "Convert $input -> " "$LOG")" -eq 1 ] ||
    fail "the answer No still converted $input"
done
[ "$(ls "$AGAIN" | wc -l)" -eq 5 ] || fail "the folder holds: $(ls "$AGAIN")"
# Under the counts, what the Yes's output takes beside its clip by the
# sizes on the disk, and the clip the No left, by name.
saved=$(stat -c %s -- "$yes_input" "$AGAIN/$numbered" | paste -sd' ' | awk '
  function size(b, v) {
    v = b / 1024
    if (int(v * 10 + 0.5) < 10240) return sprintf("%.1f KB", v)
    return sprintf("%.1f MB", v / 1024)
  }
  { printf "The output takes %s, %.1f%% of its clip: deleting the clip would free %s\n", size($2), 100 * $2 / $1, size($1 - $2) }')
log_has_line "$saved"
for input in "$AGAIN"/MVI_010?.AVI; do
  [ "$input" = "$yes_input" ] || no_input=$input
done
log_has_line "1 file not converted, since its output exists and Rename was answered No:"
log_has_line "    $no_input"

check_answers
exit_app
