#ifndef REELPRESS_ENGINE_OUTPUT_FORMATS_H
#define REELPRESS_ENGINE_OUTPUT_FORMATS_H

#include <cstddef>

// The output formats the tool bar offers, in its order, named as the
// program writes them: each is the extension of its outputs, from which
// ffmpeg takes the format.
const char* const OUTPUT_FORMATS[] = { "MPG", "MP4", "MP3", "AVI", "YUV", "MOV",
                                       "MJPEG", "WAV", "GIF", "H264", "FLV" };
const size_t OUTPUT_FORMAT_COUNT = sizeof OUTPUT_FORMATS / sizeof OUTPUT_FORMATS[0];

#endif
