#ifndef REELPRESS_ENGINE_OUTPUT_DECODE_H
#define REELPRESS_ENGINE_OUTPUT_DECODE_H

#include <wx/string.h>

#include <atomic>
#include <functional>
#include <vector>

// An output decoded whole with FFmpeg's libraries in this process, every
// packet of its picture and of each sound track, as a player plays it to
// its end: a header can promise a length that the packets do not hold,
// and damage in the middle shows only to a decoder.
struct DecodedOutput
{
    bool opened = false;
    // Why it could not be opened, in FFmpeg's words.
    wxString reason;
    // The decoders' and the reader's errors, each as a line of `ffmpeg -v
    // error` would count it.
    int errors = 0;
    // Seconds from the output's first time stamp to the end of the last
    // picture; -1 without a picture, or when its pictures tell no time.
    double videoSeconds = -1;
    // The longest a picture of it stands, in seconds (0 when unknown).
    double frameSeconds = 0;
    // How many pictures it holds.
    long long frames = 0;
    // The same for each sound track, in the order of the file's streams.
    std::vector<double> soundSeconds;
    // The decode gave up before the output's end, as giveUp told it.
    bool gaveUp = false;
};

// Safe on any thread, several at once. giveUp, where given, is looked at
// before each packet.
DecodedOutput DecodeWhole(const wxString& path, const std::atomic<bool>* giveUp = nullptr);

// For tests: called with the output's path right before it is decoded, on
// the decode's thread, to change the file as another program could after
// ffmpeg ended.
void SetBeforeDecode(std::function<void(const wxString&)> hook);

#endif
