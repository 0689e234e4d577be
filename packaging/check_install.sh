#!/usr/bin/env bash
# Installs Reelpress from a build folder into a temporary prefix, makes its
# Debian package, and checks what a desktop and a package manager will read
# of them: the desktop entry, the AppStream metadata, the icons, the
# package's files and control fields, lintian's verdict, and what apt would
# install with the package on a bare Debian. Last, the
# installed program and the packaged one must each open their window on the
# X display in DISPLAY and close again from the File menu.
#
# usage: check_install.sh BUILD_DIR VERSION APP_ID ICON_SIZES [PROJECT_PAGE LANGUAGES DOCS]
#   ICON_SIZES    the hicolor sizes, comma-separated: 16,22,24,...
#   PROJECT_PAGE  the page the About box names
#   LANGUAGES     the catalogues, comma-separated: de,...
#   DOCS          the repository's docs/ folder, whose screenshots the
#                 metadata names
# CMAKE and CPACK name the tools of the build (default: the ones on PATH).
set -uo pipefail

if [ $# -ne 4 ] && [ $# -ne 7 ]; then
  echo "usage: $0 BUILD_DIR VERSION APP_ID ICON_SIZES [PROJECT_PAGE LANGUAGES DOCS]" >&2
  exit 2
fi
build=$1
version=$2
app_id=$3
IFS=, read -ra sizes <<<"$4"
project_page=${5:-}
IFS=, read -ra languages <<<"${6:-}"
docs=${7:-}
cmake=${CMAKE:-cmake}
cpack=${CPACK:-cpack}

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
# For a step that leaves nothing for the later ones to check.
give_up() {
  fail "$@"
  echo "install and package checks stopped: $failures failure(s)" >&2
  exit 1
}
# Shows a log that explains a failure, indented under it.
show() { sed 's/^/    /' "$1" >&2; }

for tool in "$cmake" "$cpack" desktop-file-validate appstreamcli lintian dpkg-deb file xdotool \
            timeout apt-get xmllint; do
  command -v "$tool" >/dev/null ||
    give_up "'$tool' is missing (tools/setup-debian packaging installs what these checks need)"
done
[ -n "${DISPLAY:-}" ] || give_up "no X display: run the checks under xvfb-run"

work=$(mktemp -d "${TMPDIR:-/tmp}/reelpress-package.XXXXXX")
program_pid=
stop_program() {
  if [ -n "$program_pid" ] && kill -0 "$program_pid" 2>/dev/null; then
    kill -KILL "$program_pid" 2>/dev/null
    wait "$program_pid" 2>/dev/null
  fi
  program_pid=
}
cleanup() {
  stop_program
  rm -rf "$work"
}
trap cleanup EXIT

# --- make the package and install into a temporary prefix -------------------
# The package goes into a folder of its own, never into the tree. cpack first
# brings the build up to date, so the install below takes the same files.
"$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$work/deb" >"$work/cpack.log" 2>&1 ||
  { show "$work/cpack.log"; give_up "cpack -G DEB failed"; }
deb=$work/deb/reelpress_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || { show "$work/cpack.log"; give_up "cpack made no $(basename "$deb")"; }

prefix=$work/prefix
"$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
  { show "$work/install.log"; give_up "cmake --install $build failed"; }

expected=(
  bin/reelpress
  "share/applications/$app_id.desktop"
  "share/metainfo/$app_id.metainfo.xml"
  share/icons/hicolor/scalable/apps/reelpress.svg
  share/man/man1/reelpress.1.gz
  share/doc/reelpress/copyright
  share/doc/reelpress/changelog.gz
)
for size in "${sizes[@]}"; do
  expected+=("share/icons/hicolor/${size}x${size}/apps/reelpress.png")
done
for lang in "${languages[@]}"; do
  expected+=("share/locale/$lang/LC_MESSAGES/reelpress.mo")
done
for path in "${expected[@]}"; do
  [ -f "$prefix/$path" ] || fail "install: $path is missing"
done
[ -x "$prefix/bin/reelpress" ] || fail "install: bin/reelpress is not executable"
# The man page says where ffmpeg is looked for, in the order the program
# looks: beside itself first, then PATH.
man_text=$(gzip -dc "$prefix/share/man/man1/reelpress.1.gz" | tr '\n' ' ')
case "$man_text" in
  *"is looked for, in this order: first beside the program's own executable"*PATH*) ;;
  *) fail "man page: where ffmpeg is looked for is not said, or not in the program's order" ;;
esac

# A theme folder that holds an image of another size confuses icon lookup.
for size in "${sizes[@]}"; do
  png=$prefix/share/icons/hicolor/${size}x${size}/apps/reelpress.png
  [ -f "$png" ] || continue
  kind=$(file -b "$png")
  case "$kind" in
    "PNG image data, $size x $size,"*) ;;
    *) fail "icon ${size}x${size}: $kind" ;;
  esac
done
svg=$prefix/share/icons/hicolor/scalable/apps/reelpress.svg
[ -f "$svg" ] && ! grep -q '<svg' "$svg" && fail "icon scalable: reelpress.svg holds no SVG image"

# --- desktop entry and AppStream metadata ------------------------------------
# Named by the AppStream id, as software centres expect.
desktop=$prefix/share/applications/$app_id.desktop
if [ -f "$desktop" ]; then
  desktop-file-validate "$desktop" >"$work/desktop.log" 2>&1
  status=$?
  if [ $status -ne 0 ] || grep -qiE '(error|warning):' "$work/desktop.log"; then
    show "$work/desktop.log"
    fail "desktop-file-validate rejects $app_id.desktop"
  fi
  # The program selects the files it is started with, so "Open With" hands
  # it the local paths of the files chosen (%F).
  for line in 'Type=Application' 'Name=Reelpress' 'Exec=reelpress %F' 'Icon=reelpress' \
              'Terminal=false' 'Categories=AudioVideo;Video;' 'StartupWMClass=reelpress'; do
    grep -qxF "$line" "$desktop" || fail "$app_id.desktop lacks the line '$line'"
  done
  # What cameras and phones record: the entry is offered for these.
  mime_types=$(sed -n 's/^MimeType=//p' "$desktop")
  for type in video/x-msvideo video/quicktime video/mp4 video/mpeg video/x-matroska \
              video/3gpp video/x-flv video/webm video/ogg; do
    [[ ";$mime_types" == *";$type;"* ]] || fail "$app_id.desktop does not declare $type"
  done
  for key in GenericName Comment; do
    grep -qE "^$key=.+" "$desktop" || fail "$app_id.desktop has no $key"
  done
fi

# validate-tree also finds the desktop entry that the metadata launches.
appstreamcli validate-tree --no-net "$prefix" >"$work/appstream.log" 2>&1
status=$?
if [ $status -ne 0 ] || grep -qE '^ *[EW]: ' "$work/appstream.log"; then
  show "$work/appstream.log"
  fail "appstreamcli validate-tree finds errors or warnings in the installed metadata"
fi
metainfo=$prefix/share/metainfo/$app_id.metainfo.xml
if [ -f "$metainfo" ]; then
  appstreamcli validate --no-net "$metainfo" >"$work/validate.log" 2>&1
  status=$?
  if [ $status -ne 0 ] || grep -qE '^ *[EW]: ' "$work/validate.log"; then
    show "$work/validate.log"
    fail "appstreamcli validate --no-net finds errors or warnings in $app_id.metainfo.xml"
  fi
  # What a software centre shows of the program, read as it reads it.
  xpath() { xmllint --xpath "$1" "$metainfo" 2>/dev/null; }
  [ "$(xpath 'string(/component/id)')" = "$app_id" ] || fail "metainfo: the id is not $app_id"
  [ "$(xpath 'string(/component/launchable[@type="desktop-id"])')" = "$app_id.desktop" ] ||
    fail "metainfo: the launchable is not $app_id.desktop"
  [ -n "$(xpath 'string(/component/developer/@id)')" ] &&
    [ -n "$(xpath 'string(/component/developer/name)')" ] ||
    fail "metainfo: no <developer id> with a <name>"
  if [ -n "$project_page" ]; then
    for type in homepage bugtracker; do
      [ "$(xpath "string(/component/url[@type=\"$type\"])")" = "$project_page" ] ||
        fail "metainfo: the $type is not the About box's page $project_page"
    done
  fi
  [ "$(xpath 'string(/component/translation[@type="gettext"])')" = reelpress ] ||
    fail "metainfo: no <translation type=\"gettext\">reelpress</translation>"
  [ -n "$(xpath "string(/component/releases/release[@version=\"$version\"]/description)")" ] ||
    fail "metainfo: the release $version has no description"
  [ -n "$(xpath 'string(/component/requires/display_length)')" ] ||
    fail "metainfo: no display size it requires"
  [ "$(xpath 'string(/component/supports/control[.="keyboard"])')" = keyboard ] ||
    fail "metainfo: keyboard control is not declared"
  shots=$(xpath 'count(/component/screenshots/screenshot)')
  [ "${shots:-0}" -ge 1 ] || fail "metainfo: no screenshot"
  for ((n = 1; n <= ${shots:-0}; n++)); do
    [ -n "$(xpath "string(/component/screenshots/screenshot[$n]/caption)")" ] ||
      fail "metainfo: screenshot $n has no caption"
    image=$(xpath "string(/component/screenshots/screenshot[$n]/image)")
    # The repository's own pictures, the ones its README shows.
    [ -z "$docs" ] || [ -f "$docs/$(basename "$image")" ] ||
      fail "metainfo: screenshot $n, $image, is none of the repository's images in $docs"
  done
fi

# --- the Debian package -------------------------------------------------------

field() { dpkg-deb -f "$deb" "$1"; }
check_field() { # name, expected value
  local value
  value=$(field "$1")
  [ "$value" = "$2" ] || fail "package: $1 is '$value', not '$2'"
}
check_field Package reelpress
check_field Version "$version"
check_field Section video
check_field Maintainer "Reelpress developers <reelpress@example.org>"
depends=$(field Depends)
for lib in libwxbase libwxgtk; do
  grep -qE "(^|, )$lib[0-9.]+-[0-9]" <<<"$depends" ||
    fail "package: Depends names no $lib runtime package: '$depends'"
done
# Without ffmpeg the program converts nothing.
grep -qE '(^|, )ffmpeg($|[ ,])' <<<"$depends" ||
  fail "package: Depends does not name ffmpeg: '$depends'"
recommends=$(field Recommends)
grep -qE '(^|, )wx3\.2-i18n($|[ ,])' <<<"$recommends" ||
  fail "package: Recommends is '$recommends', not wxWidgets' catalogues (wx3.2-i18n)"
[ "$(field Description | wc -l)" -gt 1 ] || fail "package: Description has only its summary line"

# The package holds exactly what the install put under its prefix, in /usr.
root=$work/root
dpkg-deb -x "$deb" "$root" || give_up "dpkg-deb cannot unpack $(basename "$deb")"
list_files() { (cd "$1" && find . \( -type f -o -type l \) | sort); }
if ! diff <(list_files "$prefix") <(list_files "$root/usr") >"$work/files.diff"; then
  show "$work/files.diff"
  fail "package: its files under /usr differ from the install ('<' install only, '>' package only)"
fi
outside=$(cd "$root" && find . -mindepth 1 -maxdepth 1 ! -name usr)
[ -z "$outside" ] && [ -d "$root/usr" ] || fail "package: files outside /usr: $outside"
# Owners root, folders and the program 0755, every other file 0644.
dpkg-deb -c "$deb" | awk '
  { mode = $1; owner = $2; name = $6 }
  owner != "root/root" { print name ": owner " owner }
  mode ~ /^d/ && mode != "drwxr-xr-x" { print name ": mode " mode }
  mode ~ /^-/ && name == "./usr/bin/reelpress" && mode != "-rwxr-xr-x" { print name ": mode " mode }
  mode ~ /^-/ && name != "./usr/bin/reelpress" && mode != "-rw-r--r--" { print name ": mode " mode }
' >"$work/modes.log"
[ -s "$work/modes.log" ] && { show "$work/modes.log"; fail "package: wrong owners or permissions"; }
case "$(file -b "$root/usr/bin/reelpress")" in
  *", stripped"*) ;;
  *) fail "package: usr/bin/reelpress is not stripped" ;;
esac

lintian "$deb" >"$work/lintian.log" 2>&1
status=$?
grep -v '^running with root privileges' "$work/lintian.log" | sed 's/^/lintian: /'
if grep -q '^E: ' "$work/lintian.log"; then
  fail "lintian reports errors on $(basename "$deb")"
elif grep -q '^W: ' "$work/lintian.log"; then
  fail "lintian warns about $(basename "$deb")"
elif [ $status -gt 1 ]; then
  fail "lintian could not check $(basename "$deb") (exit status $status)"
fi

# What "apt-get install ./reelpress_*.deb" would do on a bare Debian: with
# no package installed at all (an empty status file), apt must find every
# dependency, ffmpeg among them, in the archive the machine knows.
: >"$work/empty-status"
apt-get -s -o Dir::State::status="$work/empty-status" -o Debug::NoLocking=1 \
  install "$deb" >"$work/apt.log" 2>&1
status=$?
if [ $status -ne 0 ]; then
  show "$work/apt.log"
  fail "apt-get install $(basename "$deb") cannot be done on a bare system"
else
  for pkg in reelpress ffmpeg; do
    grep -qE "^Inst $pkg " "$work/apt.log" ||
      { show "$work/apt.log"; fail "apt-get install $(basename "$deb") on a bare system installs no $pkg"; }
  done
fi

# --- the program itself ---------------------------------------------------------
title="Reelpress $version"
# Starts a program, waits for its main window and closes it from the File
# menu as a user would, with the keyboard: the menu is open once the program
# shows a second window.
start_and_close() { # label, program
  local label=$1 program=$2 log=$work/$1.log wid count status deadline
  # What the program remembers goes into the check's folder, not the
  # configuration of the user who runs the checks.
  XDG_CONFIG_HOME=$work/config "$program" >"$log" 2>&1 </dev/null &
  program_pid=$!
  # Polled rather than xdotool's --sync, so that a program that dies is
  # reported at once.
  wid=
  deadline=$((SECONDS + 30))
  while ((SECONDS < deadline)); do
    kill -0 "$program_pid" 2>/dev/null || break
    wid=$(xdotool search --all --onlyvisible --pid "$program_pid" \
            --name "^${title//./\\.}\$" 2>/dev/null | head -n 1)
    [ -n "$wid" ] && break
    sleep 0.1
  done
  if [ -z "$wid" ]; then
    if kill -0 "$program_pid" 2>/dev/null; then
      fail "$label program: no window named '$title' within 30 s"
      stop_program
    else
      wait "$program_pid"
      fail "$label program: ended with status $? before a window named '$title' showed"
      program_pid=
    fi
    show "$log"
    return
  fi
  timeout 10 xdotool windowfocus --sync "$wid" && xdotool key --clearmodifiers alt+f
  count=0
  deadline=$((SECONDS + 5))
  while ((SECONDS < deadline)); do
    count=$(xdotool search --onlyvisible --pid "$program_pid" 2>/dev/null | wc -l)
    [ "$count" -ge 2 ] && break
    sleep 0.1
  done
  if [ "$count" -lt 2 ]; then
    fail "$label program: its File menu did not open on Alt+F"
    stop_program
    show "$log"
    return
  fi
  xdotool key --clearmodifiers e
  deadline=$((SECONDS + 10))
  while ((SECONDS < deadline)); do
    kill -0 "$program_pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$program_pid" 2>/dev/null; then
    fail "$label program: still running 10 s after File > Exit"
    stop_program
    show "$log"
  else
    wait "$program_pid"
    status=$?
    [ $status -eq 0 ] || { show "$log"; fail "$label program: exit status $status after File > Exit"; }
  fi
  program_pid=
}
start_and_close installed "$prefix/bin/reelpress"
start_and_close packaged "$root/usr/bin/reelpress"

if [ $failures -gt 0 ]; then
  echo "install and package checks: $failures failure(s)" >&2
  exit 1
fi
echo "install and package checks passed: $(basename "$deb")"
