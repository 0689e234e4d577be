#include "conversion/run_engine.h"

#include "app/child_process.h"
#include "app/temp_folder.h"
#include "conversion/command_lines.h"
#include "conversion/failure_reason.h"
#include "conversion/frame_rate.h"
#include "conversion/output_files.h"
#include "conversion/run_texts.h"

#include <wx/file.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>

#include <set>

namespace
{

enum Outcome
{
    OUT_NONE,
    OUT_CONVERTED,
    OUT_FAILED,
    OUT_DECLINED,
    OUT_INTERRUPTED,
    OUT_NOT_STARTED
};

// Something is there, but not a plain file: a named pipe, a device, a
// socket or a folder, perhaps behind a link. ffmpeg would wait for ever on
// a named pipe that nobody writes to.
bool IsSpecialFile(const wxString& path)
{
    return wxFileName::Exists(path, wxFILE_EXISTS_ANY) && !wxFileName::FileExists(path);
}

// Length of a file that can be opened for reading, or -1.
wxFileOffset ReadableLength(const wxString& path)
{
    wxLogNull quiet;
    wxFile file;
    if ( !wxFileName::FileExists(path) || !file.Open(path, wxFile::read) )
        return -1;
    return file.Length();
}

} // namespace

struct ConversionRun::Item
{
    wxString input;
    wxFileOffset inputBytes = 0;
    enum Stage { WAITING, PROBING, SIZE_WAIT, CONVERTING, FINISHED } stage = WAITING;
    wxFileName output;
    bool named = false;
    wxString text;
    bool probeDone = false;
    bool probed = false;
    int probeWidth = 0;
    int probeHeight = 0;
    double frameRate = 0;
    bool haveTimes = false;
    wxDateTime accessed;
    wxDateTime modified;
    bool terminated = false;
    int outcome = OUT_NONE;
    std::unique_ptr<ChildProcess> child;
    std::unique_ptr<TempFolder> probeFolder;
    std::unique_ptr<TemporaryOutput> temp;
};

ConversionRun::ConversionRun(RunHost& host, const RunSettings& settings,
                             const std::vector<wxString>& inputs)
    : m_host(host), m_settings(settings)
{
    if ( m_settings.jobs < 1 )
        m_settings.jobs = 1;
    for ( const wxString& input : inputs )
    {
        std::unique_ptr<Item> item(new Item);
        item->input = input;
        const wxFileOffset bytes = ReadableLength(input);
        item->inputBytes = bytes > 0 ? bytes : 0;
        m_bytesTotal += static_cast<wxULongLong_t>(item->inputBytes);
        m_items.push_back(std::move(item));
    }
}

ConversionRun::~ConversionRun() = default;

void ConversionRun::Start()
{
    // What a killed run left behind in these folders goes first.
    std::set<wxString> folders;
    for ( const auto& item : m_items )
        folders.insert(wxFileName(item->input).GetPath(wxPATH_GET_VOLUME));
    for ( const wxString& folder : folders )
        for ( const wxString& removed : RemoveStaleTemporaryOutputs(folder) )
            m_host.RunLog(wxString::Format(LEFTOVER_REMOVED, removed));
    Pump();
}

void ConversionRun::Stop()
{
    if ( m_stopping || m_ended )
        return;
    m_stopping = true;
    for ( size_t i = m_nextAdmit; i < m_items.size(); ++i )
        if ( m_items[i]->stage == Item::WAITING )
            Finish(i, OUT_NOT_STARTED);
    for ( size_t i = 0; i < m_nextAdmit && i < m_items.size(); ++i )
    {
        Item& item = *m_items[i];
        if ( item.stage == Item::SIZE_WAIT )
        {
            item.text += CONVERSION_STOPPED;
            Finish(i, OUT_INTERRUPTED);
        }
        else if ( item.child && item.child->Running() )
        {
            item.terminated = true;
            item.child->Terminate();
        }
    }
    Pump();
}

size_t ConversionRun::Running() const
{
    size_t running = 0;
    for ( size_t i = m_nextEmit; i < m_nextAdmit && i < m_items.size(); ++i )
    {
        const Item::Stage stage = m_items[i]->stage;
        if ( stage == Item::PROBING || stage == Item::SIZE_WAIT || stage == Item::CONVERTING )
            ++running;
    }
    return running;
}

void ConversionRun::Pump()
{
    // Files that waited for the frame size an earlier probe leaves.
    for ( size_t i = m_nextEmit; !m_stopping && i < m_nextAdmit && i < m_items.size(); ++i )
        if ( m_items[i]->stage == Item::SIZE_WAIT && SizeAfterKnown(i - 1) )
            StartConversion(i);
    EmitFinished();
    // A question is open further up: that admission goes on once it is
    // answered. Meanwhile only what needs no question moves.
    if ( m_pumping )
        return;
    m_pumping = true;
    while ( !m_stopping && m_nextAdmit < m_items.size() &&
            Running() < static_cast<size_t>(m_settings.jobs) )
    {
        if ( Admit(m_nextAdmit) == Admission::Wait )
            break;
        ++m_nextAdmit;
        EmitFinished();
    }
    m_pumping = false;
    EmitFinished();
    CheckEnd();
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

    wxFileName output(item.input, wxPATH_NATIVE);
    output.SetExt(m_settings.format);
    const wxString base = output.GetName();
    *needsAsking = false;
    *settled = false;
    if ( unsettled(output) )
        return false;
    if ( NameTaken(output) )
    {
        *needsAsking = true;
        // Always numbered from the input's own name: clip_2, never clip_1_1.
        int n = 0;
        do
        {
            output.SetName(base + wxString::Format("_%d", ++n));
            if ( unsettled(output) )
                return false;
        } while ( NameTaken(output) );
    }
    *settled = true;
    item.output = output;
    return true;
}

ConversionRun::Admission ConversionRun::Admit(size_t index)
{
    Item& item = *m_items[index];
    bool ask = false;
    bool settled = false;
    PlanName(item, &ask, &settled);
    if ( !settled )
        return Admission::Wait;

    if ( ask )
    {
        bool yes;
        if ( m_standingAnswer >= 0 )
        {
            yes = m_standingAnswer == 1;
        }
        else
        {
            wxFileName taken(item.input, wxPATH_NATIVE);
            taken.SetExt(m_settings.format);
            bool forTheRest = false;
            yes = m_host.RunAskRename(taken.GetFullPath(), index + 1 < m_items.size(),
                                      &forTheRest);
            if ( forTheRest )
                m_standingAnswer = yes ? 1 : 0;
        }
        // Stopped while the question was open: the file is counted as not
        // started already.
        if ( m_stopping )
            return Admission::Started;
        if ( !yes )
        {
            Finish(index, OUT_DECLINED);
            return Admission::Started;
        }
    }
    item.named = true;

    item.text = ConversionAnnouncement(item.input, item.output.GetFullName(),
                                       m_settings.quality);
    if ( IsSpecialFile(item.input) )
    {
        item.text += CONVERSION_ERROR;
        item.text += ReasonLine(REASON_NOT_A_PLAIN_FILE);
        Finish(index, OUT_FAILED);
        return Admission::Started;
    }

    // Photo libraries and file browsers sort a clip by its file date: the
    // output keeps the input's, read before ffmpeg has opened the input.
    {
        wxLogNull quiet;
        item.haveTimes = wxFileName(item.input, wxPATH_NATIVE)
                             .GetTimes(&item.accessed, &item.modified, nullptr);
    }
    StartProbe(index);
    return Admission::Started;
}

void ConversionRun::StartProbe(size_t index)
{
    Item& item = *m_items[index];
    item.stage = Item::PROBING;
    // The probe writes its image into a folder of its own, so that it can
    // neither stumble over nor destroy a "dummy.jpg" of the user's.
    item.probeFolder.reset(new TempFolder("reelpress-"));
    if ( item.probeFolder->IsOk() )
    {
        item.child.reset(new ChildProcess);
        const wxArrayString args = ProbeArguments(item.input, item.probeFolder->File("dummy.jpg"));
        if ( item.child->Start(m_settings.ffmpeg, args, [this, index] { ProbeEnded(index); }) )
            return;
        item.child.reset();
    }
    item.probeFolder.reset();
    item.probeDone = true;
    TryConvert(index);
}

void ConversionRun::ProbeEnded(size_t index)
{
    Item& item = *m_items[index];
    if ( item.child->Status() == 0 )
    {
        const wxString image = item.probeFolder->File("dummy.jpg");
        wxImage frame;
        {
            wxLogNull quiet;
            if ( wxFileName::FileExists(image) )
                frame.LoadFile(image, wxBITMAP_TYPE_ANY, -1);
        }
        item.probed = true;
        item.probeWidth = frame.IsOk() ? frame.GetWidth() : 0;
        item.probeHeight = frame.IsOk() ? frame.GetHeight() : 0;
    }
    // The probe lists the input's streams on its standard error.
    item.frameRate = ProbedFrameRate(item.child->ErrorTail());
    item.child.reset();
    item.probeFolder.reset();
    item.probeDone = true;

    if ( item.terminated || m_stopping )
    {
        item.text += CONVERSION_STOPPED;
        Finish(index, OUT_INTERRUPTED);
    }
    else
    {
        TryConvert(index);
    }
    Pump();
}

// The frame size after file index is that of its probe, or the one before
// it when its probe failed or never ran: it is known once the files back to
// the last successful probe have probed.
bool ConversionRun::SizeAfterKnown(size_t index) const
{
    for ( size_t i = index + 1; i-- > 0; )
    {
        const Item& item = *m_items[i];
        if ( item.probed )
            return true;
        if ( !item.probeDone && item.stage != Item::FINISHED )
            return false;
    }
    return true;
}

void ConversionRun::SizeAfter(size_t index, int* width, int* height) const
{
    *width = m_settings.frameWidth;
    *height = m_settings.frameHeight;
    for ( size_t i = index + 1; i-- > 0; )
    {
        if ( m_items[i]->probed )
        {
            *width = m_items[i]->probeWidth;
            *height = m_items[i]->probeHeight;
            return;
        }
    }
}

int ConversionRun::FrameWidth() const
{
    int width, height;
    SizeAfter(m_items.size() - 1, &width, &height);
    return m_items.empty() ? m_settings.frameWidth : width;
}

int ConversionRun::FrameHeight() const
{
    int width, height;
    SizeAfter(m_items.size() - 1, &width, &height);
    return m_items.empty() ? m_settings.frameHeight : height;
}

void ConversionRun::TryConvert(size_t index)
{
    Item& item = *m_items[index];
    if ( m_stopping )
    {
        item.text += CONVERSION_STOPPED;
        Finish(index, OUT_INTERRUPTED);
        return;
    }
    // Without a frame size of its own, the file takes the one an earlier
    // file leaves; that may not be known yet.
    if ( m_settings.sizeChoice != 0 && !item.probed && index > 0 && !SizeAfterKnown(index - 1) )
    {
        item.stage = Item::SIZE_WAIT;
        return;
    }
    StartConversion(index);
}

void ConversionRun::StartConversion(size_t index)
{
    Item& item = *m_items[index];
    int width, height;
    if ( item.probed )
    {
        width = item.probeWidth;
        height = item.probeHeight;
    }
    else if ( index > 0 )
    {
        SizeAfter(index - 1, &width, &height);
    }
    else
    {
        width = m_settings.frameWidth;
        height = m_settings.frameHeight;
    }

    item.temp.reset(new TemporaryOutput(item.output.GetPath(wxPATH_GET_VOLUME), m_settings.format));
    if ( !item.temp->IsOk() )
    {
        item.temp.reset();
        item.text += CONVERSION_ERROR;
        item.text += ReasonLine(REASON_OUTPUT_NOT_WRITABLE);
        Finish(index, OUT_FAILED);
        return;
    }

    const wxArrayString args = ConversionArguments(
        item.input, SizeOption(m_settings.sizeChoice, width, height), m_settings.quality,
        m_settings.format, item.frameRate, item.temp->Path());
    item.child.reset(new ChildProcess);
    item.stage = Item::CONVERTING;
    if ( !item.child->Start(m_settings.ffmpeg, args, [this, index] { ConversionEnded(index); }) )
    {
        item.child.reset();
        item.temp.reset();
        item.text += CONVERSION_ERROR;
        item.text += ReasonLine(REASON_NOT_STARTED);
        Finish(index, OUT_FAILED);
    }
}

void ConversionRun::ConversionEnded(size_t index)
{
    Item& item = *m_items[index];
    const int status = item.child->Status();
    const std::string errors = item.child->ErrorTail();
    item.child.reset();

    if ( item.terminated )
    {
        item.temp.reset();
        item.text += CONVERSION_STOPPED;
        Finish(index, OUT_INTERRUPTED);
        Pump();
        return;
    }

    // ffmpeg's word alone is not enough: only an output that is there and
    // holds something counts, since the input may be deleted next.
    const wxFileOffset outputBytes = status == 0 ? ReadableLength(item.temp->Path()) : -1;
    if ( outputBytes <= 0 )
    {
        item.temp.reset();
        item.text += CONVERSION_ERROR;
        item.text += ReasonLine(status == 0 ? wxString(REASON_EMPTY_OUTPUT)
                                            : FfmpegFailureReason(errors, status));
        Finish(index, OUT_FAILED);
        Pump();
        return;
    }
    if ( !item.temp->MoveTo(item.output.GetFullPath()) )
    {
        item.temp.reset();
        item.text += CONVERSION_ERROR;
        item.text += ReasonLine(REASON_OUTPUT_NAME_TAKEN);
        Finish(index, OUT_FAILED);
        Pump();
        return;
    }
    item.temp.reset();

    if ( item.haveTimes )
    {
        // Should the date not take, the conversion still stands.
        wxLogNull quiet;
        item.output.SetTimes(&item.accessed, &item.modified, nullptr);
    }
    const wxFileOffset inputBytes = ReadableLength(item.input);
    item.text += SizeReport(inputBytes < 0 ? 0 : inputBytes, outputBytes);
    m_host.RunConverted(item.input);

    if ( m_settings.deleteInputs )
    {
        // The failure is reported in the log; no message box of the toolkit's.
        wxLogNull quiet;
        if ( wxRemoveFile(item.input) )
        {
            item.text += wxString::Format("File %s deleted\n", item.input);
            m_host.RunDeleted(index);
        }
        else
        {
            item.text += wxString::Format("\n*********** Could not delete file %s\n", item.input);
        }
    }
    Finish(index, OUT_CONVERTED);
    Pump();
}

void ConversionRun::Finish(size_t index, int outcome)
{
    Item& item = *m_items[index];
    item.stage = Item::FINISHED;
    item.outcome = outcome;
    switch ( outcome )
    {
        case OUT_CONVERTED: ++m_converted; break;
        case OUT_FAILED:
        case OUT_DECLINED: ++m_failed; break;
        case OUT_INTERRUPTED: ++m_interrupted; break;
        case OUT_NOT_STARTED: ++m_notStarted; break;
    }
    ++m_filesDone;
    m_bytesDone += static_cast<wxULongLong_t>(item.inputBytes);
    m_host.RunProgress();
}

void ConversionRun::EmitFinished()
{
    while ( m_nextEmit < m_items.size() && m_items[m_nextEmit]->stage == Item::FINISHED )
    {
        Item& item = *m_items[m_nextEmit++];
        if ( !item.text.empty() )
            m_host.RunLog(item.text);
        item.text.clear();
    }
}

void ConversionRun::CheckEnd()
{
    if ( m_ended || m_pumping || m_nextEmit < m_items.size() )
        return;
    m_ended = true;
    if ( m_stopping )
        m_host.RunLog(wxString::Format(
            "Run stopped: %d files converted, %d failed, %d stopped midway, %d not started\n",
            m_converted, m_failed, m_interrupted, m_notStarted));
    else if ( m_settings.countLine )
        m_host.RunLog(wxString::Format("%d files processed. %d errors\n", m_converted, m_failed));

    m_host.RunEnded();
}
