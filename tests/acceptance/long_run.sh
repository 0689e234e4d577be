#!/usr/bin/env bash
# A long folder run, and the ways to end it early: Stop in the File menu,
# Pause and Continue, Stop while paused, the close box answered No and then
# Yes, File > Exit answered No, SIGTERM, and SIGKILL of the program.
# Whichever way, no ffmpeg is left running, no half-written file is left
# under an output's name and no input is lost; what a killed program leaves
# behind is cleared by the next run in that folder. The machine is kept
# awake while the run converts (logind's stand-in on a bus of the
# scenario's own) and no longer once it ends, is paused or killed. A run
# over outputs that are there asks every question first and then needs
# nobody. For the close box a window manager runs on the display, so that
# the close request comes as the close box sends it. The stand-in ffmpeg
# takes as long as it is told and writes half its output at once.
. "$(dirname "$0")/lib.sh"

install_program
private_logind
use_fake "$WORK/fakebin"
FAKE=$WORK/fakebin/ffmpeg
APP_PATH=$WORK/fakebin:/usr/bin:/bin
APP_ARGS=(--jobs 2)
SLEEP=$WORK/sleep
CLIPS=$WORK/clips
mkdir -p "$CLIPS"
for n in 1 2 3 4 5 6; do
  # Two kilobytes: the size report then shows a ratio, not 0 kB by 0 kB.
  tiny_clip "$CLIPS/clip-$n.MOV" 2048
done
manifest "$CLIPS" "$WORK/clips.before"

# The stand-ins that are running, one pid a line.
fakes() { pgrep -f -- "$FAKE" || true; }

# two_converting: waits until two conversions are under way, each with
# half an output written under a temporary name.
two_converting() {
  local deadline=$((SECONDS + 30))
  until [ "$(find "$CLIPS" -name '.reelpress-*.MPG' -size +0 | wc -l)" -eq 2 ] &&
        [ "$(fakes | wc -l)" -eq 2 ]; do
    app_running || fail "reelpress ended before its conversions got under way"
    [ $SECONDS -le $deadline ] || fail "two conversions did not get under way; running: $(fakes)"
    sleep 0.1
  done
}

# only_inputs: the folder holds the six inputs as they were, and nothing else.
only_inputs() {
  check_kept "$WORK/clips.before"
  local extra
  extra=$(find "$CLIPS" -mindepth 1 -not -name 'clip-?.MOV')
  [ -z "$extra" ] || fail "left in the folder: $extra"
}

# no_fakes_within SECONDS: every stand-in has ended within that time.
no_fakes_within() {
  local deadline
  deadline=$(awk -v s="${EPOCHREALTIME/,/.}" -v d="$1" 'BEGIN { printf "%.3f", s + d }')
  while [ -n "$(fakes)" ]; do
    awk -v n="${EPOCHREALTIME/,/.}" -v d="$deadline" 'BEGIN { exit !(n <= d) }' || return 1
    sleep 0.05
  done
}

start() { start_app FAKE_SLEEP_FILE="$SLEEP"; }

# fakes_held yes|no: waits until every stand-in is held (stopped by a
# signal), or none is.
fakes_held() {
  local deadline=$((SECONDS + 20)) pid held
  while :; do
    held=0
    for pid in $(fakes); do
      case $(ps -o stat= -p "$pid" 2>/dev/null) in T*) held=$((held + 1)) ;; esac
    done
    if [ "$1" = yes ] && [ "$held" -gt 0 ] && [ "$held" -eq "$(fakes | wc -l)" ]; then return 0; fi
    if [ "$1" = no ] && [ "$held" -eq 0 ]; then return 0; fi
    [ $SECONDS -le $deadline ] ||
      fail "the stand-ins are not all $([ "$1" = yes ] || echo un)held:
$(ps -o pid=,pgid=,stat=,wchan:24=,args= -p "$(fakes | paste -sd,)" 2>&1)
the window's title: $(xdotool getwindowname "$MAIN" 2>&1)
the program's children: $(ps -o pid=,pgid=,stat=,args= --ppid "${APP_PID:-1}" 2>&1)"
    sleep 0.1
  done
}

# answer_quit yes|no: answers the question the close asks during a run.
answer_quit() { answer_dialog 'Quit Reelpress' "$1"; }

echo 30 >"$SLEEP"
start

step "Stop: two conversions cut short, four never started, inputs kept"
choose delete 1
select_extension "$CLIPS/clip-1.MOV" 6
menu convert
two_converting
wait_lock held
run_menu stop
wait_log '^Run stopped: ' 20
log_has_line "Run stopped: 0 files converted, 0 failed, 2 stopped midway, 4 not started"
wait_lock free
# Two files were under way, whichever the folder listed first.
stopped=$(awk '/^Convert .*\/clip-[1-6]\.MOV -> clip-[1-6]\.MPG \(qscale 4\) $/ { a = $0; next }
               a != "" && $0 == "*********** Stopped before it was done, nothing written" { n++ }
               { a = "" } END { print n + 0 }' "$LOG")
[ "$stopped" -eq 2 ] && [ "$(grep -c '^Convert ' "$LOG")" -eq 2 ] ||
  fail "not two conversions reported as stopped and no other; the log reads:
$(cat "$LOG")"
[ -z "$(fakes)" ] || fail "ffmpeg still runs after the stop: $(pgrep -a -f -- "$FAKE")"
only_inputs
# The commands are back: the settings take a change again.
choose delete 0

step "Pause holds the conversions and gives the sleep lock back; Continue; Stop while paused"
menu convert
two_converting
run_menu pause
fakes_held yes
wait_lock free
run_menu continue
fakes_held no
wait_lock held
[ "$(fakes | wc -l)" -eq 2 ] || fail "not the two conversions go on: $(pgrep -a -f -- "$FAKE")"
run_menu pause
fakes_held yes
run_menu stop
wait_line "Run stopped: 0 files converted, 0 failed, 2 stopped midway, 4 not started" 2
[ -z "$(fakes)" ] || fail "ffmpeg still runs after the stop: $(pgrep -a -f -- "$FAKE")"
only_inputs
wait_lock free

# From here on a window manager runs, for the close box. The keys that walk
# the tool bar's settings go astray now and then under it: the settings stay
# as they are (inputs kept), which Stop above has shown with deletion.
start_window_manager
step "the close box during a run, answered No, and File > Exit, answered No"
mark_closing
menu convert
two_converting
close_box
answer_quit no
run_menu exit
answer_quit no
# The run goes on: let its conversions finish.
app_running || fail "reelpress ended although the close was answered No"
echo 0 >"$SLEEP"
wait_closing "6 files processed. 0 errors" 60
for n in 1 2 3 4 5 6; do
  log_has_done_for "$CLIPS/clip-$n.MOV" "clip-$n.MPG" 4
  [ -s "$CLIPS/clip-$n.MPG" ] || fail "no output clip-$n.MPG"
done
check_kept "$WORK/clips.before"
[ -z "$(find "$CLIPS" -name '.reelpress-*' -not -name .reelpress-outputs)" ] || fail "temporary files left behind"
rm -f "$CLIPS"/*.MPG "$CLIPS/.reelpress-outputs"

step "the close box during a run, answered Yes: the program ends, nothing partial"
echo 30 >"$SLEEP"
menu convert
two_converting
close_box
answer_quit yes
ended_within 8 "the close box was answered Yes"
[ -z "$(fakes)" ] || fail "ffmpeg runs on after the program: $(pgrep -a -f -- "$FAKE")"
only_inputs
[ -z "$(ls -A "$WORK/tmp")" ] || fail "left in the temporary folder: $(ls -A "$WORK/tmp")"

step "SIGTERM during a run: the program ends, nothing partial, no input lost"
start
select_extension "$CLIPS/clip-1.MOV" 6
menu convert
two_converting
kill -TERM "$APP_PID"
ended_within 8 "SIGTERM"
[ -z "$(fakes)" ] || fail "ffmpeg runs on after the program: $(pgrep -a -f -- "$FAKE")"
only_inputs

step "SIGKILL during a run: ffmpeg ends within a second, no file under an output's name"
start
select_extension "$CLIPS/clip-1.MOV" 6
menu convert
two_converting
wait_lock held
running=$(fakes)
kill -KILL "$APP_PID"
wait "$APP_PID" 2>/dev/null || true
APP_PID=
if ! no_fakes_within 1; then
  # Nobody else would end them.
  kill -KILL $running 2>/dev/null || true
  fail "the stand-ins outlived the killed program by more than a second"
fi
[ -z "$(find "$CLIPS" -name '*.MPG' -not -name '.reelpress-*')" ] ||
  fail "a file carries an output's name: $(find "$CLIPS" -name '*.MPG' -not -name '.reelpress-*')"
[ "$(find "$CLIPS" -name '.reelpress-*.MPG' | wc -l)" -eq 2 ] ||
  fail "the two temporary outputs are not there: $(ls -A "$CLIPS")"
check_kept "$WORK/clips.before"
# The lock was the dead program's.
wait_lock free

step "the next run in the folder removes what the killed one left"
echo 0 >"$SLEEP"
start
select_extension "$CLIPS/clip-1.MOV" 6
mark_closing
menu convert
wait_closing "6 files processed. 0 errors"
for n in 1 2 3 4 5 6; do
  # The stand-in writes the real sample of the format beside it.
  cmp -s "$CLIPS/clip-$n.MPG" "$(dirname "$FAKE")/sample.MPG" ||
    fail "clip-$n.MPG does not hold a whole conversion"
done
check_kept "$WORK/clips.before"
# The six inputs, their six outputs and the outputs' hidden index.
[ "$(ls -A "$CLIPS" | wc -l)" -eq 13 ] || fail "the folder holds: $(ls -A "$CLIPS")"
[ -f "$CLIPS/.reelpress-outputs" ] || fail "the outputs' index is not there"

step "a run over outputs that are there: every question first, then it goes on alone"
# Without their index the MPGs are files of the user's, not outputs of
# these clips with these settings (which would be left alone unasked).
rm "$CLIPS/.reelpress-outputs"
echo 1 >"$SLEEP"
mark_closing
menu convert
for answer in yes yes no yes yes yes; do
  [ -z "$(fakes)" ] || fail "a conversion started before every question was answered"
  answer_question "$answer"
done
# A question during the run would hold it: it ends on its own.
wait_closing "5 files processed. 1 errors" 60
for n in 1 2 4 5 6; do log_has_done_for "$CLIPS/clip-$n.MOV" "clip-$n""_1.MPG" 4; done
[ ! -e "$CLIPS/clip-3_1.MPG" ] || fail "the declined clip was converted"
wait_lock free

check_answers
exit_app
