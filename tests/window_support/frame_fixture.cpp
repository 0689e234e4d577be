/*
 * Drives the main window from tests. SetUp prepares scratch folders, a PATH without ffmpeg and
 * cleared settings; the derived fixtures run it first, because the fake ffmpeg is copied into a
 * folder it makes. Tests then send the frame the events a user's choices would cause, turn the
 * event loop until the run is over, and read the log, the status bar and the recorded calls. PATH,
 * the fake's variables and the settings are shared by the whole process, so TearDown restores or
 * clears them.
 */
#include "window_support/frame_fixture.h"

#include "engine_support/fake_ffmpeg.h"

#include "engine/disk/disk_space.h"
#include "engine/process/ffmpeg_lookup.h"
#include "engine/settings/kept_settings.h"
#include "window/ids.h"

#include <wx/app.h>
#include <wx/choice.h>
#include <wx/confbase.h>
#include <wx/slider.h>
#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/regex.h>
#include <wx/filename.h>
#include <wx/statusbr.h>
#include <wx/stopwatch.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>

void FrameTest::SetUp()
{
    ASSERT_FALSE(m_tmp.Path().empty());
    m_bin = m_tmp.File("bin");
    m_calls = m_tmp.File("calls");
    m_folder = m_tmp.File("clips");
    wxFileName::Mkdir(m_folder);
    wxFileName::Mkdir(m_bin);
    wxFileName::Mkdir(m_calls);
    // Saved before UseNoFfmpeg replaces it; TearDown puts this value back.
    wxGetEnv("PATH", &m_savedPath);
    UseNoFfmpeg();
    // Every test's frame starts with the settings of a first start, whatever
    // an earlier test chose.
    wxConfigBase::Get()->DeleteGroup(KEPT_SETTINGS_GROUP);
}

void FrameTest::TearDown()
{
    // The frame goes first, so that anything it may store while closing is deleted with the group.
    DestroyFrame();
    wxConfigBase::Get()->DeleteGroup(KEPT_SETTINGS_GROUP);
    for ( const wxString& name : m_fakeVars )
        wxUnsetEnv(name);
    wxSetEnv("PATH", m_savedPath);
}

namespace
{

void RemoveIfThere(const wxString& path)
{
    if ( wxFileName::Exists(path) )
        wxRemoveFile(path);
}

} // namespace

void FrameTest::UseFakeFfmpeg()
{
    const wxString fake = wxFileName(m_bin, "ffmpeg").GetFullPath();
    RemoveIfThere(fake);
    ASSERT_TRUE(wxCopyFile(REELPRESS_FAKE_FFMPEG, fake));
    // A search through PATH skips a file that is not executable.
    chmod(fake.fn_str(), 0755);
    // The fake's own tools (sh, head, ls, ...) are still found.
    wxSetEnv("PATH", m_bin + ":/usr/bin:/bin");
    SetFake("FAKE_CALLS", m_calls);
    SetFake("FAKE_SAMPLES", FakeOutputSamples());
}

void FrameTest::UseRealFfmpeg()
{
    RemoveIfThere(wxFileName(m_bin, "ffmpeg").GetFullPath());
    wxSetEnv("PATH", "/usr/bin:/bin");
}

// PATH holds nothing but the emptied bin folder, so an ffmpeg installed on the machine is not
// found through it either.
void FrameTest::UseNoFfmpeg()
{
    RemoveIfThere(wxFileName(m_bin, "ffmpeg").GetFullPath());
    wxSetEnv("PATH", m_bin);
}

void FrameTest::SetFake(const wxString& name, const wxString& value)
{
    wxSetEnv(name, value);
    // Each name is noted once, however often its value changes; TearDown unsets the noted names.
    if ( m_fakeVars.Index(name) == wxNOT_FOUND )
        m_fakeVars.Add(name);
}

void OwnSettingsFrameTest::SetUp()
{
    FrameTest::SetUp();
    UseFakeFfmpeg();
    // In place before MakeFrame, so the frame is built with the private settings; TearDown
    // releases them only after the frame is closed.
    m_settings.reset(new PrivateSettings(m_tmp.File("settings")));
    MakeFrame();
}

void OwnSettingsFrameTest::TearDown()
{
    FrameTest::TearDown();
    m_settings.reset();
}

void OwnSettingsFrameTest::Restart()
{
    DestroyFrame();
    m_settings->Restart();
    MakeFrame();
}

void CardFrameTest::SetUp()
{
    FrameTest::SetUp();
    UseFakeFfmpeg();
    MakeFrame();
    m_card = m_tmp.File("card");
}

void FirstPlaceFrameTest::SetUp()
{
    FrameTest::SetUp();
    UseFakeFfmpeg();
    // wxWidgets keeps window places in this group; without it the first window has no earlier
    // place to return to. No frame is made here, the test opens its own.
    wxConfigBase::Get()->DeleteGroup("/Persistent_Options");
}

void FirstPlaceFrameTest::TearDown()
{
    FrameTest::TearDown();
    // The window keeps its place when it is really gone, at idle time.
    wxTheApp->ProcessIdle();
    wxConfigBase::Get()->DeleteGroup("/Persistent_Options");
}

MyFrame& FrameTest::MakeFrame()
{
    DestroyFrame();
    m_frame = new MyFrame("Reelpress 1.2", wxSize(830, 300));
    m_frame->Show(true);
    return *m_frame;
}

void FrameTest::DestroyFrame()
{
    if ( !m_frame )
        return;
    // Destroy only schedules a top-level window for deletion, so the pointer is dropped at once
    // and a second call does nothing.
    m_frame->Destroy();
    m_frame = nullptr;
    wxTheApp->ProcessPendingEvents();
}

// The handler has run by the time this returns. No menu is opened, so a disabled menu item would
// not stop the command.
void FrameTest::Command(int id)
{
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(m_frame);
    m_frame->ProcessWindowEvent(event);
}

void FrameTest::Convert()
{
    Command(ID_Convert);
    WaitForRun();
}

void FrameTest::WaitForRun()
{
    EXPECT_TRUE(RunLoopUntil([this] { return !m_frame->RunGoingOn(); }))
        << "the run did not end";
}

// Checks done before the clock, so a condition met during the last turn still counts. Returns
// false on a timeout; the short sleep keeps the wait from using a full processor core.
bool FrameTest::RunLoopUntil(const std::function<bool()>& done, int timeoutMs)
{
    wxStopWatch clock;
    while ( !done() )
    {
        if ( clock.Time() > timeoutMs )
            return false;
        wxTheApp->Yield(true);
        wxMilliSleep(2);
    }
    // What the run handed to the event loop last is done too.
    wxTheApp->Yield(true);
    return true;
}

wxString FrameTest::LogText()
{
    return m_frame->Log()->GetValue();
}

namespace
{

// Where the summary after the last closing line of the log begins, or
// wxString::npos when there is no closing line.
size_t SummaryStart(const wxString& log)
{
    // wxRE_NEWLINE lets ^ and $ match at each line and keeps the dot from running past the line's
    // end.
    static const wxRegEx closing("^([0-9]+ files processed\\. [0-9]+ errors|Run stopped: .*)$",
                                 wxRE_ADVANCED | wxRE_NEWLINE);
    size_t start = wxString::npos;
    size_t from = 0;
    size_t at = 0, length = 0;
    while ( from < log.length() && closing.Matches(log.Mid(from)) &&
            closing.GetMatch(&at, &length) )
    {
        // The match position counts from "from", so that is added back, plus one for the line
        // break. In "Run stopped: x\nSum" the match is 14 long and the summary starts at 15. The
        // loop goes on, so the last closing line wins.
        start = from + at + length + 1;
        from = start;
    }
    return start;
}

} // namespace

// Keeps the closing line itself; without one the whole log is returned, and Summary is empty.
wxString FrameTest::LogBeforeSummary()
{
    const wxString log = LogText();
    const size_t start = SummaryStart(log);
    return start == wxString::npos ? log : log.Left(start);
}

wxString FrameTest::Summary()
{
    const wxString log = LogText();
    const size_t start = SummaryStart(log);
    return start == wxString::npos ? wxString() : log.Mid(start);
}

wxString FrameTest::StatusText(int field)
{
    return m_frame->GetStatusBar()->GetStatusText(field);
}

CallList FrameTest::FakeCalls()
{
    return ReadFakeCalls(m_calls);
}

wxString FrameTest::Put(const wxString& name, size_t size)
{
    const wxString path = InFolder(name);
    std::string bytes = TinyClip();
    // Pads the tiny clip with filler up to size. A size below the clip's own leaves it whole: a
    // 500-byte clip becomes 800 bytes for 800, but stays 500 for 100.
    if ( bytes.size() < size )
        bytes.append(size - bytes.size(), 'x');
    std::ofstream out(path.fn_str(), std::ios::binary);
    out << bytes;
    return path;
}

wxString FrameTest::InFolder(const wxString& name) const
{
    return wxFileName(m_folder, name).GetFullPath();
}

namespace
{

// Picks an entry of a choice as a user does: the frame hears of it.
void Choose(wxChoice* choice, int entry)
{
    // SetSelection sends no event by itself, so the one a user's click would cause is built by
    // hand.
    choice->SetSelection(entry);
    wxCommandEvent chosen(wxEVT_CHOICE, choice->GetId());
    chosen.SetInt(entry);
    chosen.SetString(choice->GetString(entry));
    chosen.SetEventObject(choice);
    choice->GetEventHandler()->ProcessEvent(chosen);
}

} // namespace

void FrameTest::SelectFormat(const wxString& name)
{
    wxChoice* choice = FindControl<wxChoice>(*m_frame, ID_OutputFormat);
    // The search minds upper and lower case; an unknown name ends here instead of selecting entry
    // -1.
    ASSERT_NE(choice->FindString(name, true), wxNOT_FOUND) << name;
    Choose(choice, choice->FindString(name, true));
}

void FrameTest::SelectSize(int choice)
{
    Choose(FindControl<wxChoice>(*m_frame, ID_FrameSize), choice);
}

void FrameTest::SelectDelete(bool remove)
{
    Choose(FindControl<wxChoice>(*m_frame, ID_DeleteInput), remove ? 1 : 0);
}

void FrameTest::SetQuality(int quality)
{
    wxSlider* slider = FindControl<wxSlider>(*m_frame, ID_Quality);
    // As with a choice, setting the value sends no event, so the frame is told separately.
    slider->SetValue(quality);
    wxCommandEvent moved(wxEVT_SLIDER, ID_Quality);
    moved.SetInt(quality);
    moved.SetEventObject(slider);
    slider->GetEventHandler()->ProcessEvent(moved);
}

// Converts one file with deletion switched off and returns 1 if its line says done, otherwise 0.
// The user's delete choice is put back afterwards.
int FrameTest::ConvertFile(const wxString& path)
{
    const wxString before = LogText();
    wxChoice* remove = FindControl<wxChoice>(*m_frame, ID_DeleteInput);
    const int deleteChoice = remove->GetSelection();
    remove->SetSelection(0);
    m_frame->SelectFiles({ path });
    // Drops whatever selecting the file wrote, so the text after the old length comes from the run
    // alone.
    m_frame->Log()->ChangeValue(before);
    Convert();
    remove->SetSelection(deleteChoice);
    // A damaged clip's line goes on after its sizes: it was converted all
    // the same.
    return LogText().Mid(before.length()).Find("   Done\n") != wxNOT_FOUND ? 1 : 0;
}

// Free space can change between two readings, so it is masked for comparing: "total 10.00 GB -
// free 3.25 GB" becomes "total 10.00 GB - free ... GB". Text of another form gives an empty
// string.
wxString WithoutFreeSpace(const wxString& field)
{
    wxRegEx form("^(total [0-9]+\\.[0-9]{2} GB - free )[0-9]+\\.[0-9]{2}( GB)$");
    wxString volume = field;
    if ( !form.IsValid() || form.Replace(&volume, "\\1...\\2") != 1 )
        return wxEmptyString;
    return volume;
}

wxString VolumeShown(const wxString& folder)
{
    wxDiskspaceSize_t total, free;
    if ( !wxGetDiskSpace(folder, &total, &free) )
        return wxEmptyString;
    return WithoutFreeSpace(FormatDiskSpace(total, free));
}
