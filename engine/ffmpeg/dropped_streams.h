#ifndef REELPRESS_ENGINE_DROPPED_STREAMS_H
#define REELPRESS_ENGINE_DROPPED_STREAMS_H

#include "engine/ffmpeg/clip_facts.h"

#include <wx/string.h>

// Why a clip converted to format must be kept for what the format leaves
// out of it altogether: its sound in a format of pictures alone (H264,
// GIF, MJPEG, YUV), its picture in one of sound alone (MP3, WAV). Empty
// when the output holds every kind of stream the clip has, or when the
// user was asked and said those streams may go (streamsMayGo).
wxString DroppedStreamReason(const wxString& format, const ClipFacts& clip, bool streamsMayGo);

#endif
