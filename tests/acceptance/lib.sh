# Helpers shared by the acceptance scenarios, sourced by each of them. A
# scenario installs the built program into a private prefix, starts the
# installed reelpress on the X display in $DISPLAY and works it with the
# keyboard and the mouse through xdotool, as a person would: the File menu,
# the tools, the real GTK file dialog, the "File exists" question, the
# settings on the tool bar. It reads the message log back through the
# clipboard and status field 2 off the screen, and checks the files on disk.
#
# Needs: REELPRESS_BUILD_DIR (the build folder to install from); optionally
# REELPRESS_CMAKE (the cmake to install with) and REELPRESS_KEEP_WORK=1 to
# keep the scenario's temporary folder after a failure.

set -euo pipefail

# A shell without a display gets one of its own, as test.sh gives ctest.
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi

export LANG=C.UTF-8 LC_ALL=C.UTF-8

ACC_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
SCENARIO=$(basename "$0" .sh)
BUILD_DIR=${REELPRESS_BUILD_DIR:?set REELPRESS_BUILD_DIR to the build folder}
CMAKE=${REELPRESS_CMAKE:-cmake}
ARTIFACTS=$BUILD_DIR/acceptance-artifacts
TITLE_RE='^Reelpress 1\.2$'

step() { printf '== [%3ds] %s\n' "$SECONDS" "$*"; }

fail() {
  printf 'FAIL [%s]: %s\n' "$SCENARIO" "$*" >&2
  exit 1
}

# app_end_reason: how the program last started ended: its exit status or
# signal where it is this shell's child.
app_end_reason() {
  local rc=0
  wait "$APP_PID" 2>/dev/null || rc=$?
  if [ $rc -eq 127 ]; then
    # Not this shell's child (a desktop launched it), or read already.
    echo "its exit status cannot be read here; see what it printed, below"
  elif [ $rc -gt 128 ]; then
    echo "killed by signal $(kill -l $((rc - 128)) 2>/dev/null || echo $((rc - 128)))"
  else
    echo "exited with status $rc"
  fi
}

for tool in xdotool xsel xwininfo import convert identify tesseract ffmpeg ffprobe \
            pgrep pkill chattr sha256sum timeout; do
  command -v "$tool" >/dev/null ||
    fail "$tool is missing: run tools/setup-debian build test acceptance"
done
REAL_FFMPEG=$(command -v ffmpeg)

mkdir -p "$ARTIFACTS"
rm -f "$ARTIFACTS/$SCENARIO"-*
WORK=$(mktemp -d "${TMPDIR:-/tmp}/reelpress-$SCENARIO.XXXXXX")
mkdir -p "$WORK/home" "$WORK/tmp" "$WORK/cwd" "$WORK/nobin"
mkdir -m 700 "$WORK/run"

APP=$WORK/prefix/bin/reelpress
APP_PID=
APP_RUNS=0
MAIN=
IMMUTABLE=()
MOUNTS=()
declare -A CHOSEN=()
declare -A CHOICE_SIZE=([format]=11 [size]=4 [delete]=2)

# The environment the program is started with: a private home and temporary
# folder, and a PATH that each scenario sets to say which ffmpeg it finds.
APP_PATH=/usr/bin:/bin
# No screen reader bus unless a scenario starts one (private_desktop).
APP_A11Y=(NO_AT_BRIDGE=1)
# Neither the machine's system bus nor a session's: no bus at all unless a
# scenario starts one of its own (private_logind, private_desktop).
APP_BUS=(DBUS_SYSTEM_BUS_ADDRESS="unix:path=$WORK/run/no-system-bus"
         DBUS_SESSION_BUS_ADDRESS="unix:path=$WORK/run/no-session-bus")
# Servers a scenario started for itself, ended with it.
HELPER_PIDS=()
APP_CWD=$WORK/cwd
# Arguments the program is started with.
APP_ARGS=()
WM_PID=

# toolkit_complaints: the lines of GTK's and GDK's warnings, and pixman's
# "BUG" reports, in what the program printed on every start.
toolkit_complaints() {
  local log
  for log in "$WORK"/app-*.log; do
    [ -f "$log" ] || continue
    grep -HE 'Gtk-CRITICAL|Gtk-WARNING|Gdk-CRITICAL|Gdk-WARNING|\*\*\* BUG \*\*\*' "$log" |
      sed "s#^$WORK/##"
  done
}

cleanup() {
  local rc=$?
  set +e
  # The program's standard error holds no toolkit warnings, at start,
  # during the runs, at exit.
  if [ $rc -eq 0 ] && [ -n "$(toolkit_complaints)" ]; then
    printf 'FAIL [%s]: the toolkit complained on standard error:\n%s\n' "$SCENARIO" \
      "$(toolkit_complaints | head -n 20)" >&2
    rc=1
  fi
  if [ $rc -ne 0 ]; then
    import -window root "$ARTIFACTS/$SCENARIO-failure.png" 2>/dev/null
    for log in "$WORK"/app-*.log; do
      [ -f "$log" ] && cp "$log" "$ARTIFACTS/$SCENARIO-$(basename "$log")"
    done
    # A program that is gone says why, as far as this shell can know it
    # (a failure may come from a subshell, which cannot wait for it).
    if [ -n "$APP_PID" ] && ! kill -0 "$APP_PID" 2>/dev/null; then
      printf 'reelpress (pid %s) is no longer running: %s\n' "$APP_PID" "$(app_end_reason)" >&2
    fi
    # CI keeps only what the scenario printed: the program's own output of
    # its last start goes there too.
    if [ -n "${APP_LOG:-}" ] && [ -f "$APP_LOG" ]; then
      printf -- '--- what reelpress printed on its start %s (%s, last 60 lines):\n' \
        "$APP_RUNS" "$(basename "$APP_LOG")" >&2
      tail -n 60 "$APP_LOG" >&2
      printf -- '--- end of %s\n' "$(basename "$APP_LOG")" >&2
    fi
  fi
  if [ -n "$APP_PID" ] && kill -0 "$APP_PID" 2>/dev/null; then
    # Only what this scenario started: the program and the children it ran.
    pkill -KILL -P "$APP_PID"
    kill -KILL "$APP_PID"
    wait "$APP_PID" 2>/dev/null
  fi
  if [ -n "$WM_PID" ]; then
    # The scenarios after this one expect no window manager.
    kill "$WM_PID"
    wait "$WM_PID" 2>/dev/null
  fi
  local f
  for f in "${IMMUTABLE[@]}"; do chattr -i "$f"; done
  for f in "${MOUNTS[@]}"; do umount "$f"; done
  for f in "${HELPER_PIDS[@]}"; do kill "$f" 2>/dev/null; done
  if [ $rc -ne 0 ] && [ "${REELPRESS_KEEP_WORK:-}" = 1 ]; then
    echo "kept $WORK" >&2
  else
    rm -rf "$WORK"
  fi
  exit $rc
}
trap cleanup EXIT

install_program() {
  "$CMAKE" --install "$BUILD_DIR" --prefix "$WORK/prefix" >"$WORK/install.log" ||
    fail "cmake --install failed: $(cat "$WORK/install.log")"
  [ -x "$APP" ] || fail "the install put no reelpress at $APP"
}

# make_clip PATH [SECONDS [OPTION...]]: a camera-like Motion-JPEG clip with
# 8-bit sound; the options go to ffmpeg for the output.
make_clip() {
  local path=$1 seconds=${2:-1}
  shift $(($# < 2 ? $# : 2))
  "$REAL_FFMPEG" -v error -nostdin -y -f lavfi -i testsrc2=size=640x480:rate=30 \
    -f lavfi -i sine=frequency=440:sample_rate=11025 -t "$seconds" \
    -c:v mjpeg -q:v 3 -c:a pcm_u8 -ac 1 "$@" "$path"
}

# tiny_clip PATH [BYTES [TEXT]]: a clip of one 16x16 frame, under a
# kilobyte, that the program can read; padded with TEXT (random bytes when
# none) to BYTES, and to 8 kB at least, so that it is larger than what the
# stand-in ffmpeg writes for it (a larger output never replaces a clip).
# For the stand-in ffmpeg, which converts nothing for real.
tiny_clip() {
  local path=$1 bytes=${2:-0} text=${3:-}
  if [ ! -s "$WORK/tiny.mkv" ]; then
    "$REAL_FFMPEG" -v error -nostdin -y -f lavfi -i testsrc2=size=16x16:rate=30 -t 0.034 \
      -c:v mjpeg -fflags +bitexact "$WORK/tiny.mkv" || fail "no tiny clip could be made"
  fi
  cp "$WORK/tiny.mkv" "$path"
  [ -n "$text" ] && printf '%s' "$text" >>"$path"
  [ "$bytes" -ge 8192 ] || bytes=8192
  local pad=$((bytes - $(stat -c %s "$path")))
  [ "$pad" -gt 0 ] && head -c "$pad" /dev/urandom >>"$path"
  return 0
}

# same_date A B: the two files carry the same modification time.
same_date() {
  [ "$(stat -c %Y "$1")" = "$(stat -c %Y "$2")" ] ||
    fail "$2 is dated $(date -r "$2"), its input $1 $(date -r "$1")"
}

# media FILE: "WIDTHxHEIGHT CONTAINER SOUND_RATE" of a clip, as ffprobe
# reads it.
media() {
  ffprobe -v error -show_entries stream=width,height,sample_rate:format=format_name \
    -of default=nw=1 "$1" 2>/dev/null |
    awk -F= '$1 == "width" { w = $2 } $1 == "height" { h = $2 }
             $1 == "sample_rate" { r = $2 } $1 == "format_name" { f = $2 }
             END { print w "x" h, f, r }'
}

# check_media FILE SIZE [CONTAINER]: FILE is a clip of that frame size,
# in a container whose name holds CONTAINER.
check_media() {
  local size kind rate
  read -r size kind rate < <(media "$1")
  [ "$size" = "$2" ] || fail "$1 has frames of $size, not $2"
  [[ $kind == *"${3:-}"* ]] || fail "$1 is $kind, not ${3:-}"
}

# use_fake DIR: puts the stand-in ffmpeg into DIR under the name ffmpeg,
# with a real output of each format beside it (sample.MPG, ...) for it to
# write: the program reads an output back before it deletes a clip.
use_fake() {
  mkdir -p "$1"
  cp "$ACC_DIR/fake-ffmpeg" "$1/ffmpeg"
  chmod +x "$1/ffmpeg"
  if [ ! -d "$WORK/samples" ]; then
    mkdir -p "$WORK/samples"
    local format source
    for format in MPG MP4 MP3 AVI MOV MJPEG WAV GIF H264 FLV; do
      case $format in MP3|WAV) source=sine=frequency=440:sample_rate=11025 ;;
                      *) source=testsrc2=size=16x16:rate=30 ;; esac
      "$REAL_FFMPEG" -v error -nostdin -y -f lavfi -i "$source" -t 0.034 -fflags +bitexact \
        "$WORK/samples/sample.$format" || fail "no sample $format could be made"
    done
  fi
  cp "$WORK/samples/"sample.* "$1/"
}

app_running() { [ -n "$APP_PID" ] && kill -0 "$APP_PID" 2>/dev/null; }

# start_app [NAME=value ...]: starts the installed program with a clean
# environment plus the given variables and waits for its main window. A
# busy machine's X server now and then turns a new client away, and GTK
# then cannot start at all: such a start is made again, and said.
start_app() {
  local try
  for try in 1 2 3; do
    APP_RUNS=$((APP_RUNS + 1))
    APP_LOG=$WORK/app-$APP_RUNS.log
    rm -f "$LOG"
    (
      cd "$APP_CWD"
      exec env -i DISPLAY="$DISPLAY" XAUTHORITY="${XAUTHORITY:-}" HOME="$WORK/home" \
        TMPDIR="$WORK/tmp" XDG_RUNTIME_DIR="$WORK/run" LANG=C.UTF-8 \
        PATH="$APP_PATH" GSETTINGS_BACKEND=memory "${APP_BUS[@]}" "${APP_A11Y[@]}" "$@" \
        "$APP" "${APP_ARGS[@]}"
    ) </dev/null >"$APP_LOG" 2>&1 &
    APP_PID=$!
    if ! display_refused; then
      main_window_up
      return 0
    fi
    echo "note: the X server turned the program away (start $try); the server" \
      "$(xdpyinfo >/dev/null 2>&1 && echo answers || echo 'does not answer') now" >&2
  done
  fail "the X server turned the program away three times"
}

# display_refused: the program just started ended without a display, before
# any window of its showed.
display_refused() {
  local deadline=$((SECONDS + 40))
  while [ $SECONDS -le $deadline ]; do
    if ! app_running; then
      grep -q "Unable to initialize GTK" "$APP_LOG"
      return
    fi
    [ -z "$(timeout 5 xdotool search --all --onlyvisible --pid "$APP_PID" \
              --name "$TITLE_RE" 2>/dev/null)" ] || return 1
    sleep 0.2
  done
  return 1
}

# main_window_up: waits for the main window of a program just started and
# sets up what the helpers below know of it.
main_window_up() {
  # The first start of GTK on a fresh X server can take a while.
  MAIN=$(wait_window "$TITLE_RE" 40 "the main window")
  TOOL_POINTS=
  # The format and the frame size are what the last start left them; the
  # delete choice starts at "Don't delete input files" every time.
  CHOSEN=([delete]=0)
  # Nothing may be left of an earlier session's clipboard.
  xsel -b -c 2>/dev/null || true
  read -r WIN_W WIN_H < <(window_size "$MAIN")
}

window_size() {
  xwininfo -id "$1" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w, h }'
}

# wait_window REGEX SECONDS WHAT [EXCLUDED_ID]: the id of a visible window
# of the program whose title matches, other than EXCLUDED_ID.
wait_window() {
  local regex=$1 secs=$2 what=$3 exclude=${4:-} deadline id
  deadline=$((SECONDS + secs))
  while [ $SECONDS -le $deadline ]; do
    app_running || fail "reelpress ended while waiting for $what"
    for id in $(timeout 5 xdotool search --all --onlyvisible --pid "$APP_PID" \
                  --name "$regex" 2>/dev/null); do
      if [ "$id" != "$exclude" ]; then
        echo "$id"
        return 0
      fi
    done
    sleep 0.2
  done
  import -window root "$ARTIFACTS/$SCENARIO-no-window.png" 2>/dev/null || true
  fail "$what did not appear within ${secs}s"
}

window_shown() { xwininfo -id "$1" 2>/dev/null | grep 'IsViewable' >/dev/null; }

wait_gone() {
  local id=$1 secs=$2 what=$3 deadline
  deadline=$((SECONDS + secs))
  while window_shown "$id"; do
    [ $SECONDS -le $deadline ] || fail "$what is still open after ${secs}s"
    sleep 0.1
  done
}

# viewable ID [SECONDS]: waits until the window is mapped with all its
# parents. The X server refuses the focus to a window that is not
# (BadMatch): a window just opened is not until it shows, and the main
# window is not for a moment while a window manager that has just started
# takes it into a frame of its own.
viewable() {
  local deadline=$((SECONDS + ${2:-15}))
  until window_shown "$1"; do
    [ $SECONDS -le $deadline ] || return 1
    sleep 0.05
  done
}

# focus ID: gives the window the keyboard focus once it can take it. A
# focus refused all the same, the window unmapped again in between, is
# tried again.
focus() {
  local try
  for try in 1 2 3 4 5; do
    viewable "$1" 15 || break
    timeout 15 xdotool windowfocus --sync "$1" 2>/dev/null && return 0
    sleep 0.2
  done
  fail "cannot focus window $1"
}

# popup_open: a pop-up of the program (the File menu or the list of a
# choice) is on the screen.
popup_open() {
  local id h
  for id in $(timeout 5 xdotool search --all --onlyvisible --pid "$APP_PID" \
                --name '^reelpress$' 2>/dev/null); do
    h=$(window_size "$id" | cut -d' ' -f2)
    [ "${h:-0}" -gt 40 ] && return 0
  done
  return 1
}

# A pop-up (the File menu or the list of a choice) is open and takes keys.
wait_popup() {
  local deadline=$((SECONDS + 10))
  while [ $SECONDS -le $deadline ]; do
    if popup_open; then
      sleep 0.05
      return 0
    fi
    sleep 0.1
  done
  fail "no menu or list opened"
}

# popup_gone_within SECONDS: no pop-up of the program is open any more.
popup_gone_within() {
  local deadline=$((SECONDS + $1))
  while popup_open; do
    [ $SECONDS -le $deadline ] || return 1
    sleep 0.1
  done
}

press() {  # press KEY N: KEY N times
  local keys=() n
  for ((n = 0; n < $2; n++)); do keys+=("$1"); done
  [ $n -eq 0 ] || xdotool key "${keys[@]}"
}

# menu ITEM: picks an item of the File menu with the keyboard, Alt+F and
# the arrows, the way the menu is walked without a mouse.
menu() {
  local n
  case $1 in
    select-file) n=0 ;;
    select-extension) n=1 ;;
    select-folder) n=2 ;;
    convert) n=3 ;;
    save-converted-clips) n=4 ;;
    about) n=5 ;;
    exit) n=6 ;;
    *) fail "no menu item $1" ;;
  esac
  focus "$MAIN"
  xdotool key alt+f || fail "cannot open the File menu"
  wait_popup
  press Down $n
  xdotool key Return
}

# run_menu ITEM: picks stop, pause, continue, about or exit from the File menu while a run
# goes on. The commands that would change the run are off then, and the
# arrows skip them: the item is reached by its underlined letter instead.
run_menu() {
  local key
  case $1 in
    stop) key=t ;;
    pause) key=p ;;
    continue) key=c ;;
    about) key=a ;;
    exit) key=e ;;
    *) fail "no menu item $1 during a run" ;;
  esac
  focus "$MAIN"
  xdotool key alt+f || fail "cannot open the File menu"
  wait_popup
  xdotool key "$key"
  # On a busy machine the menu can be on the screen before it has taken the
  # keyboard: the letter then goes to the window, where nothing takes it
  # during a run, and the menu stays open. It is given again.
  local try
  for try in 1 2 3; do
    popup_gone_within 3 && return 0
    echo "   the File menu did not take '$key' (try $try): given again" >&2
    xdotool key "$key"
  done
  popup_gone_within 10 || fail "the File menu did not take '$key' for $1"
}

# start_window_manager: openbox on the display, so that a close request
# reaches the program as the close box sends it on a desktop.
start_window_manager() {
  local deadline=$((SECONDS + 20))
  command -v openbox >/dev/null && command -v wmctrl >/dev/null ||
    fail "openbox or wmctrl is missing: run tools/setup-debian acceptance"
  HOME=$WORK/home openbox --sm-disable >"$WORK/openbox.log" 2>&1 &
  WM_PID=$!
  until wmctrl -m >/dev/null 2>&1; do
    kill -0 "$WM_PID" 2>/dev/null || fail "openbox did not start: $(cat "$WORK/openbox.log")"
    [ $SECONDS -le $deadline ] || fail "openbox did not take the display within 20s"
    sleep 0.1
  done
}

# close_box: asks the main window to close, as its close box does.
close_box() {
  wmctrl -i -c "$MAIN" || fail "wmctrl could not send the close request"
}

# The solid colours inside the tool pictures (resources/*.svg): the gold
# reel, the amber and orange reels, the orange cog, the red stop sign. No
# theme colour comes near them; a disabled tool is drawn faded and is not
# found.
TOOL_COLOURS=('#E8B020' '#F5A623' '#F07A1A' '#F57C00' '#D8322C')

# profile AXIS: where the tool pictures show in the top of the window: the
# columns (x) or the rows (y) that hold any of their colours.
profile() {
  local scale colour marks=()
  [ "$1" = x ] && scale="${WIN_W}x1!" || scale="1x150!"
  for colour in "${TOOL_COLOURS[@]}"; do marks+=(-opaque "$colour"); done
  convert "$WORK/toolbar.png" +repage -crop "${WIN_W}x150+0+0" +repage \
    -fill black -opaque white -fuzz 3% -fill white "${marks[@]}" -fuzz 0 \
    -fill black +opaque white \
    -colorspace Gray -scale "$scale" -depth 8 txt:- |
    awk -F'[,:]' -v axis="$1" 'NR > 1 && $0 !~ /#000000/ { print (axis == "x" ? $1 : $2) }'
}

# tool NAME: clicks a tool of the tool bar. The tools are found on screen by
# their pictures, once per start (again when an enabled Stop is asked for).
TOOL_POINTS=
tool() {
  local n x y top bottom
  case $1 in
    select-file) n=1 ;;
    select-extension) n=2 ;;
    convert) n=3 ;;
    stop) n=4 ;;
    *) fail "no tool $1" ;;
  esac
  if [ -z "$TOOL_POINTS" ] || [ "$(wc -l <<<"$TOOL_POINTS")" -lt $n ]; then
    import -window "$MAIN" "$WORK/toolbar.png"
    read -r top bottom < <(profile y | awk 'NR == 1 { t = $1 } { b = $1 } END { print t, b }')
    TOOL_POINTS=$(profile x | awk -v y=$(((top + bottom) / 2)) '
      NR == 1 { first = $1 }
      NR > 1 && $1 > last + 10 { print int((first + last) / 2), y; first = $1 }
      { last = $1 }
      END { if (NR) print int((first + last) / 2), y }')
    local found
    found=$(grep -c . <<<"$TOOL_POINTS" || true)
    [ "$found" -ge 3 ] && [ "$found" -le 4 ] ||
      fail "the tools were not found on screen: $TOOL_POINTS"
    [ "$found" -ge $n ] || fail "the tool $1 is not shown enabled"
  fi
  read -r x y < <(sed -n "${n}p" <<<"$TOOL_POINTS")
  # Then away from the tool, so that no tool tip hides what comes next.
  focus "$MAIN"
  timeout 15 xdotool mousemove --window "$MAIN" "$x" "$y" \
    click --delay 1 1 mousemove --window "$MAIN" $((WIN_W / 2)) $((WIN_H - 60)) ||
    fail "cannot click the tool $1"
}

# click_log [KEY...]: clicks into the message log, then presses the keys.
# (xdotool's click waits 100 ms after itself unless told otherwise.)
click_log() {
  local keys=()
  [ $# -eq 0 ] || keys=(key "$@")
  focus "$MAIN"
  timeout 15 xdotool mousemove --window "$MAIN" $((WIN_W / 2)) $((WIN_H - 60)) \
    click --delay 1 1 "${keys[@]}" || fail "cannot click into the log"
}

# Tab goes from the log to the tool bar and along it: the three tools, the
# format, size and delete choices, the slider (Stop and Pause wait for a run).
focus_bar_item() {
  local keys=(Tab) n
  for ((n = 0; n < $1; n++)); do keys+=(Tab); done
  click_log "${keys[@]}"
}

no_popup() {
  local deadline=$((SECONDS + 10)) id h open
  while [ $SECONDS -le $deadline ]; do
    open=0
    for id in $(timeout 5 xdotool search --all --onlyvisible --pid "$APP_PID" \
                  --name '^reelpress$' 2>/dev/null); do
      h=$(window_size "$id" | cut -d' ' -f2)
      [ "${h:-0}" -gt 40 ] && open=1
    done
    [ $open -eq 0 ] && return 0
    sleep 0.1
  done
  fail "a menu or list stays open"
}

# choose CONTROL ENTRY: picks entry ENTRY (from 0) of the format, size or
# delete choice: focused from the keyboard, opened with space, walked with
# the arrows from its first entry, picked with Return. The last entry is
# reached with End instead, so that an entry too many would be caught.
choose() {
  local k
  case $1 in
    format) k=3 ;;
    size) k=4 ;;
    delete) k=5 ;;
    *) fail "no choice $1" ;;
  esac
  # What was chosen since the start is known.
  [ "${CHOSEN[$1]:-}" = "$2" ] && return 0
  focus_bar_item $k
  if [ "$2" -eq $((CHOICE_SIZE[$1] - 1)) ]; then
    xdotool key End space
    wait_popup
  else
    xdotool key Home space
    wait_popup
    press Down "$2"
  fi
  xdotool key Return
  no_popup
  CHOSEN[$1]=$2
}

FORMATS=(MPG MP4 MP3 AVI YUV MOV MJPEG WAV GIF H264 FLV)
format_index() {
  local i
  for i in "${!FORMATS[@]}"; do
    [ "${FORMATS[$i]}" = "$1" ] && { echo "$i"; return; }
  done
  fail "no format $1"
}

# quality VALUE: moves the slider with the keyboard: Home is 2, End 31.
quality() {
  focus_bar_item 6
  case $1 in
    2) xdotool key Home ;;
    31) xdotool key End ;;
    *) xdotool key Home; press Right $(($1 - 2)) ;;
  esac
  sleep 0.2
}

# settings FORMAT SIZE DELETE: SIZE is 1:1, 1/2, 1/4 or 1/8; DELETE keep or delete.
settings() {
  local size
  case $2 in 1:1) size=0 ;; 1/2) size=1 ;; 1/4) size=2 ;; 1/8) size=3 ;; *) fail "size $2" ;; esac
  choose format "$(format_index "$1")"
  choose size $size
  case $3 in keep) choose delete 0 ;; delete) choose delete 1 ;; *) fail "delete $3" ;; esac
}

# answer_file_dialog TITLE PATH: types PATH into the open file dialog.
answer_file_dialog() {
  local dialog try deadline
  dialog=$(wait_window "^$1\$" 20 "the file dialog \"$1\"")
  focus "$dialog"
  xdotool key ctrl+l
  sleep 0.3
  xdotool key ctrl+a
  xdotool type --delay 8 -- "$2"
  sleep 0.3
  # The dialog completes names while the folder loads; a Return that only
  # closed the list of completions needs another one.
  for try in 1 2 3 4; do
    timeout 5 xdotool windowfocus --sync "$dialog" 2>/dev/null || true
    xdotool key Return
    deadline=$((SECONDS + 3))
    while window_shown "$dialog" && [ $SECONDS -le $deadline ]; do sleep 0.1; done
    window_shown "$dialog" || return 0
  done
  fail "the file dialog did not take $2"
}

# count_lines TEXT: how many lines of the log are exactly TEXT (0 for an
# empty log).
count_lines() {
  if read_log "$LOG" 1; then
    grep -cxF -- "$1" "$LOG" || true
  else
    echo 0
  fi
}

# wait_line TEXT COUNT [SECONDS]: waits until COUNT lines of the log are TEXT.
wait_line() {
  local deadline=$((SECONDS + ${3:-30})) n
  while [ $SECONDS -le $deadline ]; do
    app_running || fail "reelpress ended while its log was awaited"
    if read_log "$LOG" 1; then
      n=$(grep -cxF -- "$1" "$LOG" || true)
      [ "$n" -ge "$2" ] && return 0
    fi
    sleep 0.2
  done
  fail "the log does not show \"$1\" (${2} times) within ${3:-30}s; it reads:
$(cat "$LOG" 2>/dev/null)"
}

# select_file PATH [menu|tool]: selects one file and waits for its log line.
select_file() {
  local line="File $1 selected" n
  n=$(count_lines "$line")
  if [ "${2:-menu}" = tool ]; then tool select-file; else menu select-file; fi
  answer_file_dialog "Select file" "$1"
  wait_line "$line" $((n + 1))
}

# select_extension PATH COUNT [menu|tool]: selects the files of PATH's
# extension in its folder and waits for the line that reports COUNT of them.
select_extension() {
  local name=${1##*/} ext="" line n
  [[ $name == *.* ]] && ext=${name##*.}
  line="$2 files with extension \"$ext\" selected in ${1%/*}"
  n=$(count_lines "$line")
  if [ "${3:-menu}" = tool ]; then tool select-extension; else menu select-extension; fi
  answer_file_dialog "Select one of the files with the extension you want to convert" "$1"
  wait_line "$line" $((n + 1))
}

# answer_dialog TITLE yes|no: answers a Yes/No question of the program
# from the keyboard.
answer_dialog() {
  local dialog
  dialog=$(wait_window "^$1\$" 30 "the \"$1\" question")
  focus "$dialog"
  case $2 in
    yes) xdotool key alt+y ;;
    no) xdotool key alt+n ;;
  esac
  wait_gone "$dialog" 10 "the \"$1\" question"
}

# answer_disk_full continue|stop DIALOG: answers the question about the full
# disk: Continue by its underlined letter, Stop with Escape.
answer_disk_full() {
  focus "$2"
  case $1 in
    continue) xdotool key alt+c ;;
    stop) xdotool key Escape ;;
    *) fail "no answer $1 to the full disk" ;;
  esac
  wait_gone "$2" 10 "the question about the full disk"
}

# answer_question yes|no: answers the "File exists" question.
answer_question() { answer_dialog 'File exists' "$1"; }

# read_log FILE [TRIES]: the whole message log, copied from the log
# through the clipboard. Fails when nothing could be copied: the log is
# empty, or the window takes no input because a conversion is under way.
read_log() {
  local try i
  for ((try = 0; try < ${2:-3}; try++)); do
    xsel -b -c 2>/dev/null || true
    click_log ctrl+a ctrl+c
    for i in 1 2 3 4 5 6 7 8; do
      timeout 5 xsel -b -o >"$1.new" 2>/dev/null || true
      if [ -s "$1.new" ]; then
        mv "$1.new" "$1"
        # Drop the selection again and bring the newest lines into view.
        xdotool key ctrl+End
        return 0
      fi
      sleep 0.03
    done
  done
  return 1
}

LOG=$WORK/log.txt

# wait_log REGEX [SECONDS]: reads the log until a line matches.
wait_log() {
  local deadline=$((SECONDS + ${2:-60}))
  while [ $SECONDS -le $deadline ]; do
    app_running || fail "reelpress ended while its log was awaited"
    if read_log "$LOG" 1 && grep -qE -- "$1" "$LOG"; then
      return 0
    fi
    sleep 0.2
  done
  fail "the log shows no line matching /$1/ within ${2:-60}s; it reads:
$(cat "$LOG" 2>/dev/null)"
}

CLOSING_RE='^[0-9]+ files processed\. [0-9]+ errors$'
CLOSING_MARK=0

# mark_closing: notes how many folder runs the log has closed so far.
mark_closing() {
  # Read in a few tries: a busy machine's copy can come late, and a mark
  # of 0 then takes an earlier run's closing line for this one's.
  if read_log "$LOG" 5; then
    CLOSING_MARK=$(grep -cE -- "$CLOSING_RE" "$LOG" || true)
  else
    CLOSING_MARK=0
  fi
}

# wait_closing TEXT [SECONDS]: waits for the closing line of the folder run
# started after mark_closing, which must read TEXT.
wait_closing() {
  local deadline=$((SECONDS + ${2:-60})) n last
  while [ $SECONDS -le $deadline ]; do
    app_running || fail "reelpress ended during a folder run"
    if read_log "$LOG" 1; then
      n=$(grep -cE -- "$CLOSING_RE" "$LOG" || true)
      if [ "$n" -gt "$CLOSING_MARK" ]; then
        last=$(grep -E -- "$CLOSING_RE" "$LOG" | tail -n 1)
        [ "$last" = "$1" ] || fail "the run closed with \"$last\", not \"$1\"; the log reads:
$(cat "$LOG")"
        return 0
      fi
    fi
    sleep 0.2
  done
  fail "the folder run did not close within ${2:-60}s; the log reads:
$(cat "$LOG" 2>/dev/null)"
}

log_has_line() {  # log_has_line TEXT: a line of the log is exactly TEXT
  grep -qxF -- "$1" "$LOG" || fail "the log has no line \"$1\"; it reads:
$(cat "$LOG")"
}

# The line of a conversion that failed: its announcement, then the error.
log_has_error_for() {  # log_has_error_for INPUT OUTPUT_NAME QUALITY
  local announce="Convert $1 -> $2 (qscale $3) "
  awk -v a="$announce" 'prev == a && $0 == "*********** Error executing ffmpeg" { found = 1 }
                        { prev = $0 } END { exit !found }' "$LOG" ||
    fail "no error line after \"$announce\"; the log reads:
$(cat "$LOG")"
}

# wait_outcome INPUT OUTPUT_NAME QUALITY [SECONDS]: waits until that
# conversion has ended in the log; prints "done" or "error".
wait_outcome() {
  local announce="Convert $1 -> $2 (qscale $3) " deadline=$((SECONDS + ${4:-60}))
  while [ $SECONDS -le $deadline ]; do
    app_running || fail "reelpress ended while converting $1"
    if read_log "$LOG" 1; then
      if grep -F -- "$announce" "$LOG" | grep 'Done$' >/dev/null; then
        echo done
        return 0
      fi
      if awk -v a="$announce" 'prev == a && /Error executing ffmpeg/ { f = 1 } { prev = $0 }
                               END { exit !f }' "$LOG"; then
        echo error
        return 0
      fi
    fi
    sleep 0.2
  done
  fail "the log does not show how \"$announce\" ended within ${4:-60}s; it reads:
$(cat "$LOG" 2>/dev/null)"
}

# wait_converted INPUT OUTPUT_NAME QUALITY [SECONDS]: that conversion worked.
wait_converted() {
  local outcome
  outcome=$(wait_outcome "$@")
  [ "$outcome" = done ] || fail "converting $1 failed; the log reads:
$(cat "$LOG")"
}

# wait_failed INPUT OUTPUT_NAME QUALITY [SECONDS]: that conversion failed.
wait_failed() {
  local outcome
  outcome=$(wait_outcome "$@")
  [ "$outcome" = error ] || fail "converting $1 should have failed; the log reads:
$(cat "$LOG")"
}

# The line of a conversion that worked, with the sizes and the ratio.
log_has_done_for() {  # log_has_done_for INPUT OUTPUT_NAME QUALITY
  local announce="Convert $1 -> $2 (qscale $3) "
  grep -F -- "$announce" "$LOG" |
    grep -E $'\t *[0-9]+kB -> +[0-9]+kB \tCR=([0-9]+\\.[0-9]{2}|inf|nan)   Done$' >/dev/null ||
    fail "no size report after \"$announce\"; the log reads:
$(cat "$LOG")"
}

# read_status: status field 2 as it shows on screen, read back by OCR.
read_status() {
  local shot=$WORK/status-window.png field=$WORK/status-field.png
  import -window "$MAIN" "$shot"
  # Fields of widths 0, 180 and two halves of the rest; the bar is at the
  # bottom of the window. Field 3's text, which after a run says what it
  # saved, starts close to the border: the cut stops short of it.
  convert "$shot" -crop "$(((WIN_W - 180) / 2 - 16))x18+182+$((WIN_H - 20))" +repage \
    -colorspace Gray -resize 400% -threshold 60% "$field"
  tesseract "$field" - --psm 7 2>/dev/null | tr -d '\f' | sed '/^[[:space:]]*$/d' | head -n 1
}

# status_blank: nothing at all is drawn in the status bar, its size grip
# at the right aside.
status_blank() {
  local shot=$WORK/status-window.png colours
  import -window "$MAIN" "$shot"
  colours=$(convert "$shot" -crop "$((WIN_W - 30))x18+2+$((WIN_H - 20))" +repage \
    -format %k info:)
  [ "$colours" -eq 1 ]
}

# check_status PATH: status field 2 shows the volume of PATH: its total as
# df gives it, and a free space close to df's (files come and go).
check_status() {
  local text total free want_total want_free
  text=$(read_status)
  [[ $text =~ ^total\ ([0-9]+\.[0-9]{2})\ GB\ -\ free\ ([0-9]+\.[0-9]{2})\ GB$ ]] ||
    fail "status field 2 reads \"$text\""
  total=${BASH_REMATCH[1]}
  free=${BASH_REMATCH[2]}
  read -r want_total want_free < <(df -B1 --output=size,avail "$1" | tail -n 1 |
    awk '{ printf "%.2f %.2f\n", $1 / 1073741824, $2 / 1073741824 }')
  [ "$total" = "$want_total" ] || fail "status field 2 gives total $total GB, df $want_total GB"
  awk -v a="$free" -v b="$want_free" 'BEGIN { d = a - b; exit !(d < 0.2 && d > -0.2) }' ||
    fail "status field 2 gives free $free GB, df $want_free GB"
}

# manifest DIR FILE: a checksum record of every file under DIR but the
# outputs' hidden index, which every conversion writes anew.
manifest() {
  find "$1" -type f -not -name .reelpress-outputs -print0 | sort -z |
    xargs -0 -r sha256sum -z >"$2"
}

# check_kept MANIFEST [GONE...]: every file of the record is still there,
# byte for byte, but the paths given, which must be gone.
check_kept() {
  local record=$1 rec path g
  shift
  local -A want=() have=() gone=()
  for g in "$@"; do gone[$g]=1; done
  while IFS= read -r -d '' rec; do want[${rec:66}]=${rec:0:64}; done <"$record"
  for path in "${!gone[@]}"; do
    [ -n "${want[$path]:-}" ] || fail "$path was to be deleted but was never there"
    [ ! -e "$path" ] || fail "$path was to be deleted and is still there"
  done
  while IFS= read -r -d '' rec; do have[${rec:66}]=${rec:0:64}; done < <(
    for path in "${!want[@]}"; do
      [ -n "${gone[$path]:-}" ] || [ ! -f "$path" ] || printf '%s\0' "$path"
    done | xargs -0 -r sha256sum -z)
  for path in "${!want[@]}"; do
    [ -n "${gone[$path]:-}" ] && continue
    [ -n "${have[$path]:-}" ] || fail "lost: $path"
    [ "${have[$path]}" = "${want[$path]}" ] || fail "changed: $path"
  done
}

no_children() {
  local left
  left=$(pgrep -a -P "$APP_PID" || true)
  [ -z "$left" ] || fail "still running under reelpress: $left"
}

# check_answers: the program still takes commands: the About box (the
# desktop's own About dialog) opens and closes and the log can be read.
check_answers() {
  local about
  no_children
  menu about
  about=$(wait_window '^About Reelpress$' 15 "the About box" "$MAIN")
  focus "$about"
  # Return would follow the focused link or button; Escape closes it.
  xdotool key Escape
  wait_gone "$about" 10 "the About box"
  read_log "$LOG" || fail "the log cannot be read"
}

# gone_within SECONDS WHAT: the program's process is gone within SECONDS
# of WHAT, whoever started it.
gone_within() {
  local deadline=$((SECONDS + $1))
  while kill -0 "$APP_PID" 2>/dev/null; do
    [ $SECONDS -le $deadline ] || fail "reelpress still runs ${1}s after $2"
    sleep 0.1
  done
}

# ended_within SECONDS WHAT: the program this shell started ends within
# SECONDS of WHAT, with status 0.
ended_within() {
  local rc=0
  gone_within "$@"
  wait "$APP_PID" || rc=$?
  APP_PID=
  [ $rc -eq 0 ] || fail "reelpress ended with status $rc after $2"
}

# exit_app: File > Exit ends the program; nothing it started is left.
exit_app() {
  local left
  no_children
  menu exit
  ended_within 15 "File > Exit"
  # The scenario's own servers (a bus, a stand-in) are not the program's.
  left=$(pgrep -a -f -- "$WORK" | grep -vE "^($(IFS='|'; echo "${HELPER_PIDS[*]:-none}")) " || true)
  [ -z "$left" ] || fail "left running: $left"
  [ -z "$(ls -A "$WORK/tmp")" ] || fail "left in the temporary folder: $(ls -A "$WORK/tmp")"
}

# immutable PATH: a file or folder that even root cannot change or remove.
immutable() {
  chattr +i "$1" || fail "chattr +i is not supported here: $1"
  IMMUTABLE+=("$1")
}

mutable() {
  chattr -i "$1"
}

# small_volume DIR KB: DIR becomes a volume of its own, KB kilobytes large.
small_volume() {
  mkdir -p "$1"
  mount -t tmpfs -o "size=${2}k" tmpfs "$1" || fail "cannot mount a small volume at $1"
  MOUNTS+=("$1")
}

# window_shot FILE: a screenshot of the screen, cut to the main window.
window_shot() {
  local x y
  read -r x y < <(xwininfo -id "$MAIN" |
    awk '/Absolute upper-left X:/ { x = $NF } /Absolute upper-left Y:/ { y = $NF } END { print x, y }')
  import -window root "$WORK/screen.png"
  convert "$WORK/screen.png" -crop "${WIN_W}x${WIN_H}+$x+$y" +repage "$1"
}

# private_desktop WIDTHxHEIGHT: from here on the scenario runs on an X
# server of its own of that size, with a window manager (openbox: borders,
# size hints, maximising) and a session bus that carries the screen
# reader's bus (AT-SPI), as on a user's desktop. The program is then
# started with its accessibility bridge on.
private_desktop() {
  local fifo=$WORK/display.fifo display pid
  for tool in Xvfb openbox wmctrl dbus-daemon; do
    command -v "$tool" >/dev/null ||
      fail "$tool is missing: run tools/setup-debian acceptance"
  done
  rm -f "$fifo"
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 "${1}x24" -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
  HELPER_PIDS+=($!)
  read -r display <"$fifo"
  [ -n "$display" ] || fail "the private X server did not start"
  export DISPLAY=:$display
  unset XAUTHORITY
  openbox >"$WORK/openbox.log" 2>&1 &
  HELPER_PIDS+=($!)
  local bus
  bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=1 --nopidfile) ||
    fail "no session bus"
  DBUS_SESSION_BUS_ADDRESS=$(head -n 1 <<<"$bus")
  pid=$(sed -n 2p <<<"$bus")
  HELPER_PIDS+=("$pid")
  export DBUS_SESSION_BUS_ADDRESS
  APP_A11Y=(DBUS_SESSION_BUS_ADDRESS="$DBUS_SESSION_BUS_ADDRESS")
  # The window manager is up once it has claimed the screen.
  local deadline=$((SECONDS + 20))
  until wmctrl -m >/dev/null 2>&1; do
    [ $SECONDS -le $deadline ] || fail "openbox did not start"
    sleep 0.1
  done
}

# select_folder PATH COUNT: selects the clips of the folder PATH and of the
# folders below it in the real folder dialog, typed as a path, and waits
# for the line that reports COUNT of them.
select_folder() {
  local line="$2 clips selected in $1 and its sub-folders" n
  n=$(count_lines "$line")
  menu select-folder
  answer_file_dialog "Select a folder to convert with all its sub-folders" "$1"
  wait_line "$line" $((n + 1))
}

# private_logind: from here on the program's system bus is one of the
# scenario's own, with python-dbusmock's stand-in for logind on it, which
# grants sleep locks and lists them (inhibitors).
LOGIND_BUS=
private_logind() {
  local config=$WORK/bus.conf bus pid deadline
  for tool in dbus-daemon gdbus; do
    command -v "$tool" >/dev/null || fail "$tool is missing: run tools/setup-debian acceptance"
  done
  /usr/bin/python3 -c 'import dbusmock' 2>/dev/null ||
    fail "python3-dbusmock is missing: run tools/setup-debian acceptance"
  mkdir -p "$WORK/bus"
  # No service files: nothing of the machine's is started on it.
  cat >"$config" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:dir=$WORK/bus</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
  bus=$(dbus-daemon --config-file="$config" --fork --print-address=1 --print-pid=1 \
          --nopidfile 2>/dev/null) || fail "no bus of the scenario's own"
  LOGIND_BUS=$(head -n 1 <<<"$bus")
  HELPER_PIDS+=("$(sed -n 2p <<<"$bus")")
  DBUS_SYSTEM_BUS_ADDRESS=$LOGIND_BUS /usr/bin/python3 -m dbusmock --template logind \
    >"$WORK/logind.log" 2>&1 &
  HELPER_PIDS+=($!)
  deadline=$((SECONDS + 30))
  until gdbus call --address "$LOGIND_BUS" --dest org.freedesktop.DBus \
          --object-path /org/freedesktop/DBus --method org.freedesktop.DBus.NameHasOwner \
          org.freedesktop.login1 2>/dev/null | grep -q true; do
    [ $SECONDS -le $deadline ] || fail "logind's stand-in did not start: $(cat "$WORK/logind.log")"
    sleep 0.1
  done
  APP_BUS=(DBUS_SYSTEM_BUS_ADDRESS="$LOGIND_BUS"
           DBUS_SESSION_BUS_ADDRESS="unix:path=$WORK/run/no-session-bus")
}

# inhibitors: the locks logind's stand-in holds, "what who why mode" a line.
inhibitors() {
  gdbus call --address "$LOGIND_BUS" --dest org.freedesktop.login1 \
    --object-path /org/freedesktop/login1 --method org.freedesktop.login1.Manager.ListInhibitors |
    grep -o "('[^']*', '[^']*', '[^']*', '[^']*'" | tr -d "(',"
}

SLEEP_LOCK="sleep Reelpress Converting video clips block"

# wait_lock held|free [SECONDS]: waits until the program holds its sleep
# lock, or holds none.
wait_lock() {
  local deadline=$((SECONDS + ${2:-20})) want=
  [ "$1" = held ] && want=$SLEEP_LOCK
  until [ "$(inhibitors)" = "$want" ]; do
    [ $SECONDS -le $deadline ] || fail "the sleep lock is not $1 within ${2:-20}s: $(inhibitors)"
    sleep 0.1
  done
}
