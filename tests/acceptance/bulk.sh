#!/usr/bin/env bash
# A folder of 1,000 small files run to the end with their inputs deleted,
# by an ffmpeg that lies beside the installed program; another one on PATH
# must not be used. A second run over the same selection finds nothing
# left to do.
. "$(dirname "$0")/lib.sh"

install_program
use_fake "$WORK/prefix/bin"
use_fake "$WORK/pathbin"
APP_PATH=$WORK/pathbin:/usr/bin:/bin
BULK=$WORK/bulk
mkdir -p "$BULK"
for n in $(seq -w 1 1000); do
  tiny_clip "$BULK/clip-$n.MOV" 0 "clip $n"
done
printf 'not selected\n' >"$BULK/readme.txt"
manifest "$BULK" "$WORK/bulk.before"

start_app FAKE_CALLS="$WORK/calls"

step "1,000 files selected and converted, inputs deleted"
select_extension "$BULK/clip-0500.MOV" 1000
choose delete 1
mark_closing
menu convert
# While the run goes on the window takes no input: watch the folder instead
# of the log, for as long as outputs keep coming.
done_count=0
idle=0
while [ $done_count -lt 1000 ]; do
  sleep 1
  now=$(find "$BULK" -name '*.MPG' | wc -l)
  if [ "$now" -gt "$done_count" ]; then idle=0; else idle=$((idle + 1)); fi
  [ $idle -lt 30 ] || fail "the run stalled after $now outputs"
  app_running || fail "reelpress ended during the run"
  done_count=$now
done
wait_closing "1000 files processed. 0 errors"
[ "$(grep -c '^File .* deleted$' "$LOG")" -eq 1000 ] || fail "not 1000 deletions in the log"
[ "$(grep -c 'Done$' "$LOG")" -eq 1000 ] || fail "not 1000 size reports in the log"
inputs=()
for n in $(seq -w 1 1000); do
  [ -s "$BULK/clip-$n.MPG" ] || fail "no output clip-$n.MPG"
  inputs+=("$BULK/clip-$n.MOV")
done
check_kept "$WORK/bulk.before" "${inputs[@]}"
[ "$(ls "$BULK" | wc -l)" -eq 1001 ] || fail "the folder holds $(ls "$BULK" | wc -l) files"

step "only the ffmpeg beside the program was run: at start and once per file"
sort "$WORK/calls" | uniq -c >"$WORK/calls.count"
[ "$(cat "$WORK/calls.count")" = "$(printf '%7d %s' 1001 "$WORK/prefix/bin/ffmpeg")" ] ||
  fail "ffmpeg runs: $(cat "$WORK/calls.count")"

step "the same selection again: nothing is left to convert"
mark_closing
menu convert
wait_closing "0 files processed. 0 errors"
[ "$(wc -l <"$WORK/calls")" -eq 1001 ] || fail "the second run started ffmpeg"

check_answers
exit_app
