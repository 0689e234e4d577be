// What a conversion's output shows of its clip, worked out before the
// output is listed, so that its mark tells every later run why the clip
// was kept.
#include "engine/run/conversion_run.h"

#include "engine/ffmpeg/clip_damage.h"
#include "engine/disk/keep_rules.h"
#include "engine/disk/output_mark.h"
#include "engine/run/run_item.h"
#include "engine/run/run_read_back.h"

unsigned ConversionRun::JudgeConversion(size_t index, const std::string& errors,
                                        const wxString& output, wxFileOffset outputBytes)
{
    Item& item = *m_items[index];
    // What ffmpeg reported last is how much of the clip it wrote; where it
    // reported nothing, the output says it itself.
    if ( item.written < 0 )
    {
        const ClipFacts written = ReadClipFacts(output);
        if ( written.readable && written.duration > 0 && !written.durationGuessed )
            item.written = written.duration;
    }
    FileRecord& record = m_records[index];
    record.damage = ClipDamage(item.facts.duration, item.written, errors);
    ConvertedClip converted;
    converted.format = m_settings.format;
    converted.clip = item.facts;
    converted.bytesIn = item.bytesAtStart < 0 ? 0 : item.bytesAtStart;
    converted.bytesOut = outputBytes;
    converted.streamsMayGo = m_settings.streamsMayGo;
    return KeptReasonsOf(converted, !record.damage.empty());
}

OutputMark ConversionRun::MarkFor(const Item& item) const
{
    OutputMark mark = MarkOf(item.input, item.identity.size, m_settings.format,
                             m_settings.sizeChoice, m_settings.quality);
    mark.fingerprint = item.fingerprint;
    return mark;
}

ConvertedClip ConversionRun::ConvertedOf(const Item& item) const
{
    ConvertedClip converted;
    converted.input = item.input;
    converted.output = item.output.GetFullPath();
    converted.format = m_settings.format;
    converted.clip = item.facts;
    converted.streamsMayGo = m_settings.streamsMayGo;
    return converted;
}

// Whichever run made the output, the clip goes by the same rules. An
// output to be decoded whole is decoded on a thread of its own: its file
// finishes when the decode is back, the run going on meanwhile.
bool ConversionRun::KeepOrRemove(size_t index, const ConvertedClip& converted, Outcome outcome)
{
    unsigned decided = 0;
    bool decodeNext = false;
    const wxString kept = KeepingLine(converted, &decided, &decodeNext);
    if ( decodeNext )
    {
        Item& item = *m_items[index];
        item.readBack.reset(new ConvertedClip(converted));
        item.readBackOutcome = outcome;
        m_readBacks->Add(index, converted.output);
        return false;
    }
    if ( kept.empty() )
    {
        RemoveInput(index);
        return true;
    }
    m_items[index]->text += kept;
    if ( decided == KEPT_LARGER )
        m_records[index].larger = true;
    return true;
}

// A run stopped meanwhile deletes no further clip, however the decode
// went.
void ConversionRun::ReadBackDone(size_t index, const DecodedOutput& decoded, bool gaveUp)
{
    Item& item = *m_items[index];
    const std::unique_ptr<ConvertedClip> converted = std::move(item.readBack);
    const wxString kept = gaveUp || m_stopping ? KeptText(item.input, READ_BACK_STOPPED)
                                               : DecodedKeepingLine(*converted, decoded);
    if ( kept.empty() )
        RemoveInput(index);
    else
        item.text += kept;
    Finish(index, item.readBackOutcome);
    Pump();
}
