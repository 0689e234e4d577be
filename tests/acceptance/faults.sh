#!/usr/bin/env bash
# Faults, each with nothing lost: ffmpeg killed in the middle of a
# conversion, an input removed after the selection, an output that cannot
# be written (a folder that cannot change), a full volume that the run
# waits on (Continue once space is made, or Stop), a deletion that fails, a "dummy.jpg" of the user's in the working folder, and ffmpegs that
# write nothing, an empty file, megabytes of messages, or ask a question on
# standard input. Inputs are to be deleted throughout: only a file that was
# really converted may go.
. "$(dirname "$0")/lib.sh"

install_program

# The real ffmpeg, held to the pace of the clip, so that it can be caught at
# work. It is the process that runs: the wrapper hands over to it.
SLOW=$WORK/slowbin
mkdir -p "$SLOW"
printf '#!/bin/sh\nexec %s -re "$@"\n' "$REAL_FFMPEG" >"$SLOW/ffmpeg"
chmod +x "$SLOW/ffmpeg"
APP_PATH=$SLOW:/usr/bin:/bin

# A picture of the user's where the program runs, which nothing the program
# does may use or replace.
head -c 5000 /dev/urandom >"$APP_CWD/dummy.jpg"
manifest "$APP_CWD" "$WORK/cwd.before"

KILLED=$WORK/killed
REMOVED=$WORK/removed
LOCKED=$WORK/locked
UNDELETABLE=$WORK/undeletable
mkdir -p "$KILLED" "$REMOVED" "$LOCKED" "$UNDELETABLE"
make_clip "$KILLED/CLIP_A.AVI" 2
make_clip "$KILLED/CLIP_B.AVI" 2
for n in 1 2 3; do make_clip "$REMOVED/MVI_000$n.AVI"; done
make_clip "$LOCKED/MVI_0001.AVI"
for n in 1 2; do make_clip "$UNDELETABLE/MVI_000$n.AVI"; done

start_app
choose delete 1

step "ffmpeg killed by a signal in the middle of a conversion"
select_extension "$KILLED/CLIP_A.AVI" 2
manifest "$KILLED" "$WORK/killed.before"
mark_closing
menu convert
deadline=$((SECONDS + 30))
until pgrep -a -P "$APP_PID" -x ffmpeg | grep -- ' -qscale ' >/dev/null &&
      [ -n "$(find "$KILLED" -name '*.MPG' -size +0 2>/dev/null)" ]; do
  [ $SECONDS -le $deadline ] || fail "no conversion got under way"
  sleep 0.1
done
# Both files may be converted side by side: one conversion is killed.
victim=$(pgrep -a -P "$APP_PID" -x ffmpeg | grep -- ' -qscale ' | head -n 1 | cut -d' ' -f1)
kill -KILL "$victim"
wait_closing "1 files processed. 1 errors"
kept=()
for clip in "$KILLED"/CLIP_?.AVI; do kept+=("$clip"); done
[ ${#kept[@]} -eq 1 ] || fail "one input was to be kept, there are: ${kept[*]}"
name=${kept[0]##*/}
log_has_error_for "${kept[0]}" "${name%.AVI}.MPG" 4
for clip in CLIP_A CLIP_B; do
  if [ "$KILLED/$clip.AVI" != "${kept[0]}" ]; then
    converted=$KILLED/$clip.AVI
    log_has_done_for "$converted" "$clip.MPG" 4
    log_has_line "File $converted deleted"
    check_media "$KILLED/$clip.MPG" 640x480 mpeg
  fi
done
check_kept "$WORK/killed.before" "$converted"
no_children

step "an input removed between the selection and the conversion"
select_extension "$REMOVED/MVI_0001.AVI" 3
rm "$REMOVED/MVI_0002.AVI"
manifest "$REMOVED" "$WORK/removed.before"
mark_closing
menu convert
wait_closing "2 files processed. 1 errors"
log_has_error_for "$REMOVED/MVI_0002.AVI" MVI_0002.MPG 4
[ ! -e "$REMOVED/MVI_0002.MPG" ] || fail "a removed input gave an output"
for n in 1 3; do log_has_line "File $REMOVED/MVI_000$n.AVI deleted"; done
check_kept "$WORK/removed.before" "$REMOVED/MVI_0001.AVI" "$REMOVED/MVI_0003.AVI"

step "an output that cannot be written: the folder is immutable"
select_extension "$LOCKED/MVI_0001.AVI" 1
immutable "$LOCKED"
manifest "$LOCKED" "$WORK/locked.before"
mark_closing
menu convert
wait_closing "0 files processed. 1 errors"
log_has_error_for "$LOCKED/MVI_0001.AVI" MVI_0001.MPG 4
check_kept "$WORK/locked.before"
[ "$(ls "$LOCKED")" = MVI_0001.AVI ] || fail "the locked folder holds: $(ls "$LOCKED")"
mutable "$LOCKED"

step "the volume of the outputs is full: the run waits, Continue once space is made"
FULL=$WORK/full
small_volume "$FULL" 840
make_clip "$FULL/MVI_0001.AVI"
select_extension "$FULL/MVI_0001.AVI" 1
# The status bar follows the selection to its volume.
check_status "$FULL"
manifest "$FULL" "$WORK/full.before"
mark_closing
menu convert
disk_question=$(wait_window '^Disk full$' 60 "the question about the full disk")
# Nothing of the clip is left half written, nothing is deleted, and no
# other conversion is under way while the question waits.
check_kept "$WORK/full.before"
[ "$(ls -A "$FULL")" = MVI_0001.AVI ] || fail "the full volume holds: $(ls -A "$FULL")"
no_children
mount -o remount,size=8m "$FULL" || fail "the small volume cannot be made larger"
answer_disk_full continue "$disk_question"
wait_closing "1 files processed. 0 errors"
log_has_done_for "$FULL/MVI_0001.AVI" MVI_0001.MPG 4
log_has_line "File $FULL/MVI_0001.AVI deleted"
[ "$(grep -c "^Convert $FULL/MVI_0001.AVI " "$LOG")" -eq 1 ] ||
  fail "the retried clip is not in the log once; it reads:
$(cat "$LOG")"
check_media "$FULL/MVI_0001.MPG" 640x480 mpeg

step "the volume of the outputs is full before a clip starts: Escape stops the run"
make_clip "$FULL/MVI_0002.AVI"
select_extension "$FULL/MVI_0002.AVI" 1
head -c 16M /dev/zero >"$FULL/filler" 2>/dev/null || true
manifest "$FULL" "$WORK/full.before"
menu convert
disk_question=$(wait_window '^Disk full$' 60 "the question about the full disk")
answer_disk_full stop "$disk_question"
wait_log '^Run stopped: ' 20
log_has_line "Run stopped: 0 files converted, 1 failed, 0 stopped midway, 0 not started"
log_has_error_for "$FULL/MVI_0002.AVI" MVI_0002.MPG 4
log_has_line "            The disk that holds the output is full"
check_kept "$WORK/full.before"
[ -z "$(find "$FULL" -name '.reelpress-*' -not -name .reelpress-outputs)" ] || fail "a temporary output is left on the full volume"
[ ! -e "$FULL/MVI_0002.MPG" ] || fail "the stopped clip has an output"
rm -f "$FULL/filler"

step "a deletion that fails: one input is immutable; each clip at 1/2"
choose size 1
select_extension "$UNDELETABLE/MVI_0001.AVI" 2
immutable "$UNDELETABLE/MVI_0001.AVI"
manifest "$UNDELETABLE" "$WORK/undeletable.before"
mark_closing
menu convert
wait_closing "2 files processed. 0 errors"
log_has_line "*********** Could not delete file $UNDELETABLE/MVI_0001.AVI"
log_has_line "File $UNDELETABLE/MVI_0002.AVI deleted"
for n in 1 2; do check_media "$UNDELETABLE/MVI_000$n.MPG" 320x240 mpeg; done
check_kept "$WORK/undeletable.before" "$UNDELETABLE/MVI_0002.AVI"
mutable "$UNDELETABLE/MVI_0001.AVI"

step "the user's dummy.jpg in the working folder is untouched"
check_kept "$WORK/cwd.before"
[ "$(ls -A "$APP_CWD")" = dummy.jpg ] || fail "the working folder holds: $(ls -A "$APP_CWD")"

check_answers
exit_app

step "ffmpegs that misbehave"
FAKES=$WORK/fakebin
use_fake "$FAKES"
APP_PATH=$FAKES:/usr/bin:/bin
ODD=$WORK/odd
mkdir -p "$ODD"
start_app FAKE_MODE_FILE="$WORK/fake-mode" FAKE_NOISE_MB=20
choose delete 1
# mode  outcome  what it does
while read -r mode outcome what; do
  step "... one that $what"
  input=$ODD/clip-$mode.MOV
  tiny_clip "$input" 3000
  printf '%s\n' "$mode" >"$WORK/fake-mode"
  select_file "$input"
  manifest "$ODD" "$WORK/odd.before"
  menu convert
  if [ "$outcome" = done ]; then
    wait_converted "$input" "clip-$mode.MPG" 4
    wait_line "File $input deleted" 1
    check_kept "$WORK/odd.before" "$input"
  else
    wait_failed "$input" "clip-$mode.MPG" 4
    check_kept "$WORK/odd.before"
  fi
  no_children
done <<'CASES'
none   error  says it converted and writes nothing
empty  error  says it converted and leaves an empty file
ask    error  asks on standard input whether to overwrite
noise  done   prints 20 MB on each of its outputs
CASES
check_answers
exit_app
