#ifndef REELPRESS_ENGINE_QUALITY_OPTIONS_H
#define REELPRESS_ENGINE_QUALITY_OPTIONS_H

#include <wx/arrstr.h>
#include <wx/string.h>

struct OutputFormat;

// What the Quality setting, 2 (best) to 31 (smallest), tells the encoder
// of a format, in the setting that encoder obeys: a constant-rate factor
// for H.264, the VBR quality for MP3, a fixed quantiser for the others,
// which for WAV, YUV and GIF changes nothing. For H.264 and MP3 a quality
// outside 2..31 counts as the nearest end.
wxArrayString QualityOptions(const OutputFormat& format, int quality);
// The same by the format's name; a name that is no format gets -qscale.
wxArrayString QualityOptions(const wxString& format, int quality);

#endif
