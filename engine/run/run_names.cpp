// The outputs' names at each file's turn, where a file waits while an
// earlier one may still change them, and is asked about where its name is
// taken after all; the plan (run_plan.cpp) saw them before the first
// conversion.
#include "engine/run/conversion_run.h"

#include "engine/disk/output_files.h"
#include "engine/disk/output_mark.h"
#include "engine/plan/output_plan.h"
#include "engine/run/run_item.h"

#include <wx/log.h>

// One file after the other would find every earlier file done, its output
// written or not and its input deleted or not. A name that an earlier file
// still running may yet create or delete is not settled: the file waits.
bool ConversionRun::PlanName(Item& item, bool* needsAsking, bool* settled)
{
    auto unsettled = [&](const wxFileName& candidate) {
        const wxString path = candidate.GetFullPath();
        for ( size_t j = m_nextEmit; j < m_items.size() && m_items[j].get() != &item; ++j )
        {
            const Item& earlier = *m_items[j];
            if ( earlier.stage == Item::FINISHED )
                continue;
            if ( earlier.named && m_nameKeys.Same(earlier.namedPath, path) )
                return true;
            if ( m_settings.deleteInputs && m_nameKeys.Same(earlier.input, path) )
                return true;
        }
        return false;
    };

    wxFileName output = OutputName(item);
    *needsAsking = false;
    *settled = false;
    if ( unsettled(output) )
        return false;
    if ( NameTaken(output) )
    {
        *needsAsking = true;
        // The numbering stops at a name that is not settled yet, and the
        // file waits.
        bool waits = false;
        output = NumberedName(output, [&](const wxFileName& candidate) {
            waits = unsettled(candidate);
            return !waits && NameTaken(candidate);
        });
        if ( waits )
            return false;
    }
    *settled = true;
    item.output = output;
    return true;
}

ConversionRun::Admission ConversionRun::Admit(size_t index)
{
    Item& item = *m_items[index];
    if ( item.answer == ANSWER_LEFT_OUT )
    {
        item.text = MarkedInputLeftOutText(item.input);
        Finish(index, Outcome::LeftOut);
        return Admission::Started;
    }
    bool ask = false;
    bool settled = false;
    PlanName(item, &ask, &settled);
    if ( !settled )
        return Admission::Wait;

    if ( ask )
    {
        const wxFileName taken = OutputName(item);
        // Looked at again as it is now: the output may have gone meanwhile.
        OutputMark mark;
        if ( (item.answer < 0 || item.answer == ANSWER_ALREADY) &&
             IsOutputOf(taken.GetFullPath(), item.input,
                        MarkOf(item.input, 0, m_settings.format, m_settings.sizeChoice,
                               m_settings.quality),
                        &mark, &item.facts) )
        {
            item.factsRead = true;
            LeaveConverted(index, taken, mark);
            return Admission::Started;
        }
        if ( item.answer == ANSWER_ALREADY || item.answer < 0 )
            item.answer = m_standing.For(index);
        if ( item.answer < 0 )
        {
            // Not known at the start: the window asks now, and this file
            // and those after it wait for the answer.
            m_asking = true;
            m_host.RunQuestion(index, taken.GetFullPath(), item.output.GetFullPath(),
                               index + 1 < m_items.size());
            return Admission::Wait;
        }
        if ( item.answer == 0 )
        {
            Finish(index, Outcome::Declined);
            return Admission::Started;
        }
    }
    StartNamed(index);
    return Admission::Started;
}

void ConversionRun::Answer(bool yes, bool forTheRest)
{
    // Stopped while the question was open: the file is counted as not
    // started already.
    if ( !m_asking || m_stopping || m_ended )
        return;
    m_asking = false;
    const size_t index = m_nextAdmit;
    if ( forTheRest )
        m_standing.Give(index, yes);
    if ( yes )
        StartNamed(index);
    else
        Finish(index, Outcome::Declined);
    ++m_nextAdmit;
    Pump();
}

void ConversionRun::StartNamed(size_t index)
{
    Item& item = *m_items[index];
    item.named = true;
    item.namedPath = item.output.GetFullPath();

    item.text = ConversionAnnouncement(item.input, item.output.GetFullName(),
                                       m_settings.quality);
    wxString reason;
    if ( IsSpecialFile(item.input) )
        reason = REASON_NOT_A_PLAIN_FILE;
    else if ( !NameFits(item.output) )
        reason = REASON_NAME_TOO_LONG;
    if ( reason.empty() )
    {
        // Photo libraries and file browsers sort a clip by its file date:
        // the output keeps the input's, read before ffmpeg has opened the
        // input. The input is deleted later only if it is still this file.
        {
            wxLogNull quiet;
            item.haveTimes = wxFileName(item.input, wxPATH_NATIVE)
                                 .GetTimes(&item.accessed, &item.modified, nullptr);
        }
        item.identity = m_settings.deleteInputs && item.held.Open(item.input)
                            ? item.held.Opened()
                            : IdentityOf(item.input);
        item.bytesAtStart = item.identity.known ? item.identity.size : item.inputBytes;
    }
    if ( !reason.empty() )
    {
        Fail(index, reason);
        return;
    }
    StartConversion(index);
}
