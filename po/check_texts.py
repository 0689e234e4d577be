#!/usr/bin/env python3
"""Checks the program's texts against its catalogues.

  check_texts.py ALL_STRINGS.pot TEMPLATE.pot NOT_SHOWN.txt LANG.po...

ALL_STRINGS.pot holds every string literal of the sources (xgettext -a),
TEMPLATE.pot those marked for translation. A literal that is neither
marked nor listed in NOT_SHOWN.txt (one msgid a line, written as in a .po
file) is reported: a text the user would see in English whatever the
language. Each catalogue must then translate every text of the template,
with no fuzzy, missing or stale entry.
"""

import re
import sys


def unquote(text):
    return re.sub(r'"\s*\n\s*"', "", text)


def entries(path):
    """The (msgid, msgid_plural, msgstrs, flags, locations) of a .po file."""
    with open(path, encoding="utf-8") as f:
        blocks = f.read().split("\n\n")
    result = []
    for block in blocks:
        lines = [l for l in block.splitlines() if not l.startswith("#~")]
        flags = set()
        locations = []
        fields = {}
        current = None
        for line in lines:
            if line.startswith("#,"):
                flags.update(x.strip() for x in line[2:].split(","))
            elif line.startswith("#:"):
                locations.extend(line[2:].split())
            elif line.startswith("#"):
                continue
            elif line.startswith('"'):
                if current:
                    fields[current] += line.strip()[1:-1]
            else:
                m = re.match(r'(msgctxt|msgid_plural|msgid|msgstr(?:\[\d+\])?)\s+"(.*)"\s*$', line)
                if m:
                    current = m.group(1)
                    fields[current] = m.group(2)
        if "msgid" not in fields:
            continue
        if fields["msgid"] == "" and not fields.get("msgid_plural"):
            continue  # the header
        strs = [v for k, v in sorted(fields.items()) if k.startswith("msgstr")]
        result.append((fields["msgid"], fields.get("msgid_plural"), strs, flags, locations))
    return result


def main(argv):
    all_pot, template, not_shown_path = argv[1:4]
    catalogues = argv[4:]
    problems = []

    marked = set()
    for msgid, plural, _, _, _ in entries(template):
        marked.add(msgid)
        if plural is not None:
            marked.add(plural)
    with open(not_shown_path, encoding="utf-8") as f:
        listed = [l.rstrip("\n") for l in f if l.strip() and not l.startswith("#")]
    # "file: PATH" stands for every string of a source that shows none
    # (style sheets, command lines); "^TEXT" for the strings that begin so.
    not_shown_files = {l[len("file: "):] for l in listed if l.startswith("file: ")}
    not_shown_starts = [l[1:] for l in listed if l.startswith("^")]
    not_shown = {l for l in listed if not l.startswith("file: ") and not l.startswith("^")}
    for msgid, plural, _, _, locations in entries(all_pot):
        for text in [msgid] + ([plural] if plural is not None else []):
            # Punctuation, escapes and single letters are no texts of their own.
            if not re.search(r"[A-Za-z]{2}", re.sub(r"\\.", "", text)):
                continue
            if text in marked or text in not_shown:
                continue
            if any(text.startswith(start) for start in not_shown_starts):
                continue
            if locations and all(l.rsplit(":", 1)[0] in not_shown_files for l in locations):
                continue
            problems.append('not marked for translation: "%s" (%s); mark it with _(), '
                            "wxPLURAL or wxTRANSLATE, or list it in %s if it is never "
                            "shown" % (text, " ".join(locations), not_shown_path))
    for text in sorted(not_shown & marked):
        problems.append('"%s" is marked for translation and listed as never shown in %s'
                        % (text, not_shown_path))

    wanted = {e[0]: e for e in entries(template)}
    for catalogue in catalogues:
        found = {}
        for msgid, plural, strs, flags, _ in entries(catalogue):
            found[msgid] = True
            if msgid not in wanted:
                problems.append('%s: "%s" is no text of the program (any more)' % (catalogue, msgid))
            elif "fuzzy" in flags:
                problems.append('%s: "%s" is fuzzy' % (catalogue, msgid))
            elif not strs or any(s == "" for s in strs):
                problems.append('%s: "%s" is not translated' % (catalogue, msgid))
            elif (plural is None) != (wanted[msgid][1] is None) or \
                    (plural is not None and plural != wanted[msgid][1]):
                problems.append('%s: "%s" has other plural forms than the program' % (catalogue, msgid))
        for msgid in wanted:
            if msgid not in found:
                problems.append('%s: "%s" is missing' % (catalogue, msgid))

    for p in problems:
        print(p, file=sys.stderr)
    if problems:
        print("%d problems with the program's texts" % len(problems), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
