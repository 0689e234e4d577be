// The output format, the frame size and the quality are what the last start
// left them; the delete choice is not kept.
#include "window_support/frame_fixture.h"

#include "window_support/dialogs.h"

#include "engine/ffmpeg/command_lines.h"
#include "engine/settings/config_store.h"
#include "window/ids.h"

#include <wx/choice.h>
#include <wx/ffile.h>
#include <wx/slider.h>

#include <algorithm>
#include <memory>

namespace
{

// Both helpers look their control up by id in the current frame on each call, so no pointer to a
// control is held over a restart, when it could belong to a destroyed frame.
class KeptSettingsTest : public OwnSettingsFrameTest
{
protected:
    wxString Chosen(int id)
    {
        return FindControl<wxChoice>(Frame(), id)->GetStringSelection();
    }

    int Slider()
    {
        return FindControl<wxSlider>(Frame(), ID_Quality)->GetValue();
    }
};

TEST_F(KeptSettingsTest, FormatSizeAndQualityAreKeptAcrossARestartTheDeleteChoiceIsNot)
{
    // The defaults, checked first: the choices below all differ from them, so a kept value cannot
    // be mistaken for a default.
    EXPECT_EQ(Chosen(ID_OutputFormat), "MPG");
    EXPECT_EQ(Chosen(ID_FrameSize), "1:1");
    EXPECT_EQ(Slider(), 4);

    SelectFormat("MP4");
    SelectSize(1);
    SetQuality(12);
    SelectDelete(true);
    Restart();
    EXPECT_EQ(Chosen(ID_OutputFormat), "MP4");
    EXPECT_EQ(Chosen(ID_FrameSize), "1/2");
    EXPECT_EQ(Slider(), 12);
    EXPECT_EQ(Frame().Quality(), 12);
    EXPECT_EQ(Chosen(ID_DeleteInput), "Don't delete input files");
    // Without its first letter the word matches both "Delete" and "delete".
    EXPECT_EQ(ReadFile(ConfigStorePath()).find("elete"), std::string::npos);

    // The first run after the start converts with them, and deletes nothing.
    const wxString input = Put("clip.MOV");
    wxTEST_DIALOG(Command(ID_SelectFile), ExpectFile(input));
    Convert();
    EXPECT_NE(LogText().Find("Convert " + input + " -> clip.MP4 (qscale 12) "), wxNOT_FOUND)
        << LogText();
    EXPECT_TRUE(wxFileExists(input));
    const CallList calls = FakeCalls();
    // Stops here on an empty list, as back() below needs at least one call.
    ASSERT_FALSE(calls.empty());
    for ( const wxString& arg : SizeOption(1) )
        EXPECT_NE(std::find(calls.back().begin(), calls.back().end(), std::string(arg.utf8_str())),
                  calls.back().end())
            << arg;

    // The last choice counts, also back to the defaults.
    SelectFormat("MPG");
    // Were defaults not written over older values, MP4, 1/2 and 12 would come back here.
    SelectSize(0);
    SetQuality(4);
    Restart();
    EXPECT_EQ(Chosen(ID_OutputFormat), "MPG");
    EXPECT_EQ(Chosen(ID_FrameSize), "1:1");
    EXPECT_EQ(Slider(), 4);
}

TEST_F(KeptSettingsTest, AnEditedOrCorruptValueGivesTheDefault)
{
    DestroyFrame();
    {
        // Mode "w" drops the earlier content, and the end of the block closes the file, so the
        // text is on disk before the settings restart.
        wxFFile store(ConfigStorePath(), "w");
        ASSERT_TRUE(store.IsOpened());
        // The quality has twenty digits, more than a 64-bit integer can hold.
        store.Write("[Conversion]\nFormat=OGG\nFrameSize=9\nQuality=99999999999999999999\n");
    }
    m_settings->Restart();
    MakeFrame();
    EXPECT_EQ(Chosen(ID_OutputFormat), "MPG");
    EXPECT_EQ(Chosen(ID_FrameSize), "1:1");
    EXPECT_EQ(Slider(), 4);
    EXPECT_EQ(Frame().Quality(), 4);
}

} // namespace
