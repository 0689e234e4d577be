#!/bin/sh
# A stand-in for ffmpeg that records how it was called and does what the
# test asks of it through FAKE_* variables:
#   FAKE_CALLS          folder: each run leaves its arguments there, NUL-ended
#   FAKE_START_STATUS   exit status of a run without arguments (0)
#   FAKE_CONVERT_STATUS exit status of the conversion (0)
#   FAKE_OUTPUT_BYTES   bytes written to the conversion's output (4096; 0: none)
#   FAKE_SAMPLES        folder of real outputs, sample.<format>: the output is
#                       the one of its format, padded with zeros to that size
#                       (unless that size is smaller than the sample)
#   FAKE_JUNK           set: the output is a line of text, whatever its format
#   FAKE_REPLACE_OUTPUT a file moved over the output once it is written
#   FAKE_HANG           set: the conversion never ends (a sleep, ended by a signal)
#   FAKE_FAIL_ON        a conversion whose input path contains this fails (1)
#   FAKE_ASK            set: ask a question on standard input first
#   FAKE_NOISE_MB       megabytes printed on standard error first
#   FAKE_SIGNAL         conversion: kill itself with this signal
#   FAKE_REMOVE_INPUT   set: the conversion removes its input
#   FAKE_SLOW_ON        a conversion whose input path contains this ...
#   FAKE_SLOW_SECONDS   ... sleeps that long first (default 1)
#   FAKE_SLEEP          every conversion sleeps that long first
#   FAKE_OUTPUT_FROM    a file copied to the conversion's output instead
#   FAKE_PROGRESS_AFTER seconds before the report, as ffmpeg's comes after its first half second
#   FAKE_PROGRESS_US    reported as written so far, in -progress form, once
#                       a line; the last one counts
#   FAKE_PROGRESS_EVERY seconds between those reports (none: all at once)
#   FAKE_GROW_INPUT     set: the conversion appends to its input
#   FAKE_REPLACE_INPUT  a file moved over the input while it converts
#   FAKE_NICE_TO        file: the conversion writes its niceness there
#   FAKE_WAIT_WHILE     file: the conversion waits while it is there
#   FAKE_NO_SPACE_WHILE file: while it is there, a conversion whose input path
#   FAKE_NO_SPACE_ON    ... contains this (any when unset) writes a little
#                       and fails as ffmpeg does on a full volume
if [ -n "$FAKE_CALLS" ]; then
  # Named by the time of the call: copies running side by side never
  # share a name, and the names sort in the order the calls came.
  call="$FAKE_CALLS/$(date +%s%N)-$$"
  : >"$call"
  [ $# -gt 0 ] && printf '%s\0' "$@" >"$call"
fi

if [ -n "$FAKE_NOISE_MB" ]; then
  head -c $((FAKE_NOISE_MB * 1048576)) /dev/zero | tr '\0' 'x' >&2
fi

if [ -n "$FAKE_ASK" ]; then
  printf "File 'x' already exists. Overwrite? [y/N] " >&2
  read -r answer || { echo "Not overwriting - exiting" >&2; exit 1; }
  [ "$answer" = y ] || exit 1
fi

[ $# -eq 0 ] && exit "${FAKE_START_STATUS:-0}"

[ -n "$FAKE_NICE_TO" ] && nice >"$FAKE_NICE_TO"

for last; do :; done
# The input is what follows -i: the decoder's threads may come first.
input=
prev=
for arg; do [ "$prev" = -i ] && input=$arg; prev=$arg; done

[ -n "$FAKE_PROGRESS_AFTER" ] && sleep "$FAKE_PROGRESS_AFTER"
gap=
for us in $FAKE_PROGRESS_US; do
  [ -n "$gap" ] && sleep "$gap"
  gap=$FAKE_PROGRESS_EVERY
  printf 'frame=1\nout_time_us=%s\nprogress=continue\n' "$us"
done
[ -n "$FAKE_SLEEP" ] && sleep "$FAKE_SLEEP"
if [ -n "$FAKE_WAIT_WHILE" ]; then
  while [ -e "$FAKE_WAIT_WHILE" ]; do sleep 0.05; done
fi
if [ -n "$FAKE_SLOW_ON" ]; then
  case "$input" in *"$FAKE_SLOW_ON"*) sleep "${FAKE_SLOW_SECONDS:-1}" ;; esac
fi
if [ -n "$FAKE_FAIL_ON" ]; then
  case "$input" in *"$FAKE_FAIL_ON"*) exit 1 ;; esac
fi
if [ -n "$FAKE_NO_SPACE_WHILE" ] && [ -e "$FAKE_NO_SPACE_WHILE" ]; then
  case "$input" in
    *"$FAKE_NO_SPACE_ON"*)
      printf 'half' >"$last"
      echo "[mpeg @ 0x55d0c6a3b240] av_interleaved_write_frame(): No space left on device" >&2
      echo "Error writing trailer of $last: No space left on device" >&2
      exit 1 ;;
  esac
fi
[ -n "$FAKE_SIGNAL" ] && kill -"$FAKE_SIGNAL" $$
[ -n "$FAKE_REMOVE_INPUT" ] && rm -f -- "$input"
[ -n "$FAKE_GROW_INPUT" ] && printf 'more' >>"$input"
[ -n "$FAKE_REPLACE_INPUT" ] && cp -- "$FAKE_REPLACE_INPUT" "$input.new" && mv -f -- "$input.new" "$input"
if [ -n "$FAKE_OUTPUT_FROM" ]; then
  cp -- "$FAKE_OUTPUT_FROM" "$last"
  exit "${FAKE_CONVERT_STATUS:-0}"
fi
if [ -n "$FAKE_HANG" ]; then
  # exec: the signal that ends the run reaches the sleep itself.
  exec sleep 100000
fi
if [ -n "$FAKE_JUNK" ]; then
  echo "1184kB -> 0kB CR=inf Done" >"$last"
  exit "${FAKE_CONVERT_STATUS:-0}"
fi
bytes=${FAKE_OUTPUT_BYTES:-4096}
sample="$FAKE_SAMPLES/sample.${last##*.}"
# Its size beside it: a command substitution would fork a copy of this
# script, which the tests would count as one more conversion.
have=
[ -n "$FAKE_SAMPLES" ] && [ -f "$sample.size" ] && read -r have <"$sample.size"
if [ -n "$have" ] && [ "$bytes" -ge "$have" ]; then
  cp -- "$sample" "$last"
  [ "$bytes" -gt "$have" ] && head -c $((bytes - have)) /dev/zero >>"$last"
elif [ "$bytes" -gt 0 ]; then
  head -c "$bytes" /dev/zero >"$last"
fi
if [ -n "$FAKE_REPLACE_OUTPUT" ]; then
  cp -- "$FAKE_REPLACE_OUTPUT" "$last.new" && mv -f -- "$last.new" "$last"
fi
exit "${FAKE_CONVERT_STATUS:-0}"
