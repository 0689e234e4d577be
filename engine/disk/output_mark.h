#ifndef REELPRESS_ENGINE_OUTPUT_MARK_H
#define REELPRESS_ENGINE_OUTPUT_MARK_H

#include "engine/ffmpeg/clip_facts.h"
#include "engine/disk/clip_fingerprint.h"
#include "engine/disk/keep_rules.h"

#include <wx/arrstr.h>
#include <wx/filefn.h>
#include <wx/string.h>

// How the program knows its own outputs again, on any disk: a card or a
// stick (exFAT, FAT) keeps no extended attribute, and a copy keeps none
// either. Every output is named, with what it was made from, in a small
// hidden index beside it (output_index.h), which a copy of the folder
// takes along; the formats whose container keeps a tag (MP4, MOV, AVI,
// MP3, WAV, FLV) carry the same mark inside the file as well, so that a
// file copied on its own is still known. MPG, YUV, MJPEG, GIF and H264
// keep none.

// What an output was made from, and with what.
struct OutputMark
{
    wxString source;            // the clip's bare name
    wxFileOffset sourceBytes = 0;
    wxString format;            // "MP4", ...
    int sizeChoice = 0;
    int quality = 0;
    // The clip's content; not known in a mark of an earlier version, which
    // then tells the clip by its name and size alone.
    ClipFingerprint fingerprint;
    // Why the conversion kept the clip (KeptReason), known once it ended:
    // the container's mark is written as it starts, and does not say.
    bool keptKnown = false;
    unsigned kept = 0;

    bool operator==(const OutputMark& other) const
    {
        return source == other.source && sourceBytes == other.sourceBytes &&
               format == other.format && sizeChoice == other.sizeChoice &&
               quality == other.quality && fingerprint == other.fingerprint &&
               keptKnown == other.keptKnown && kept == other.kept;
    }
};

// The mark of an output of input, of that many bytes, with these settings.
OutputMark MarkOf(const wxString& input, wxFileOffset inputBytes, const wxString& format,
                  int sizeChoice, int quality);

// Whether the file at output is marked as made from input as it is now
// (its name, its size and its fingerprint), with the settings of wanted.
// A mark without a fingerprint, from an earlier version, is of no clip
// for certain. found: the output's mark; clip: the clip's facts, read for
// its fingerprint; both only when it is.
bool IsOutputOf(const wxString& output, const wxString& input, const OutputMark& wanted,
                OutputMark* found = nullptr, ClipFacts* clip = nullptr);

// Whether an output of this format carries the mark in its container.
bool FormatKeepsMark(const wxString& format);

// The mark as the container's comment holds it, and back; false for a
// comment that is not one.
wxString MarkTagText(const OutputMark& mark);
bool ParseMarkTag(const wxString& text, OutputMark* mark);

// Adds the mark to a conversion's arguments, before the output (the last
// one), where the format keeps it.
void AddMarkToArguments(wxArrayString& args, const OutputMark& mark);

// The mark in a file's container, read with FFmpeg's libraries; false when
// it has none. Only files named with the extension of a format that keeps
// it are opened.
bool ReadMarkTag(const wxString& path, OutputMark* mark);

#endif
