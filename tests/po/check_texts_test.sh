#!/usr/bin/env bash
# po/check_texts.py on a small source of its own: it passes a source whose
# texts are all marked and translated, and names each fault it is there to
# find: a string neither marked nor listed as never shown, a text that a
# catalogue leaves untranslated, marks fuzzy, lacks, or holds no longer,
# and plural forms that differ from the program's.
#
# usage: check_texts_test.sh PYTHON CHECK_TEXTS.PY
set -uo pipefail
python=$1
check=$(realpath "$2")
work=$(mktemp -d "${TMPDIR:-/tmp}/reelpress-texts.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

cd "$work"
# pots SOURCE: the template and every string of SOURCE, as the build makes them.
pots() {
  xgettext --language=C++ --from-code=UTF-8 --no-wrap --keyword=_ --keyword=wxPLURAL:1,2 \
    --keyword=wxTRANSLATE --output=template.pot "$1" 2>/dev/null
  xgettext --language=C++ --from-code=UTF-8 --no-wrap --extract-all --output=all.pot "$1" 2>/dev/null
}
catalogue() { # the German of the marked texts, and what follows on standard input
  cat <<'END'
msgid ""
msgstr ""
"Content-Type: text/plain; charset=UTF-8\n"
"Plural-Forms: nplurals=2; plural=(n != 1);\n"

msgid "File %s deleted\n"
msgstr "Datei %s gelöscht\n"

msgid "%d files selected\n"
msgid_plural "%d files selected\n"
msgstr[0] "%d Datei ausgewählt\n"
msgstr[1] "%d Dateien ausgewählt\n"

msgid "Make a selection first\n"
msgstr "Bitte zuerst eine Auswahl treffen\n"
END
  cat
}
cat >source.cpp <<'END'
const ShownText MAKE_A_SELECTION(wxTRANSLATE("Make a selection first\n"));
wxString Deleted(const wxString& f) { return wxString::Format(_("File %s deleted\n"), f); }
wxString Selected(int n) { return wxString::Format(wxPLURAL("%d files selected\n", "%d files selected\n", n), n); }
const char* const KEY = "/Conversion/Format";
END
printf '%s\n' '/Conversion/Format' >not-shown.txt
pots source.cpp

# expect_pass / expect_fail TEXT: the check on de.po passes, or fails and says TEXT.
run() { "$python" "$check" all.pot template.pot not-shown.txt de.po >out.txt 2>&1; }
expect_pass() {
  run || fail "$1: the check fails: $(cat out.txt)"
}
expect_fail() {
  if run; then
    fail "$1: the check passes"
  elif ! grep -qF -- "$2" out.txt; then
    fail "$1: the check does not say '$2': $(cat out.txt)"
  fi
}

catalogue </dev/null >de.po
expect_pass "every text marked and translated"

printf '%s\n' 'wxString Title() { return "Convert and delete"; }' >>source.cpp
pots source.cpp
expect_fail "a shown text not marked" 'not marked for translation: "Convert and delete" (source.cpp:5)'
sed -i '$d' source.cpp
pots source.cpp

printf '%s\n' 'wxString Done() { return _("Done"); }' >>source.cpp
pots source.cpp
expect_fail "a marked text the catalogue lacks" 'de.po: "Done" is missing'
catalogue >de.po <<'END'

msgid "Done"
msgstr ""
END
expect_fail "a marked text left untranslated" 'de.po: "Done" is not translated'
catalogue >de.po <<'END'

#, fuzzy
msgid "Done"
msgstr "Fertig"
END
expect_fail "a fuzzy translation" 'de.po: "Done" is fuzzy'
catalogue >de.po <<'END'

msgid "Done"
msgstr "Fertig"

msgid "Gone"
msgstr "Weg"
END
expect_fail "a text the program no longer has" 'de.po: "Gone" is no text of the program'
sed -i '$d' source.cpp
pots source.cpp

sed -i 's/, "%d files selected\\n", n)/, "%d many files selected\\n", n)/' source.cpp
pots source.cpp
expect_fail "plural forms other than the program's" 'de.po: "%d files selected\n" has other plural forms'
sed -i 's/wxPLURAL("%d files selected\\n", "%d many files selected\\n", n)/_("%d files selected\\n")/' source.cpp
pots source.cpp
expect_fail "a plural the program no longer counts" 'de.po: "%d files selected\n" has other plural forms'

if [ $failures -gt 0 ]; then
  echo "check_texts.py: $failures failure(s)" >&2
  exit 1
fi
echo "check_texts.py finds what it is there to find"
