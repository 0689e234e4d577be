#ifndef REELPRESS_ENGINE_NUMBER_FORMAT_H
#define REELPRESS_ENGINE_NUMBER_FORMAT_H

#include <wx/filefn.h>
#include <wx/string.h>

// A number with two decimals and a point, whatever the user's locale.
wxString FormatTwoDecimals(double value);
wxString FormatOneDecimal(double value);

// A size in bytes in the units of the disk-space field, kilobytes,
// megabytes and gigabytes of 2^10, 2^20 and 2^30 bytes ("KB", "MB",
// "GB"), with one decimal and a point: the largest unit that still shows
// at least 1, never more than 1023.9 of it, and kilobytes below a
// megabyte: "0.5 KB", "7.4 MB", "1.5 GB".
wxString FormatByteSize(wxFileOffset bytes);

// A whole number written in decimal digits alone, with a minus in front of
// one below zero, as the program writes its numbers: false, with *value
// left alone, for anything else ("+5", " 5", "5x", "0x10", "1e3", "") and
// for one that does not fit a long.
bool ReadWholeNumber(const wxString& text, long* value);

#endif
