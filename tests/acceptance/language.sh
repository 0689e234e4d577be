#!/usr/bin/env bash
# In the user's language: started with LANGUAGE=de and LC_ALL=de_DE.UTF-8,
# the installed program shows its menu, tools, tool tips, settings and log
# lines in German, with the German plural forms (1 Clip, 2 Clips), the
# sizes still with a decimal point; wxWidgets' own texts come from its own
# catalogue. Under LC_ALL=C, LANGUAGE=de aside, every text is the English
# it is written in, byte for byte, plural forms included.
. "$(dirname "$0")/lib.sh"

/usr/bin/python3 -c 'import pyatspi' 2>/dev/null ||
  fail "python3-pyatspi is missing: run tools/setup-debian acceptance"
locale -a | grep -qix 'de_DE.utf-\?8' ||
  fail "the de_DE.UTF-8 locale is missing: run tools/setup-debian test"
install_program
[ -f "$WORK/prefix/share/locale/de/LC_MESSAGES/reelpress.mo" ] ||
  fail "the install put no German catalogue under share/locale/de/LC_MESSAGES"
private_desktop 1024x768
APP_PATH=$(dirname "$REAL_FFMPEG"):/bin
TWO=$WORK/two
ONE=$WORK/one
mkdir -p "$TWO" "$ONE"
make_clip "$TWO/MVI_0001.AVI"
make_clip "$TWO/MVI_0002.AVI"
make_clip "$ONE/MVI_0003.AVI"

# texts FILE: every name and description the window shows through AT-SPI.
texts() {
  /usr/bin/python3 "$ACC_DIR/accessible_texts.py" >"$1" 2>"$1.err" ||
    fail "the window's texts could not be read: $(cat "$1.err")"
}

# has_texts FILE: each line on standard input is a line of FILE.
has_texts() {
  local line missing=
  while IFS= read -r line; do
    grep -qxF -- "$line" "$1" || missing+="$line"$'\n'
  done
  [ -z "$missing" ] || fail "the window does not show:
$missing
it shows:
$(cat "$1")"
}

# convert_all: Ctrl+Return, the shortcut of "Convert selection".
convert_all() {
  focus "$MAIN"
  xdotool key ctrl+Return
}

# quit: Ctrl+Q, the shortcut of Exit, which no language changes.
quit() {
  focus "$MAIN"
  xdotool key ctrl+q
  ended_within 15 "Ctrl+Q"
}

T=$'\t'
step "German: menu items, tools, tool tips and settings"
APP_ARGS=("$TWO")
start_app LANGUAGE=de LC_ALL=de_DE.UTF-8 LANG=de_DE.UTF-8
texts "$WORK/de.txt"
has_texts "$WORK/de.txt" <<END
menu${T}Datei${T}
menu item${T}Datei wählen...${T}
menu item${T}Ordner wählen...${T}
menu item${T}Auswahl umwandeln...${T}
menu item${T}Beenden${T}
menu${T}Umgewandelte Clips speichern${T}
radio menu item${T}In einem Ordner...${T}
push button${T}Datei wählen${T}Eine Datei zum Umwandeln wählen
push button${T}Endung wählen${T}Die Dateiendung wählen, die in einem Ordner umgewandelt wird
push button${T}Auswahl umwandeln${T}Die gewählte(n) Datei(en) umwandeln
push button${T}Stoppen${T}Den Umwandlungslauf stoppen
push button${T}Pause${T}Den Umwandlungslauf anhalten
combo box${T}Bildgröße${T}
menu item${T}Eingaben behalten${T}
slider${T}Qualität${T}4
label${T} Qualität ${T}2 ist die beste, 31 die kleinste; alle Formate außer WAV, YUV, GIF
text${T}Meldungsprotokoll${T}
END

step "German: log lines and plural forms, numbers with a point"
wait_line "2 Clips in $TWO und seinen Unterordnern ausgewählt" 1
convert_all
wait_log '^2 Dateien verarbeitet\. 0 Fehler$' 120
grep -qE "^Umwandeln $TWO/MVI_0001\.AVI -> MVI_0001\.MPG \(qscale 4\) 	 +[0-9]+kB -> +[0-9]+kB 	CR=[0-9]+\.[0-9]{2}   Fertig\$" "$LOG" ||
  fail "no German line of a done conversion with a decimal point; the log reads:
$(cat "$LOG")"
# The clips are kept: the summary says what their outputs take.
grep -qE '^Die 2 Ausgaben belegen [0-9]+\.[0-9] (KB|MB), [0-9]+\.[0-9]% ihrer Clips: Die Clips zu löschen würde [0-9]+\.[0-9] (KB|MB) freigeben$' "$LOG" ||
  fail "no German summary with decimal points; the log reads:
$(cat "$LOG")"
quit

step "German: the singular forms, a question, and wxWidgets' own texts"
APP_ARGS=("$ONE")
start_app LANGUAGE=de LC_ALL=de_DE.UTF-8 LANG=de_DE.UTF-8
wait_line "1 Clip in $ONE und seinen Unterordnern ausgewählt" 1
convert_all
wait_log '^1 Datei verarbeitet\. 0 Fehler$' 120
# Its output's name taken by another file, converted again: the German
# question; a No leaves the clip unconverted, counted among the errors.
# (An output of the program itself would be left as it is, unasked.)
printf 'not an output of this program\n' >"$ONE/MVI_0003.MPG"
convert_all
answer_dialog 'Datei existiert' no
wait_log '^0 Dateien verarbeitet\. 1 Fehler$' 30
quit
# The command line's help: the program's texts, and the toolkit's own word
# for its usage line from wxWidgets' catalogue (Debian's wx3.2-i18n).
help=$(env -i LANGUAGE=de LC_ALL=de_DE.UTF-8 "$APP" --help) || fail "--help failed"
grep -qF 'Reelpress 1.2: verkleinert Videodateien mit ffmpeg.' <<<"$help" ||
  fail "the help is not German: $help"
grep -q '^Verwendung: reelpress ' <<<"$help" ||
  fail "the toolkit's own usage line is not German (is wx3.2-i18n installed?): $help"

step "LC_ALL=C: today's English, byte for byte, LANGUAGE=de aside"
rm -f "$TWO"/*.MPG
APP_ARGS=("$TWO")
start_app LANGUAGE=de LC_ALL=C
texts "$WORK/c.txt"
cat >"$WORK/c-want.txt" <<END
menu${T}File${T}
menu item${T}Select file...${T}
menu item${T}Select extension...${T}
menu item${T}Select folder...${T}
menu item${T}Convert selection...${T}
menu item${T}Stop${T}
menu item${T}Pause${T}
menu${T}Save converted clips${T}
radio menu item${T}Beside each clip${T}
radio menu item${T}In a folder...${T}
menu item${T}About...${T}
menu item${T}Exit${T}
push button${T}Select file${T}Select one file to convert
push button${T}Select extension${T}Select the file extension to convert in a given folder
push button${T}Convert selection${T}Convert the selected file(s)
push button${T}Stop${T}Stop the conversion run
push button${T}Pause${T}Hold the conversion run
label${T} Output ${T}
combo box${T}Output${T}
menu item${T}MPG${T}
menu item${T}MP4${T}
menu item${T}MP3${T}
menu item${T}AVI${T}
menu item${T}YUV${T}
menu item${T}MOV${T}
menu item${T}MJPEG${T}
menu item${T}WAV${T}
menu item${T}GIF${T}
menu item${T}H264${T}
menu item${T}FLV${T}
label${T} Frame size ${T}
combo box${T}Frame size${T}
menu item${T}1:1${T}
menu item${T}1/2${T}
menu item${T}1/4${T}
menu item${T}1/8${T}
combo box${T}Input files after conversion${T}
menu item${T}Don't delete input files${T}
menu item${T}Delete input files${T}
label${T} Quality ${T}2 is the best, 31 the smallest; all formats but WAV, YUV, GIF
filler${T}${T}2 is the best, 31 the smallest; all formats but WAV, YUV, GIF
slider${T}Quality${T}4
label${T}2${T}
label${T}31${T}
text${T}Message log${T}
END
cmp -s "$WORK/c-want.txt" "$WORK/c.txt" ||
  fail "under LC_ALL=C the window's texts differ from the English:
$(diff "$WORK/c-want.txt" "$WORK/c.txt")"
wait_line "2 clips selected in $TWO and its sub-folders" 1
convert_all
wait_log '^2 files processed\. 0 errors$' 120
grep -qE "^Convert $TWO/MVI_0002\.AVI -> MVI_0002\.MPG \(qscale 4\) 	 +[0-9]+kB -> +[0-9]+kB 	CR=[0-9]+\.[0-9]{2}   Done\$" "$LOG" ||
  fail "no English line of a done conversion; the log reads:
$(cat "$LOG")"
grep -qE '^The 2 outputs take [0-9]+\.[0-9] (KB|MB), [0-9]+\.[0-9]% of their clips: deleting the clips would free [0-9]+\.[0-9] (KB|MB)$' "$LOG" ||
  fail "no English summary; the log reads:
$(cat "$LOG")"
quit
