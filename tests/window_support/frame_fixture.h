#ifndef REELPRESS_TESTS_WINDOW_SUPPORT_FRAME_FIXTURE_H
#define REELPRESS_TESTS_WINDOW_SUPPORT_FRAME_FIXTURE_H

#include "engine_support/files.h"
#include "engine_support/private_settings.h"
#include "window/ids.h"
#include "window/main_frame.h"

#include <gtest/gtest.h>

#include <wx/arrstr.h>
#include <wx/string.h>
#include <wx/choice.h>
#include <wx/gauge.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

// A control of the frame, found by its id as a user's tool finds it.
template <class T>
T* FindControl(const wxWindow& frame, int id)
{
    return dynamic_cast<T*>(frame.FindWindow(id));
}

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
    // The log up to the closing line of the last run ("... files processed.
    // ... errors" or "Run stopped: ..."), without the summary after it.
    wxString LogBeforeSummary();
    // The summary after the last closing line.
    wxString Summary();
    wxString StatusText(int field = 2);
    CallList FakeCalls();

    // A clip the libraries can read (a tiny one, padded to size bytes) in
    // the test's folder of clips; its path.
    wxString Put(const wxString& name, size_t size = 16 * 1024);
    wxString InFolder(const wxString& name) const;

    void SelectFormat(const wxString& name);
    // Converts one file as a selection of its own, without deleting it, and
    // waits for the run: 1 when it was converted, 0 when it was not. The
    // log shows what the conversion logs, without the selection's line.
    int ConvertFile(const wxString& path);
    // Moves the quality slider as a user drags it.
    void SetQuality(int quality);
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

// The frame with the fake ffmpeg on a configuration of the test's own, as
// at a first start, made before each test.
class OwnSettingsFrameTest : public FrameTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The program ends and starts again on the same configuration.
    void Restart();

    std::unique_ptr<PrivateSettings> m_settings;
};

// The frame with the fake ffmpeg, made before each test, and the folder of
// a memory card in the test's folder, not made yet.
class CardFrameTest : public FrameTest
{
protected:
    void SetUp() override;

    wxString m_card;
};

// The frame as at a first start: no place or size kept from a window
// before; what a test's window kept is gone after it too.
class FirstPlaceFrameTest : public FrameTest
{
protected:
    void SetUp() override;
    void TearDown() override;
};

// The disk-space field ("total 12.34 GB - free 5.67 GB") with its free
// space left out, which moves on its own as other programs write; its total
// and its form stay. Empty when the field is not of that form.
wxString WithoutFreeSpace(const wxString& field);
// The field as it shows the volume that holds folder, free space left out.
wxString VolumeShown(const wxString& folder);

#endif
