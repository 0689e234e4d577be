#!/usr/bin/env bash
# A quit signal while a dialog is open: the file and folder dialogs, About,
# "Convert and delete", the "File exists" question, the "Disk full"
# question (after its refresh timer has run) and the question the close
# asks during a run. Each time the program ends with status 0, nothing on
# standard error from GLib, GTK or Atk, and no input lost. Then the helpers
# a conversion starts (a stand-in that leaves one behind which ignores
# SIGTERM): none outlives its conversion, Stop or a signal. Last, a run side
# by side under a limit of processes a few above what it needs: no crash,
# every clip converted, no temporary file left. (A bus of the scenario's
# own does not take the program's user, which has no name: the sleep lock
# is not asked for there.)
. "$(dirname "$0")/lib.sh"

install_program
CLIPS=$WORK/clips
mkdir -p "$CLIPS"
make_clip "$CLIPS/MVI_0001.AVI"

# quit_with_dialog TITLE: a dialog of that title is open; SIGTERM ends the
# program with status 0 within seconds.
quit_with_dialog() {
  wait_window "^$1\$" 30 "the dialog \"$1\"" "$MAIN" >/dev/null
  kill -TERM "$APP_PID"
  ended_within 10 "SIGTERM with \"$1\" open"
  quiet_stderr "$1"
}

# quiet_stderr WHAT: no criticals, warnings, errors or assertions of GLib,
# GTK, Atk or the toolkit on standard error.
quiet_stderr() {
  ! grep -E 'CRITICAL|WARNING|ERROR|assertion|Segmentation' "$APP_LOG" >/dev/null ||
    fail "standard error after SIGTERM with \"$1\" open:
$(head -n 20 "$APP_LOG")"
}

manifest "$CLIPS" "$WORK/clips.before"

step "SIGTERM with a file dialog, the folder dialog or About open"
for item in select-file select-extension select-folder about; do
  start_app
  menu "$item"
  case $item in
    select-file) quit_with_dialog "Select file" ;;
    select-extension) quit_with_dialog "Select one of the files with the extension you want to convert" ;;
    select-folder) quit_with_dialog "Select a folder to convert with all its sub-folders" ;;
    about) quit_with_dialog "About Reelpress" ;;
  esac
done
check_kept "$WORK/clips.before"

step "SIGTERM with \"Convert and delete\" open: nothing converted, nothing deleted"
start_app
settings MP3 1:1 delete
select_file "$CLIPS/MVI_0001.AVI"
menu convert
quit_with_dialog "Convert and delete"
check_kept "$WORK/clips.before"
[ "$(ls -A "$CLIPS")" = MVI_0001.AVI ] || fail "the folder holds: $(ls -A "$CLIPS")"

step "SIGTERM with \"File exists\" open: nothing written"
cp "$CLIPS/MVI_0001.AVI" "$CLIPS/MVI_0001.MPG"
manifest "$CLIPS" "$WORK/clips.before"
start_app
settings MPG 1:1 delete
select_file "$CLIPS/MVI_0001.AVI"
menu convert
quit_with_dialog "File exists"
check_kept "$WORK/clips.before"
[ "$(ls -A "$CLIPS" | wc -l)" -eq 2 ] || fail "the folder holds: $(ls -A "$CLIPS")"
rm "$CLIPS/MVI_0001.MPG"
manifest "$CLIPS" "$WORK/clips.before"

step "SIGTERM with \"Disk full\" open, after its refresh timer ran"
FULL=$WORK/full
small_volume "$FULL" 840
make_clip "$FULL/MVI_0002.AVI"
head -c 16M /dev/zero >"$FULL/filler" 2>/dev/null || true
manifest "$FULL" "$WORK/full.before"
start_app
settings MPG 1:1 delete
select_file "$FULL/MVI_0002.AVI"
menu convert
wait_window '^Disk full$' 60 "the question about the full disk" >/dev/null
# The question shows the free space anew every second.
sleep 2.5
quit_with_dialog "Disk full"
check_kept "$WORK/full.before"
[ -z "$(find "$FULL" -name '.reelpress-*' -not -name .reelpress-outputs)" ] || fail "a temporary output is left on the full volume"

# The stand-in: it starts a helper that ignores SIGTERM and tells its pid
# in $HELPERS, then takes FAKE_SECONDS (a file) to convert.
FAKEBIN=$WORK/fakebin
HELPERS=$WORK/helpers
mkdir -p "$FAKEBIN" "$HELPERS"
cat >"$FAKEBIN/ffmpeg" <<'FAKE'
#!/bin/sh
[ $# -eq 0 ] && exit 1
for last; do :; done
sh -c 'trap "" TERM; echo $$ >"$HELPERS/new.$$"; mv "$HELPERS/new.$$" "$HELPERS/helper.$$"
       exec sleep 300' &
while [ -z "$(ls "$HELPERS" | grep '^helper')" ]; do sleep 0.05; done
tenths=0
while read -r seconds <"$FAKE_SECONDS" && [ "$tenths" -lt $((${seconds:-0} * 10)) ]; do
  sleep 0.1
  tenths=$((tenths + 1))
done
printf 'converted by a stand-in\n' >"$last"
FAKE
chmod +x "$FAKEBIN/ffmpeg"
APP_PATH=$FAKEBIN:/usr/bin:/bin
SECONDS_FILE=$WORK/fake-seconds

# helpers_gone: every helper the stand-ins told of has ended (or is a zombie
# that only waits for its new parent), within a few seconds.
helpers_gone() {
  local deadline=$((SECONDS + 5)) file pid left
  while :; do
    left=
    for file in "$HELPERS"/helper.*; do
      [ -e "$file" ] || continue
      pid=${file##*.}
      if [ -e "/proc/$pid" ] && ! awk '{ sub(/.*\) /, ""); exit !($1 == "Z") }' "/proc/$pid/stat"
      then
        left="$left $pid"
      fi
    done
    [ -z "$left" ] && { rm -f "$HELPERS"/helper.*; return 0; }
    if [ $SECONDS -gt $deadline ]; then
      kill -KILL $left 2>/dev/null
      fail "helpers of a conversion outlived it ($1):$left"
    fi
    sleep 0.1
  done
}

# one_helper: the stand-in has started its helper.
one_helper() {
  local deadline=$((SECONDS + 30))
  until ls "$HELPERS" | grep -q '^helper'; do
    [ $SECONDS -le $deadline ] || fail "the stand-in's helper did not start"
    sleep 0.1
  done
}

echo 0 >"$SECONDS_FILE"
step "helpers of a conversion go with it: at its end, at Stop, at SIGTERM"
start_app FAKE_SECONDS="$SECONDS_FILE" HELPERS="$HELPERS"
settings MPG 1:1 keep
select_file "$CLIPS/MVI_0001.AVI"
menu convert
wait_converted "$CLIPS/MVI_0001.AVI" MVI_0001.MPG 4
helpers_gone "its end"
rm -f "$CLIPS/MVI_0001.MPG"

echo 30 >"$SECONDS_FILE"
menu convert
one_helper
run_menu stop
wait_log '^Run stopped: ' 20
helpers_gone "Stop"

menu convert
one_helper
kill -TERM "$APP_PID"
ended_within 10 "SIGTERM during a conversion"
helpers_gone "SIGTERM"
check_kept "$WORK/clips.before"

step "SIGTERM with the question the close asks during a run"
start_window_manager
start_app FAKE_SECONDS="$SECONDS_FILE" HELPERS="$HELPERS"
select_file "$CLIPS/MVI_0001.AVI"
menu convert
one_helper
close_box
quit_with_dialog "Quit Reelpress"
helpers_gone "SIGTERM with the close question open"
check_kept "$WORK/clips.before"
kill "$WM_PID"
wait "$WM_PID" 2>/dev/null || true
WM_PID=

step "a run of 8 side by side under a limit of processes a few above its need"
# A user of its own, so that the processes counted against the limit are
# the program's and its children's alone.
RUNNER=$((61000 + RANDOM % 3000))
LIMITED=$WORK/limited
mkdir -p "$LIMITED"
for n in 1 2 3 4 5 6 7 8 9 10 11 12; do tiny_clip "$LIMITED/clip-$n.MOV" 2048; done
manifest "$LIMITED" "$WORK/limited.before"
# A stand-in that starts no process of its own, which the limit would
# refuse: it waits on a pipe that nobody writes.
mkdir -p "$WORK/limitbin"
mkfifo "$WORK/never"
cat >"$WORK/limitbin/ffmpeg" <<'FAKE'
#!/bin/bash
[ $# -eq 0 ] && exit 1
for last; do :; done
printf 'half written by a stand-in\n' >"$last"
read -r seconds <"$FAKE_SECONDS"
read -r -t "${seconds:-0}" <>"$FAKE_NEVER" || true
printf 'converted by a stand-in\n' >"$last"
FAKE
chmod 755 "$WORK/limitbin/ffmpeg"
cp "${XAUTHORITY:-/dev/null}" "$WORK/xauth" 2>/dev/null || : >"$WORK/xauth"
# The scenario's folder is root's alone; the program and its stand-in are
# to be reached through it.
chmod 755 "$WORK"
chown -R "$RUNNER:$RUNNER" "$WORK/home" "$WORK/tmp" "$WORK/run" "$WORK/cwd" "$LIMITED" "$WORK/xauth"
echo 3 >"$SECONDS_FILE"
APP_PATH=$WORK/limitbin:/usr/bin:/bin
APP_ARGS=(--jobs 8)
# limited_app NPROC: the program as that user, at most NPROC processes and
# threads of it at a time.
limited_app() {
  APP_RUNS=$((APP_RUNS + 1))
  APP_LOG=$WORK/app-$APP_RUNS.log
  (
    cd "$APP_CWD"
    ulimit -u "$1"
    exec setpriv --reuid="$RUNNER" --regid="$RUNNER" --clear-groups \
      env -i DISPLAY="$DISPLAY" XAUTHORITY="$WORK/xauth" HOME="$WORK/home" \
      TMPDIR="$WORK/tmp" XDG_RUNTIME_DIR="$WORK/run" LANG=C.UTF-8 PATH="$APP_PATH" \
      GSETTINGS_BACKEND=memory "${APP_BUS[@]}" "${APP_A11Y[@]}" \
      FAKE_SECONDS="$SECONDS_FILE" FAKE_NEVER="$WORK/never" "$APP" "${APP_ARGS[@]}"
  ) </dev/null >"$APP_LOG" 2>&1 &
  APP_PID=$!
  main_window_up
}
# What the program needs idle, measured on it, and a few processes more:
# of the 8 conversions some wait for processes.
limited_app 4096
threads=$(awk '/^Threads:/ { print $2 }' "/proc/$APP_PID/status")
kill -TERM "$APP_PID"
ended_within 10 "SIGTERM of the idle program"
limit=$((threads + 5))
limited_app "$limit"
select_extension "$LIMITED/clip-1.MOV" 12
mark_closing
menu convert
wait_closing "12 files processed. 0 errors" 120
check_kept "$WORK/limited.before"
[ -z "$(find "$LIMITED" -name '.reelpress-*' -not -name .reelpress-outputs)" ] || fail "temporary files left: $(ls -A "$LIMITED")"
kill -TERM "$APP_PID"
ended_within 10 "SIGTERM after the limited run"
! grep -E 'GLib-ERROR|CRITICAL' "$APP_LOG" || fail "the limited program complained (limit $limit)"
echo "limit of processes: $limit (the program idle: $threads threads)"
