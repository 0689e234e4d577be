// The outputs' names: looked at for every file before the first
// conversion, where the questions are asked, and again at each file's
// turn, where a file waits while an earlier one may still change them.
#include "engine/conversion_run.h"

#include "engine/output_files.h"
#include "engine/output_mark.h"
#include "engine/output_plan.h"
#include "engine/run_item.h"

#include <wx/log.h>
#include <wx/stopwatch.h>

#include <iterator>
#include <map>

// Every file's names as one conversion after the other would find them,
// each earlier file having gone as planned: converted, and its input
// deleted where that is asked for. A name that is there on disk is asked
// about, now, in list order. A name that only an earlier file of this run
// makes is not asked about: the file is numbered past it, as a Yes would
// have it, unless a standing answer says otherwise. The answers are kept
// for each file's turn, where its names are looked at again as they are.
void ConversionRun::AskUpFront()
{
    std::map<wxString, bool>& planned = m_planned;
    auto takenThen = [&](const wxFileName& name) {
        const auto known = planned.find(name.GetFullPath());
        return known != planned.end() ? known->second : NameTaken(name);
    };

    // A Stop() while a question is open ends the run once this is over.
    m_pumping = true;
    const wxStopWatch turn;
    for ( ; m_askedUpTo < m_items.size() && !m_stopping; ++m_askedUpTo )
    {
        // Many files: the event loop has its turn now and then.
        if ( turn.Time() >= TURN_MS )
        {
            m_pumping = false;
            PumpLater();
            return;
        }
        const size_t i = m_askedUpTo;
        Item& item = *m_items[i];
        // Read here, in turns, rather than all at once when the run is made.
        const wxFileOffset bytes = ReadableLength(item.input);
        item.inputBytes = bytes > 0 ? bytes : 0;
        m_work.AddFile(static_cast<double>(item.inputBytes));
        OutputMark mark;
        if ( m_settings.leaveOutMarked && ReadMarkTag(item.input, &mark) )
        {
            item.answer = ANSWER_LEFT_OUT;
            continue;
        }
        wxFileName output = OutputName(item);
        const auto known = planned.find(output.GetFullPath());
        // Done before with these very settings: nothing to ask.
        if ( known == planned.end() && NameTaken(output) &&
             IsOutputOf(output.GetFullPath(), item.input,
                        MarkOf(item.input, 0, m_settings.format, m_settings.sizeChoice,
                               m_settings.quality)) )
        {
            item.answer = ANSWER_ALREADY;
            if ( m_settings.deleteInputs )
                planned[item.input] = false;
            continue;
        }
        if ( takenThen(output) )
        {
            const wxFileName numbered = NumberedName(output, takenThen);
            if ( known != planned.end() )
            {
                const int standing = StandingAnswer(i);
                item.answer = standing >= 0 ? standing : 1;
            }
            else
            {
                const bool yes = AskRename(i, output, numbered);
                if ( m_stopping )
                    break;
                item.answer = yes ? 1 : 0;
            }
            if ( item.answer == 0 )
                continue;
            output = numbered;
        }
        // What fails before ffmpeg starts makes nothing and deletes nothing.
        if ( IsSpecialFile(item.input) || !NameFits(output) )
            continue;
        planned[output.GetFullPath()] = true;
        if ( m_settings.deleteInputs )
            planned[item.input] = false;
    }
    m_pumping = false;
    m_askedAll = true;
    m_planned.clear();
    Pump();
}

// The answer "for the rest of this run" that holds for file index: the one
// given last for a file before it; -1 none.
int ConversionRun::StandingAnswer(size_t index) const
{
    const auto after = m_standing.lower_bound(index);
    return after == m_standing.begin() ? -1 : std::prev(after)->second;
}

bool ConversionRun::AskRename(size_t index, const wxFileName& taken, const wxFileName& numbered)
{
    const int standing = StandingAnswer(index);
    if ( standing >= 0 )
        return standing == 1;
    bool forTheRest = false;
    const bool yes = m_host.RunAskRename(taken.GetFullPath(), numbered.GetFullPath(),
                                         index + 1 < m_items.size(), &forTheRest);
    if ( forTheRest )
        m_standing[index] = yes ? 1 : 0;
    return yes;
}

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
            if ( earlier.named && earlier.output.GetFullPath() == path )
                return true;
            if ( m_settings.deleteInputs && earlier.input == path )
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
        if ( (item.answer < 0 || item.answer == ANSWER_ALREADY) &&
             IsOutputOf(taken.GetFullPath(), item.input,
                        MarkOf(item.input, 0, m_settings.format, m_settings.sizeChoice,
                               m_settings.quality)) )
        {
            LeaveConverted(index, taken);
            return Admission::Started;
        }
        if ( item.answer == ANSWER_ALREADY )
            item.answer = -1;
        bool yes;
        if ( item.answer >= 0 )
        {
            yes = item.answer == 1;
        }
        else
        {
            // Not known at the start: asked now, and the run waits for it.
            yes = AskRename(index, taken, item.output);
        }
        // Stopped while the question was open: the file is counted as not
        // started already.
        if ( m_stopping )
            return Admission::Started;
        if ( !yes )
        {
            Finish(index, Outcome::Declined);
            return Admission::Started;
        }
    }
    item.named = true;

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
        item.identity = IdentityOf(item.input);
        item.bytesAtStart = item.identity.known ? item.identity.size : item.inputBytes;
    }
    if ( !reason.empty() )
    {
        Fail(index, reason);
        return Admission::Started;
    }
    StartConversion(index);
    return Admission::Started;
}
