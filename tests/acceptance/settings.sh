#!/usr/bin/env bash
# A settings file that cannot be used never stops the program: damaged (an
# empty key, bytes that are no text), huge, with window numbers that do not
# fit, a folder in its place, a folder that cannot be written, a home that
# is not there or not set. Each time the installed program opens its
# window with the defaults and no dialog, says in its log what became of
# the file (once), ends with status 0 by a signal or from the File menu,
# and leaves nothing behind but the damaged file, moved aside. An assertion
# of the toolkit's, raised inside the running program, goes to standard
# error, not into a dialog.
. "$(dirname "$0")/lib.sh"

install_program

CONF_DIR=$WORK/home/.config/reelpress
CONF=$CONF_DIR/reelpress.conf

# settle: the program has had time to put up a dialog at start, if it
# would: its log answers a copy and a key press.
settle() {
  read_log "$LOG" 1 || true
  sleep 0.5
}

# one_window: the main window is the program's only one: no assertion or
# warning dialog of the toolkit's stands in front of it.
one_window() {
  local shown
  shown=$(timeout 5 xdotool search --all --onlyvisible --pid "$APP_PID" 2>/dev/null | wc -l)
  [ "$shown" -eq 1 ] || fail "$1: the program shows $shown windows: $(
    for id in $(xdotool search --all --onlyvisible --pid "$APP_PID"); do
      printf '"%s" ' "$(xdotool getwindowname "$id")"
    done)"
}

# log_is TEXT WHAT: the message log holds exactly TEXT (empty: nothing).
log_is() {
  local seen=
  if read_log "$LOG"; then seen=$(cat "$LOG"); fi
  [ "$seen" = "$1" ] || fail "$2: the log should read \"$1\"; it reads \"$seen\""
}

# quiet_stderr WHAT: the program reported no assertion and did not crash.
quiet_stderr() {
  if grep -iE 'assert|segmentation|fatal' "$APP_LOG" >/dev/null; then
    fail "$1: on standard error: $(cat "$APP_LOG")"
  fi
}

# listing DIR: every name under DIR, one a line, sorted.
listing() { (cd "$1" && find . -mindepth 1 | sort); }

# end_by_signal WHAT: SIGTERM ends the program with status 0.
end_by_signal() {
  kill -TERM "$APP_PID"
  ended_within 10 "SIGTERM ($1)"
  quiet_stderr "$1"
}

# damaged WHAT: after a start on a damaged file and its end, the file lies
# aside as reelpress.conf.bad, as it was, and a new one holds the window's
# place.
damaged() {
  local what=$1 how=$2
  cp "$CONF" "$WORK/damaged"
  start_app
  settle
  one_window "$what"
  log_is "The settings file $CONF was damaged: it was moved aside as $CONF.bad, and the defaults are used" "$what"
  if [ "$how" = signal ]; then end_by_signal "$what"; else exit_app; quiet_stderr "$what"; fi
  cmp -s "$WORK/damaged" "$CONF.bad" || fail "$what: reelpress.conf.bad is not the damaged file"
  [ "$(listing "$CONF_DIR")" = "$(printf './reelpress.conf\n./reelpress.conf.bad')" ] ||
    fail "$what: the settings folder holds: $(listing "$CONF_DIR")"
  grep -qx 'w=[0-9]*' "$CONF" || fail "$what: the new settings hold no window size: $(cat "$CONF")"
  rm -f "$CONF" "$CONF.bad"
}

mkdir -p "$CONF_DIR"

step "an empty key"
printf '[Selection]\nLastFolder=%s\n=x\n' "$WORK" >"$CONF"
damaged "an empty key" signal

step "a megabyte of random bytes"
head -c 1000000 /dev/urandom >"$CONF"
damaged "random bytes" menu

step "a file of 50 MB"
head -c 50000000 < <(yes 'key=value') >"$CONF"
started=$EPOCHREALTIME
start_app
# A figure, not a limit: a file of 94 MB took ten minutes once.
awk -v a="${started/,/.}" -v b="${EPOCHREALTIME/,/.}" \
  'BEGIN { printf "   the window of a start on 50 MB of settings showed after %.2f s\n", b - a }'
settle
one_window "a file of 50 MB"
log_is "The settings file $CONF was damaged: it was moved aside as $CONF.bad, and the defaults are used" "a file of 50 MB"
end_by_signal "a file of 50 MB"
[ "$(stat -c %s "$CONF.bad")" -eq 50000000 ] || fail "the file of 50 MB was not moved aside whole"
rm -f "$CONF" "$CONF.bad"

step "window numbers that do not fit"
printf '[Persistent_Options/Window/MainFrame]\nx=3000000000\ny=-99999999999999999999\nw=4294967299\nh=300\nMaximized=7\n' >"$CONF"
start_app
settle
one_window "numbers that do not fit"
log_is "" "numbers that do not fit"
[ "$WIN_W" -ge 830 ] && [ "$WIN_W" -le 1280 ] || fail "the window is $WIN_W pixels wide"
end_by_signal "numbers that do not fit"
[ "$(listing "$CONF_DIR")" = "./reelpress.conf" ] || fail "the settings folder holds: $(listing "$CONF_DIR")"
rm -f "$CONF"

# unsaveable WHAT TEXT VAR=value...: a start and an end on settings that
# cannot be saved leave every file as it was.
unsaveable() {
  local what=$1 text=$2
  shift 2
  listing "$WORK/home" >"$WORK/before"
  start_app "$@"
  settle
  one_window "$what"
  log_is "$text" "$what"
  end_by_signal "$what"
  listing "$WORK/home" | cmp -s - "$WORK/before" ||
    fail "$what: the home folder changed: $(listing "$WORK/home" | diff "$WORK/before" -)"
}

step "a folder in the file's place"
mkdir "$CONF"
unsaveable "a folder in the file's place" "Settings cannot be saved: $CONF: Is a directory"
rmdir "$CONF"

step "a configuration folder under a plain file"
echo text >"$WORK/home/plain"
unsaveable "a configuration folder under a plain file" \
  "Settings cannot be saved: $WORK/home/plain/config/reelpress: Not a directory" \
  XDG_CONFIG_HOME="$WORK/home/plain/config"

step "a home folder that is not there"
unsaveable "a home folder that is not there" \
  "Settings cannot be saved: $WORK/home/gone/.config/reelpress: No such file or directory" \
  HOME="$WORK/home/gone"

step "an assertion while the program runs: reported on standard error, no dialog"
SHIM=$BUILD_DIR/tests/acceptance/libreelpress_assert_shim.so
[ -f "$SHIM" ] || fail "$SHIM is missing: build the tests"
start_app LD_PRELOAD="$SHIM"
deadline=$((SECONDS + 20))
until grep -qF 'assertion "false" failed in RaiseAssertion(): raised by the settings scenario' "$APP_LOG"; do
  [ $SECONDS -le $deadline ] || fail "the assertion was not reported on standard error: $(cat "$APP_LOG")"
  app_running || fail "reelpress ended at the assertion: $(cat "$APP_LOG")"
  sleep 0.2
done
settle
one_window "an assertion"
log_is "" "an assertion"
kill -TERM "$APP_PID"
ended_within 10 "SIGTERM after an assertion"

# Root writes into any folder and has a home of its own: the last cases run
# as the user nobody, whose home (/nonexistent) is not there.
if [ "$(id -u)" -ne 0 ]; then
  step "HOME unset and a read-only folder: skipped, they need root to run as nobody"
  exit 0
fi

# start_as_nobody VAR=value...: the installed program as the user nobody,
# with nothing in its environment but the display and the given variables.
start_as_nobody() {
  APP_RUNS=$((APP_RUNS + 1))
  APP_LOG=$WORK/app-$APP_RUNS.log
  rm -f "$LOG"
  (
    cd /
    exec setpriv --reuid=nobody --regid=nogroup --clear-groups -- \
      env -i DISPLAY="$DISPLAY" XAUTHORITY="$WORK/nobody/xauth" TMPDIR="$WORK/nobody/tmp" \
      XDG_RUNTIME_DIR="$WORK/nobody/run" LANG=C.UTF-8 PATH="$APP_PATH" \
      GSETTINGS_BACKEND=memory "${APP_A11Y[@]}" "$@" "$APP"
  ) </dev/null >"$APP_LOG" 2>&1 &
  APP_PID=$!
  main_window_up
}

chmod 755 "$WORK" "$WORK/prefix"
mkdir -p "$WORK/nobody/tmp" "$WORK/nobody/run" "$WORK/nobody/config"
touch "$WORK/nobody/xauth"
if [ -n "${XAUTHORITY:-}" ]; then
  xauth -f "$XAUTHORITY" extract - "$DISPLAY" | xauth -f "$WORK/nobody/xauth" merge -
fi
chmod 700 "$WORK/nobody/run"
chown nobody:nogroup "$WORK/nobody/tmp" "$WORK/nobody/run" "$WORK/nobody/xauth"

step "HOME unset: the home is the user's own from the system, which is not there"
start_as_nobody
settle
one_window "HOME unset"
log_is "Settings cannot be saved: /nonexistent/.config/reelpress: No such file or directory" "HOME unset"
end_by_signal "HOME unset"
[ ! -e /nonexistent ] || fail "the program made /nonexistent"

step "a folder the user cannot write: read, and not saved"
mkdir -p "$WORK/nobody/config/reelpress"
printf '[Selection]\nLastFolder=/tmp\n' >"$WORK/nobody/config/reelpress/reelpress.conf"
chmod 755 "$WORK/nobody/config" "$WORK/nobody/config/reelpress"
listing "$WORK/nobody/config" >"$WORK/before"
start_as_nobody HOME="$WORK/nobody/config" XDG_CONFIG_HOME="$WORK/nobody/config"
settle
one_window "a read-only folder"
log_is "Settings cannot be saved: $WORK/nobody/config/reelpress: Permission denied" "a read-only folder"
exit_app
quiet_stderr "a read-only folder"
listing "$WORK/nobody/config" | cmp -s - "$WORK/before" || fail "the settings folder changed"
[ "$(cat "$WORK/nobody/config/reelpress/reelpress.conf")" = "$(printf '[Selection]\nLastFolder=/tmp')" ] ||
  fail "the settings file changed"
