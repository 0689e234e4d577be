#!/usr/bin/env bash
# File names that a shell or a careless conversion would break: quotes,
# spaces, $, backticks, a leading dash, letters beyond ASCII and bytes that
# are not UTF-8. Each clip is converted by the real ffmpeg into the name of
# its own, and nothing runs that a name spells.
. "$(dirname "$0")/lib.sh"

install_program
APP_PATH=$(dirname "$REAL_FFMPEG"):/bin
NAMES=$WORK/names
mkdir -p "$NAMES"

# One name a line; printf's escapes give the bytes that are not UTF-8.
names=()
while IFS= read -r line; do
  names+=("$(printf '%b' "$line")")
done <<'NAMES'
plain
it's "quoted"
two  spaces and 'one' "more"
$HOME $(touch made-by-a-shell) ${PATH}
`touch made-by-a-shell` `id`
-y -i
semi;colon & amp | pipe > out
back\\slash
star * and ? and [a-z]
ünïcødé Ωμέγα 日本
caf\xe9 in Latin-1
\xff\xfe bytes
NAMES

make_clip "$NAMES/plain.AVI"
for name in "${names[@]}"; do
  [ "$name" = plain ] || cp "$NAMES/plain.AVI" "$NAMES/$name.AVI"
done
manifest "$NAMES" "$WORK/names.before"

start_app

step "every name of the folder converted by an extension selection"
select_extension "$NAMES/plain.AVI" ${#names[@]}
mark_closing
menu convert
wait_closing "${#names[@]} files processed. 0 errors" 120
# The clips are copies of one, and ffmpeg writes the same bytes for each.
check_media "$NAMES/plain.MPG" 640x480 mpeg
for name in "${names[@]}"; do
  out=$NAMES/$name.MPG
  [ -f "$out" ] || fail "no output for \"$name\""
  cmp -s "$NAMES/plain.MPG" "$out" || fail "\"$name.MPG\" is not the clip converted"
  # The log is text: names that are not UTF-8 cannot be shown as they are.
  if iconv -f UTF-8 -t UTF-8 <<<"$name" >/dev/null 2>&1; then
    log_has_done_for "$NAMES/$name.AVI" "$name.MPG" 4
  fi
done
check_kept "$WORK/names.before"

step "a name typed into the file dialog"
typed=$NAMES/${names[1]}.AVI
settings MP4 1/2 keep
select_file "$typed"
menu convert
wait_converted "$typed" "${names[1]}.MP4" 4
check_media "$NAMES/${names[1]}.MP4" 320x240 mp4
check_kept "$WORK/names.before"

step "an extension with wildcards in it selects only its own files"
GLOB=$WORK/glob
mkdir -p "$GLOB"
for name in 'a.m?v' 'b.mov' 'c.mXv' 'd.m?v'; do cp "$NAMES/plain.AVI" "$GLOB/$name"; done
manifest "$GLOB" "$WORK/glob.before"
settings MPG 1:1 delete
select_extension "$GLOB/a.m?v" 2
mark_closing
menu convert
wait_closing "2 files processed. 0 errors"
check_kept "$WORK/glob.before" "$GLOB/a.m?v" "$GLOB/d.m?v"
[ "$(cd "$GLOB" && echo *)" = "a.MPG b.mov c.mXv d.MPG" ] ||
  fail "the folder holds: $(ls "$GLOB")"

step "nothing ran that a name spells"
found=$(find "$WORK" -name made-by-a-shell)
[ -z "$found" ] || fail "a name was run by a shell: $found"
[ "$(ls -A "$APP_CWD")" = "" ] || fail "the working folder holds: $(ls -A "$APP_CWD")"

check_answers
exit_app
