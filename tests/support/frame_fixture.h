#ifndef REELPRESS_TESTS_FRAME_FIXTURE_H
#define REELPRESS_TESTS_FRAME_FIXTURE_H

#include "app/frame.h"
#include "app/temp_folder.h"

#include <gtest/gtest.h>

#include <wx/arrstr.h>
#include <wx/string.h>
#include <wx/weakref.h>

#include <functional>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

// gtest shows strings as text, not as arrays of numbers.
inline void PrintTo(const wxString& text, std::ostream* os)
{
    *os << '"' << text.utf8_str() << '"';
}

// Reaches the frame's state, which the program keeps to itself.
struct MyFrameTestAccess
{
    static wxToolBar*& ToolBar(MyFrame& f) { return f.m_toolBar; }
    static wxSlider*& QualitySlider(MyFrame& f) { return f.m_qualitySlider; }
    static wxStaticText*& QualityLabel(MyFrame& f) { return f.m_qualityLabel; }
    static wxChoice*& FormatChoice(MyFrame& f) { return f.m_formatChoice; }
    static wxChoice*& DeleteChoice(MyFrame& f) { return f.m_deleteChoice; }
    static wxChoice*& SizeChoice(MyFrame& f) { return f.m_sizeChoice; }
    static wxStaticText*& OutputLabel(MyFrame& f) { return f.m_outputLabel; }
    static wxStaticText*& SizeLabel(MyFrame& f) { return f.m_sizeLabel; }
    static int& Quality(MyFrame& f) { return f.m_quality; }
    static wxTextCtrl*& Log(MyFrame& f) { return f.m_log; }
    static int& FormatCount(MyFrame& f) { return f.m_formatCount; }
    static int& FolderFileCount(MyFrame& f) { return f.m_folderFileCount; }
    static wxString* Formats(MyFrame& f) { return f.m_formats; }
    static int& FrameWidth(MyFrame& f) { return f.m_frameWidth; }
    static int& FrameHeight(MyFrame& f) { return f.m_frameHeight; }
    static int& SelectionMode(MyFrame& f) { return f.m_selectionMode; }
    static wxString& SelectedFile(MyFrame& f) { return f.m_selectedFile; }
    static wxString* FolderFiles(MyFrame& f) { return f.m_folderFiles.get(); }
    static wxString& Folder(MyFrame& f) { return f.m_folder; }
    static std::vector<wxString>& FileList(MyFrame& f) { return f.m_fileList; }
    static wxString& Ffmpeg(MyFrame& f) { return f.m_ffmpeg; }
    static wxGauge* ProgressGauge(MyFrame& f) { return f.m_progressGauge; }
};

// A fresh folder under the system's temporary folder, removed with all it
// holds at the end.
class TempDir
{
public:
    TempDir();
    ~TempDir();
    const wxString& Path() const { return m_folder.Path(); }
    wxString File(const wxString& name) const { return m_folder.File(name); }

private:
    TempFolder m_folder;
};

// One argument vector per run of the fake ffmpeg, as raw bytes.
using CallList = std::vector<std::vector<std::string>>;

// ffmpeg writes a conversion under a hidden temporary name beside the
// output: whether call's last argument is such a name for output.
::testing::AssertionResult WritesTo(const std::vector<std::string>& call, const wxString& output);

// An argument list as the command-line functions take it.
inline wxArrayString ArgList(std::initializer_list<const char*> items)
{
    wxArrayString args;
    for ( const char* item : items )
        args.Add(item);
    return args;
}

// What a conversion of a program killed midway leaves in folder: a
// temporary output made by the program (in a child process that then ends
// without cleaning up, which drops its lock). Its full path; empty when
// none could be made.
wxString LeftByAKilledProgram(const wxString& folder, const wxString& format = "MPG");

// Writes size bytes into path.
void WriteFile(const wxString& path, size_t size, char fill = 'x');
std::string ReadFile(const wxString& path);

// Makes a camera-like clip (Motion-JPEG with 8-bit mono sound) with the
// real ffmpeg, at rate frames per second (as ffmpeg takes it: "30000/1001"),
// without sound when sound is false.
void MakeClip(const wxString& path, const wxString& size = "640x480",
              double seconds = 1.0, const wxArrayString& extra = wxArrayString(),
              const wxString& rate = "30", bool sound = true);

// Frame size of a video file, read with ffprobe: "640x480".
wxString ProbeVideoSize(const wxString& path);

// The test's own PATH and the ffmpeg on it, and the frame built on them.
class FrameTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Which ffmpeg the next frame finds on its PATH.
    void UseFakeFfmpeg();
    void UseRealFfmpeg();
    void UseNoFfmpeg();

    // Settings of the fake; every one of them is cleared after the test.
    void SetFake(const wxString& name, const wxString& value);

    MyFrame& MakeFrame();
    MyFrame& Frame() { return *m_frame; }
    bool FrameGone() const { return !m_frame; }
    void DestroyFrame();

    // Sends the command a menu item or a tool sends.
    void Command(int id);
    // "Convert selection", then waits until the run is over.
    void Convert();
    // Lets the event loop run until the frame's run is over (or a minute).
    void WaitForRun();
    // Lets the event loop run until done() holds (or a minute); its result.
    bool RunLoopUntil(const std::function<bool()>& done, int timeoutMs = 60000);
    wxString LogText();
    wxString StatusText(int field = 2);
    CallList FakeCalls();

    // A file of size bytes in the test's folder of clips; its path.
    wxString Put(const wxString& name, size_t size = 10);
    wxString InFolder(const wxString& name) const;

    void SelectFormat(const wxString& name);
    void SelectSize(int choice);
    void SelectDelete(bool remove);

    TempDir m_tmp;
    wxString m_folder;
    wxString m_bin;
    wxString m_calls;

private:
    // Emptied when the frame destroys itself (a quit after a run).
    wxWeakRef<MyFrame> m_frame;
    wxString m_savedPath;
    wxArrayString m_fakeVars;
};

#endif
