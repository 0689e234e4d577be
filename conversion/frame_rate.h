#ifndef REELPRESS_CONVERSION_FRAME_RATE_H
#define REELPRESS_CONVERSION_FRAME_RATE_H

#include <wx/string.h>

#include <string>

// The frame rate of the input's first video stream, read from what the
// frame-size probe writes to its standard error (the whole of it, or its
// end); 0 when it shows none. It is the rate ffmpeg itself goes by when it
// encodes: the "tbr" figure, as ffmpeg prints it, to two decimals.
double ProbedFrameRate(const std::string& probeStderr);

// The rate, as ffmpeg's -r takes it, at which an MPG output is written for
// an input of frameRate frames per second; empty where ffmpeg's own choice
// works and is kept (and for an unknown rate, 0).
wxString MpegFrameRate(double frameRate);

#endif
