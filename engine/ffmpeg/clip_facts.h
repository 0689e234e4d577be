#ifndef REELPRESS_ENGINE_CLIP_FACTS_H
#define REELPRESS_ENGINE_CLIP_FACTS_H

#include <wx/string.h>

#include <vector>

// What a run needs to know of a clip before it converts it, read by
// FFmpeg's own libraries in this process: the container's header and the
// stream parameters, without a second ffmpeg and without any text that
// holds the clip's name.
struct ClipFacts
{
    bool readable = false;
    // Why the clip cannot be read, in FFmpeg's words, when it cannot, and
    // the system's error number where that was the cause (else 0).
    wxString reason;
    int error = 0;
    bool hasVideo = false;
    bool hasSound = false;
    // How many sound tracks it holds.
    int soundTracks = 0;
    int width = 0;
    int height = 0;
    // Frames per second as ffmpeg goes by when it encodes; 0 when unknown.
    double frameRate = 0;
    // Seconds; 0 when the container does not say.
    double duration = 0;
    // The duration is the libraries' guess from the bit rate, as for a bare
    // H.264 stream, which holds no length of its own.
    bool durationGuessed = false;
    // The picture's own length and each sound track's, in seconds, as the
    // streams tell it (or the libraries work it out from their time
    // stamps); 0 when unknown. A clip's picture may end before its sound.
    double videoDuration = 0;
    std::vector<double> soundDurations;
    // The libraries' name of the container it reads as: "avi", "mpeg", ...
    wxString formatName;
    // The first sound track's sample rate (Hz) and channels; 0 when unknown.
    int soundRate = 0;
    int soundChannels = 0;
    // The video's frames each hold two fields, as its stream says (field
    // order top or bottom first), or as the decoder found its first frames.
    bool interlaced = false;
};

ClipFacts ReadClipFacts(const wxString& path);

#endif
