#ifndef REELPRESS_ENGINE_CLIP_FINGERPRINT_H
#define REELPRESS_ENGINE_CLIP_FINGERPRINT_H

#include "engine/disk/file_safety.h"

#include <wx/filefn.h>
#include <wx/string.h>

#include <stdint.h>

// What tells one clip from another of the same name and size: cameras
// name their clips MVI_0001.AVI on every card, and a DV clip of 2 s is
// 7,597,446 bytes whatever it shows. Blocks read across the whole file,
// with its length as FFmpeg's libraries read it, tell them apart at the
// cost of a few reads, not of the whole clip.
struct ClipFingerprint
{
    // -1: not taken (a mark written by an earlier version, or a clip that
    // could not be read).
    wxFileOffset bytes = -1;
    // The duration, in microseconds, as the clip's container tells it.
    long long microseconds = 0;
    uint64_t hash = 0;

    bool Known() const { return bytes >= 0; }
    bool operator==(const ClipFingerprint& other) const
    {
        return bytes == other.bytes && microseconds == other.microseconds &&
               hash == other.hash;
    }
    bool operator!=(const ClipFingerprint& other) const { return !(*this == other); }
};

// How many blocks are read across a clip, besides its first and its last,
// and of what size; a clip no larger than all of them is read whole.
const int FINGERPRINT_BLOCKS = 16;
const size_t FINGERPRINT_BLOCK_BYTES = 64 * 1024;

// The fingerprint of the open file fd, duration seconds long; not known
// when it cannot be read, or when expected is known and fd is not that
// file as it was then (another file at its name, or written to since).
ClipFingerprint FingerprintOf(int fd, double duration, const FileIdentity& expected);

// The same for the file at path (a link followed).
ClipFingerprint FingerprintOf(const wxString& path, double duration,
                              const FileIdentity& expected = FileIdentity());

#endif
