#ifndef REELPRESS_ENGINE_OUTPUT_FORMATS_H
#define REELPRESS_ENGINE_OUTPUT_FORMATS_H

#include <wx/string.h>

#include <cstddef>

// What the Quality setting is given to, per format: the encoder's fixed
// quantiser (-qscale), H.264's constant-rate factor (-crf), or the MP3
// encoder's VBR quality (-q:a). Raw pictures, GIF and WAV are given
// -qscale as well, and ignore it.
enum class QualitySetting { Quantiser, RateFactor, SoundVbr, Ignored };

// How the sound's bit rate follows the Quality setting: not at all (PCM,
// or no sound), by a bit rate (-b:a) from the table in sound_options.cpp,
// or by the MP3 encoder's VBR quality, which the quality setting sets.
enum class SoundBitRate { None, BitRate, Vbr };

// One output format, as ffmpeg writes a file of that extension when it is
// told nothing else: its encoders (ffmpeg's names; nullptr for none) and
// the sample rates its sound may have.
struct OutputFormat
{
    const char* name;          // the outputs' extension, as the tool bar shows it
    const char* videoEncoder;
    const char* soundEncoder;
    // The rates the sound encoder (or the container, for FLV) takes, in
    // Hz, from the lowest, ended by 0; nullptr: any rate (PCM).
    const int* soundRates;
    // The most channels the sound encoder takes; 0 for any.
    int soundChannels;
    QualitySetting quality;
    SoundBitRate soundBitRate;
    // Only sound comes out: deleting the clips loses their pictures.
    bool soundOnly;
    // A QuickTime file (MP4, MOV): its index can be put in front.
    bool quickTime;
    // The container holds as many sound tracks as the clip has, not one.
    bool everySoundTrack;

    bool IsH264() const { return EncodesVideoWith("libx264"); }
    // MPEG-1 knows a few frame rates only.
    bool IsMpeg1() const { return EncodesVideoWith("mpeg1video"); }
    bool HasSound() const { return soundEncoder != nullptr; }
    // Only pictures come out: deleting the clips loses their sound.
    bool PictureOnly() const { return videoEncoder != nullptr && !HasSound(); }
    bool EncodesVideoWith(const char* encoder) const;
    bool EncodesSoundWith(const char* encoder) const;
};

// The formats the tool bar offers, in its order.
const size_t OUTPUT_FORMAT_COUNT = 11;
extern const OutputFormat OUTPUT_FORMATS[OUTPUT_FORMAT_COUNT];

// The format of that name, spelled as the table spells it; nullptr for a
// name that is none.
const OutputFormat* FindOutputFormat(const wxString& name);

#endif
