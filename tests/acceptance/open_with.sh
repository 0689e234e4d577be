#!/usr/bin/env bash
# The program as a file manager starts it. The system's MIME database,
# built from the installed desktop entry, offers Reelpress for the video
# types that cameras and phones record; the entry is launched with files by
# gio, which expands its Exec line as a file manager does; the files show as
# the selection, nothing is converted until Convert is chosen from the File
# menu, and then exactly those files are converted, in the order given. A
# folder opened with the entry stands for its clips and its sub-folders'.
. "$(dirname "$0")/lib.sh"

for tool in gio update-desktop-database; do
  command -v "$tool" >/dev/null || fail "$tool is missing: run tools/setup-debian acceptance"
done

install_program
ENTRY=$WORK/prefix/share/applications/io.github.reelpress.Reelpress.desktop
[ -f "$ENTRY" ] || fail "the install put no desktop entry at $ENTRY"
# The entry names the program, to be found on PATH as a desktop finds it.
APP_PATH=$WORK/prefix/bin:$(dirname "$REAL_FFMPEG"):/bin
CLIPS=$WORK/clips
mkdir -p "$CLIPS"

# desktop_env [NAME=value ...] CMD...: CMD in the environment of a desktop
# session whose data folders hold the private prefix, and nothing else of
# the caller's. No session bus: gio would try to start one.
desktop_env() {
  env -i HOME="$WORK/home" XDG_DATA_HOME="$WORK/home/.local/share" \
    XDG_CONFIG_HOME="$WORK/home/.config" XDG_DATA_DIRS="${DATA_DIRS:-$WORK/prefix/share:/usr/share}" \
    XDG_RUNTIME_DIR="$WORK/run" TMPDIR="$WORK/tmp" LANG=C.UTF-8 PATH="$APP_PATH" \
    DBUS_SESSION_BUS_ADDRESS=disabled: "$@"
}

# registered TYPE: the desktop entries registered for TYPE, one a line.
registered() {
  desktop_env gio mime "$1" 2>&1 |
    awk '/^Registered applications:/ { on = 1; next } /^[^\t]/ { on = 0 } on { print $1 }'
}

# launch FILE...: starts the installed entry with the files as a file
# manager's "Open With" does, and waits for the program's main window. As
# for start_app, a start that a busy X server turns away is made again.
launch() {
  local deadline p try
  for try in 1 2 3; do
    APP_RUNS=$((APP_RUNS + 1))
    APP_LOG=$WORK/app-$APP_RUNS.log
    rm -f "$LOG"
    (cd "$APP_CWD" && desktop_env DISPLAY="$DISPLAY" XAUTHORITY="${XAUTHORITY:-}" \
       GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1 gio launch "$ENTRY" "$@") \
      </dev/null >"$APP_LOG" 2>&1 || fail "gio launch failed: $(cat "$APP_LOG")"
    # gio hands the program to the system and goes: it is found by the
    # installed executable it runs, which no other program on the machine
    # runs. One that ended before it was found has said why in its output.
    APP_PID=
    deadline=$((SECONDS + 20))
    while [ -z "$APP_PID" ]; do
      for p in $(pgrep -x reelpress || true); do
        [ "$(readlink "/proc/$p/exe" 2>/dev/null)" = "$APP" ] && APP_PID=$p
      done
      [ -n "$APP_PID" ] && break
      grep -q "Unable to initialize GTK" "$APP_LOG" && break
      [ $SECONDS -le $deadline ] || fail "launching the entry started no $APP: $(cat "$APP_LOG")"
      sleep 0.1
    done
    if [ -n "$APP_PID" ] && ! display_refused; then
      main_window_up
      return 0
    fi
    echo "note: the X server turned the program away (launch $try); the server" \
      "$(xdpyinfo >/dev/null 2>&1 && echo answers || echo 'does not answer') now" >&2
  done
  fail "the X server turned the launched program away three times"
}

# quit: File > Exit ends the launched program; nothing it started is left.
# It is no child of this shell, so its exit status cannot be read here.
quit() {
  local left
  no_children
  menu exit
  gone_within 15 "File > Exit"
  APP_PID=
  left=$(pgrep -a -f -- "$WORK" || true)
  [ -z "$left" ] || fail "left running: $left"
}

step "the MIME database offers the entry for the video of cameras and phones"
update-desktop-database "$WORK/prefix/share/applications" ||
  fail "update-desktop-database rejects the installed entry"
for type in video/x-msvideo video/quicktime video/mp4 video/mpeg video/x-matroska \
            video/3gpp video/x-flv video/webm video/ogg; do
  registered "$type" | grep -qxF io.github.reelpress.Reelpress.desktop ||
    fail "gio mime $type does not offer io.github.reelpress.Reelpress.desktop: $(desktop_env gio mime "$type" 2>&1)"
  # What is found is the entry just installed, not one of the machine's.
  ! DATA_DIRS=/usr/share registered "$type" | grep -qxF io.github.reelpress.Reelpress.desktop ||
    fail "a io.github.reelpress.Reelpress.desktop outside the test's prefix answers for $type"
done
# A camera clip is of a type the entry is offered for, as a file manager
# detects it.
make_clip "$CLIPS/MVI_0001.AVI"
type=$(desktop_env gio info -a standard::content-type "$CLIPS/MVI_0001.AVI" |
  awk '$1 == "standard::content-type:" { print $2 }')
registered "$type" | grep -qxF io.github.reelpress.Reelpress.desktop ||
  fail "a camera clip is $type, and io.github.reelpress.Reelpress.desktop is not offered for it"

step "several clips opened with the entry, one of them missing"
names=("MVI 0003 'it's' \"quoted\".AVI" "$(printf 'caf\xe9 Latin-1.AVI')" "MVI_0001.AVI")
for name in "${names[@]:0:2}"; do cp "$CLIPS/MVI_0001.AVI" "$CLIPS/$name"; done
manifest "$CLIPS" "$WORK/before"
launch "$CLIPS/${names[0]}" "$CLIPS/missing.AVI" "$CLIPS/${names[1]}" "$CLIPS/${names[2]}"
wait_line "3 files selected" 1
log_has_line "*********** File $CLIPS/missing.AVI not found: left out"
# Selected only: nothing is converted before Convert is chosen.
sleep 1
[ "$(ls "$CLIPS" | grep -c '\.MPG$')" -eq 0 ] || fail "converted before Convert: $(ls "$CLIPS")"
mark_closing
menu convert
wait_closing "3 files processed. 0 errors" 120
for name in "${names[@]}"; do
  check_media "$CLIPS/${name%.AVI}.MPG" 640x480 mpeg
done
check_kept "$WORK/before"
# In the order given (the name that is not UTF-8 cannot be read back from
# the log as it is).
first=$(grep -nF -- "Convert $CLIPS/${names[0]} -> " "$LOG" | cut -d: -f1)
last=$(grep -nF -- "Convert $CLIPS/${names[2]} -> " "$LOG" | cut -d: -f1)
[ -n "$first" ] && [ -n "$last" ] && [ "$first" -lt "$last" ] ||
  fail "the clips were not converted in the order given; the log reads:
$(cat "$LOG")"
log_has_done_for "$CLIPS/${names[0]}" "${names[0]%.AVI}.MPG" 4
quit

step "one clip opened with the entry is selected as Select file selects it"
launch "$CLIPS/MVI_0001.AVI"
wait_line "File $CLIPS/MVI_0001.AVI selected" 1
check_status "$CLIPS"
settings MP4 1/2 keep
menu convert
wait_converted "$CLIPS/MVI_0001.AVI" MVI_0001.MP4 4
check_media "$CLIPS/MVI_0001.MP4" 320x240 mp4
# A single file closes with no count line.
[ "$(grep -cE -- "$CLOSING_RE" "$LOG" || true)" -eq 0 ] ||
  fail "a single file closed with a count line; the log reads:
$(cat "$LOG")"
check_answers
quit

step "a folder opened with the entry selects its clips and those of its sub-folders"
CARD=$WORK/card
mkdir -p "$CARD/DCIM/100CANON" "$CARD/DCIM/101CANON"
cp "$CLIPS/MVI_0001.AVI" "$CARD/DCIM/100CANON/MVI_0001.AVI"
cp "$CLIPS/MVI_0001.AVI" "$CARD/DCIM/101CANON/mvi_0101.avi"
launch "$CARD/DCIM"
wait_line "2 clips selected in $CARD/DCIM and its sub-folders" 1
check_status "$CARD/DCIM"
# The last start left MP4 at 1/2, which a start keeps.
settings MPG 1:1 keep
mark_closing
menu convert
wait_closing "2 files processed. 0 errors" 120
check_media "$CARD/DCIM/100CANON/MVI_0001.MPG" 640x480 mpeg
check_media "$CARD/DCIM/101CANON/mvi_0101.MPG" 640x480 mpeg
quit
