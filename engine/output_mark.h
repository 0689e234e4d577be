#ifndef REELPRESS_ENGINE_OUTPUT_MARK_H
#define REELPRESS_ENGINE_OUTPUT_MARK_H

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

    bool operator==(const OutputMark& other) const
    {
        return source == other.source && sourceBytes == other.sourceBytes &&
               format == other.format && sizeChoice == other.sizeChoice &&
               quality == other.quality;
    }
};

// The mark of an output of input, of that many bytes, with these settings.
OutputMark MarkOf(const wxString& input, wxFileOffset inputBytes, const wxString& format,
                  int sizeChoice, int quality);

// Whether the file at output is marked as made from input as it is now
// (its name and size), with the settings of wanted.
bool IsOutputOf(const wxString& output, const wxString& input, const OutputMark& wanted);

// Whether output holds the whole of input, by the durations FFmpeg's
// libraries read of both: the same rule as for a conversion just done
// (HoldsTheWholeClip).
bool OutputHoldsWholeClip(const wxString& output, const wxString& input, double* written,
                          double* whole);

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
