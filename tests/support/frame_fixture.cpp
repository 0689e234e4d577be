/*
 * Gives the window tests a frame, a PATH with a chosen ffmpeg and a folder of clips, all under one
 * temporary folder. SetUp starts without an ffmpeg; a test picks one, calls MakeFrame, sends
 * commands and lets RunLoopUntil drive the event loop until the run is over. The fake ffmpeg
 * leaves one file of arguments per call, which FakeCalls reads back. TearDown destroys the frame
 * before it restores the environment.
 */
#include "support/frame_fixture.h"

#include "app/ffmpeg_tool.h"
#include "app/ids.h"
#include "conversion/output_files.h"

#include <wx/app.h>
#include <wx/choice.h>
#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/statusbr.h>
#include <wx/stopwatch.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>

TempDir::TempDir()
    : m_folder("reelpress-test-")
{
}

TempDir::~TempDir()
{
    if ( !m_folder.IsOk() )
        return;
    // Tests may leave read-only folders behind; give them back before the
    // folder is removed.
    wxArrayString args;
    args.Add("-R");
    args.Add("u+rwx");
    args.Add(m_folder.Path());
    RunTool("/bin/chmod", args);
}

::testing::AssertionResult WritesTo(const std::vector<std::string>& call, const wxString& output)
{
    if ( call.empty() )
        return ::testing::AssertionFailure() << "no arguments";
    // The exact temporary name cannot be foretold, so folder, extension and the form of the name
    // are checked instead.
    const wxFileName written(wxString(call.back().c_str(), *wxConvFileName));
    const wxFileName wanted(output);
    if ( written.GetPath() != wanted.GetPath() || written.GetExt() != wanted.GetExt() ||
         !IsTemporaryOutputName(written.GetFullName()) )
        return ::testing::AssertionFailure()
               << call.back() << " is no temporary name for " << output.utf8_str();
    return ::testing::AssertionSuccess();
}

wxString LeftByAKilledProgram(const wxString& folder, const wxString& format)
{
    // After the fork the two processes share no memory, so the child sends the path it got through
    // this pipe.
    int pipeFds[2];
    if ( pipe(pipeFds) != 0 )
        return wxString();
    const pid_t child = fork();
    if ( child == 0 )
    {
        // Never destroyed: the file stays, and the lock goes with the process.
        const TemporaryOutput* temp = new TemporaryOutput(folder, format);
        const wxCharBuffer path = temp->Path().fn_str();
        const ssize_t written = write(pipeFds[1], path.data(), strlen(path.data()));
        // _exit runs no destructors or exit handlers and does not flush the stdio buffers
        // inherited from the test program.
        _exit(temp->IsOk() && written > 0 ? 0 : 1);
    }
    // Read reports the end only when every write end is closed; with this copy open, the loop
    // below would wait for ever.
    close(pipeFds[1]);
    std::string path;
    char buffer[512];
    ssize_t got;
    while ( child > 0 && (got = read(pipeFds[0], buffer, sizeof buffer)) > 0 )
        path.append(buffer, static_cast<size_t>(got));
    close(pipeFds[0]);
    int status = -1;
    // Waiting also makes sure that the child has ended, and its lock with it, before the caller
    // looks at the file.
    if ( child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
         WEXITSTATUS(status) != 0 )
        return wxString();
    return wxString(path.c_str(), *wxConvFileName);
}

void WriteFile(const wxString& path, size_t size, char fill)
{
    std::ofstream out(path.fn_str(), std::ios::binary);
    out << std::string(size, fill);
}

// A file that cannot be opened reads as an empty string.
std::string ReadFile(const wxString& path)
{
    std::ifstream in(path.fn_str(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void MakeClip(const wxString& path, const wxString& size, double seconds,
              const wxArrayString& extra, const wxString& rate, bool sound)
{
    wxArrayString args;
    // ffmpeg applies options to the file named after them, so "-f lavfi" stands before each input,
    // and the length and codecs after the inputs.
    for ( const char* arg : { "-nostdin", "-loglevel", "error", "-f", "lavfi", "-i" } )
        args.Add(arg);
    args.Add("testsrc2=size=" + size + ":rate=" + rate);
    if ( sound )
        for ( const char* arg : { "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=11025" } )
            args.Add(arg);
    // The generated sources have no end of their own; this limit is what stops ffmpeg.
    args.Add("-t");
    // Written with a point in every locale: 0.5 never becomes "0,5".
    args.Add(wxString::FromCDouble(seconds));
    for ( const char* arg : { "-c:v", "mjpeg", "-q:v", "3" } )
        args.Add(arg);
    if ( sound )
        for ( const char* arg : { "-c:a", "pcm_u8", "-ac", "1" } )
            args.Add(arg);
    // Placed after the defaults, so that an extra option repeating one of them takes its place.
    for ( const wxString& arg : extra )
        args.Add(arg);
    args.Add(path);
    const ToolRun run = RunTool("/usr/bin/ffmpeg", args);
    ASSERT_TRUE(run.started && run.status == 0) << "could not make " << path;
}

wxString ProbeVideoSize(const wxString& path)
{
    // The answer comes back through a file in a folder of its own, which goes when this function
    // returns. In the output format, s=x puts an x between the two numbers and p=0 leaves out the
    // section name, giving "640x480".
    TempDir tmp;
    wxArrayString args;
    for ( const char* arg : { "-v", "error", "-select_streams", "v:0", "-show_entries",
                              "stream=width,height", "-of", "csv=s=x:p=0", "-o" } )
        args.Add(arg);
    args.Add(tmp.File("size.txt"));
    args.Add(path);
    if ( RunTool("/usr/bin/ffprobe", args).status != 0 )
        return "unreadable";
    wxString text = wxString::FromUTF8(ReadFile(tmp.File("size.txt")));
    text.Trim();
    return text;
}

void FrameTest::SetUp()
{
    ASSERT_FALSE(m_tmp.Path().empty());
    m_bin = m_tmp.File("bin");
    m_calls = m_tmp.File("calls");
    m_folder = m_tmp.File("clips");
    wxFileName::Mkdir(m_folder);
    wxFileName::Mkdir(m_bin);
    wxFileName::Mkdir(m_calls);
    // Saved before UseNoFfmpeg replaces it.
    wxGetEnv("PATH", &m_savedPath);
    UseNoFfmpeg();
}

void FrameTest::TearDown()
{
    DestroyFrame();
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
    // The copy has to be executable to be found as a program on the PATH.
    chmod(fake.fn_str(), 0755);
    // The fake's own tools (sh, head, ls, ...) are still found.
    wxSetEnv("PATH", m_bin + ":/usr/bin:/bin");
    SetFake("FAKE_CALLS", m_calls);
}

void FrameTest::UseRealFfmpeg()
{
    RemoveIfThere(wxFileName(m_bin, "ffmpeg").GetFullPath());
    wxSetEnv("PATH", "/usr/bin:/bin");
}

void FrameTest::UseNoFfmpeg()
{
    // With the fake gone and m_bin alone on the PATH, an ffmpeg installed on the system is not
    // found either.
    RemoveIfThere(wxFileName(m_bin, "ffmpeg").GetFullPath());
    wxSetEnv("PATH", m_bin);
}

void FrameTest::SetFake(const wxString& name, const wxString& value)
{
    wxSetEnv(name, value);
    // Listed once however often its value changes; TearDown unsets each listed name.
    if ( m_fakeVars.Index(name) == wxNOT_FOUND )
        m_fakeVars.Add(name);
}

MyFrame& FrameTest::MakeFrame()
{
    // At most one frame is kept: a second call replaces the first window, as tests of a restart
    // need.
    DestroyFrame();
    m_frame = new MyFrame("Reelpress 1.2", wxSize(830, 300));
    m_frame->Show(true);
    return *m_frame;
}

void FrameTest::DestroyFrame()
{
    if ( !m_frame )
        return;
    // Destroy only schedules the deletion of a top-level window. The reference is dropped at once,
    // and processing the pending events then deletes the object.
    m_frame->Destroy();
    m_frame = nullptr;
    wxTheApp->ProcessPendingEvents();
}

void FrameTest::Command(int id)
{
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(m_frame);
    // The handler runs before this returns, but a run that it starts goes on in the event loop.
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

bool FrameTest::RunLoopUntil(const std::function<bool()>& done, int timeoutMs)
{
    wxStopWatch clock;
    // The condition is tested before the time, so one that already holds succeeds even with a
    // timeout of 0. The limit is looked at only between yields, so a slow handler can overrun it.
    while ( !done() )
    {
        if ( clock.Time() > timeoutMs )
            return false;
        // With true, a nested call returns quietly instead of raising an assertion.
        wxTheApp->Yield(true);
        wxMilliSleep(2);
    }
    // What the run handed to the event loop last is done too.
    wxTheApp->Yield(true);
    return true;
}

wxString FrameTest::LogText()
{
    return MyFrameTestAccess::Log(*m_frame)->GetValue();
}

wxString FrameTest::StatusText(int field)
{
    return m_frame->GetStatusBar()->GetStatusText(field);
}

CallList FrameTest::FakeCalls()
{
    wxArrayString files;
    wxDir::GetAllFiles(m_calls, &files, wxEmptyString, wxDIR_FILES);
    // The directory gives its files in no fixed order; calls are returned in the order of their
    // file names.
    files.Sort();
    CallList calls;
    for ( const wxString& file : files )
    {
        const std::string bytes = ReadFile(file);
        std::vector<std::string> args;
        size_t start = 0;
        // Each argument ends with a zero byte, so spaces, line breaks and empty arguments survive.
        // "-i\0a b\0" gives "-i" from 0 to 2 and "a b" from 3 to 6; bytes after the last zero
        // would be dropped.
        for ( size_t end; (end = bytes.find('\0', start)) != std::string::npos; start = end + 1 )
            args.push_back(bytes.substr(start, end - start));
        calls.push_back(args);
    }
    return calls;
}

wxString FrameTest::Put(const wxString& name, size_t size)
{
    const wxString path = InFolder(name);
    WriteFile(path, size);
    return path;
}

wxString FrameTest::InFolder(const wxString& name) const
{
    return wxFileName(m_folder, name).GetFullPath();
}

void FrameTest::SelectFormat(const wxString& name)
{
    wxChoice* choice = MyFrameTestAccess::FormatChoice(*m_frame);
    ASSERT_NE(choice->FindString(name, true), wxNOT_FOUND) << name;
    // SetSelection sends no event, so the choice takes effect only where the control is read
    // later.
    choice->SetSelection(choice->FindString(name, true));
}

void FrameTest::SelectSize(int choice)
{
    MyFrameTestAccess::SizeChoice(*m_frame)->SetSelection(choice);
}

void FrameTest::SelectDelete(bool remove)
{
    // Relies on the order of the items: 0 keeps the input files, 1 removes them.
    MyFrameTestAccess::DeleteChoice(*m_frame)->SetSelection(remove ? 1 : 0);
}
