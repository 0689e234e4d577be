#ifndef REELPRESS_ENGINE_FRAME_RATE_H
#define REELPRESS_ENGINE_FRAME_RATE_H

#include <wx/string.h>

// The rate, as ffmpeg's -r takes it, at which an MPG output is written for
// an input of frameRate frames per second; empty where ffmpeg's own choice
// works and is kept (and for an unknown rate, 0).
wxString MpegFrameRate(double frameRate);

#endif
