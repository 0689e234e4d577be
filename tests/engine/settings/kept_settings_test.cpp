// The format, frame size and quality kept in the configuration store from
// one start to the next, and what an edited or damaged store gives.
#include "engine_support/files.h"
#include "engine_support/private_settings.h"

#include "engine/settings/config_store.h"
#include "engine/settings/kept_settings.h"
#include "engine/ffmpeg/output_formats.h"

#include <wx/confbase.h>
#include <wx/ffile.h>
#include <wx/filename.h>

namespace
{

// The names in the order of OUTPUT_FORMATS, handed to ReadKeptSettings as the formats it may
// accept.
wxArrayString Formats()
{
    wxArrayString formats;
    for ( const OutputFormat& format : OUTPUT_FORMATS )
        formats.Add(format.name);
    return formats;
}

// Replaces the whole store file with text, as an edit by hand would. The folder must be there
// already, since opening a file does not create it. A failed ASSERT leaves only this helper, and
// the calling test goes on.
void WriteStore(const wxString& text)
{
    wxFFile out(ConfigStorePath(), "w");
    ASSERT_TRUE(out.IsOpened());
    ASSERT_TRUE(out.Write(text));
}

class KeptSettingsTest : public ::testing::Test
{
protected:
    // Declared before m_settings, which is built from its path: members are built in this order
    // and destroyed in reverse, so the settings go before their folder does.
    TempDir m_tmp;
    PrivateSettings m_settings{ m_tmp.Path() };
};

TEST_F(KeptSettingsTest, AFirstStartHasTheDefaultsAndARestartWhatWasKept)
{
    KeptSettings first = ReadKeptSettings(Formats(), 4);
    EXPECT_EQ(first.format, "MPG");
    EXPECT_EQ(first.sizeChoice, 0);
    EXPECT_EQ(first.quality, 4);

    // Each value differs from the default seen above, so a read that fell back to a default would
    // show.
    KeptSettings chosen;
    chosen.format = "MP4";
    chosen.sizeChoice = 1;
    chosen.quality = 31;
    KeepSettings(chosen);
    // On the disk at once, not only when the program ends.
    EXPECT_TRUE(ReadFile(ConfigStorePath()).find("Format=MP4") != std::string::npos);
    m_settings.Restart();
    const KeptSettings again = ReadKeptSettings(Formats(), 4);
    EXPECT_EQ(again.format, "MP4");
    EXPECT_EQ(again.sizeChoice, 1);
    EXPECT_EQ(again.quality, 31);
}

// Each setting is judged on its own: 1.5 and 4.5 are refused while the MP4 beside them is kept. A
// frame size from 0 to 3 and a quality from 2 to 31 are taken, so 4 and 32 give the defaults 0 and
// 4. The number must be plain decimal digits: blanks around it and a leading zero do no harm, but
// 0x2, +5 and 7abc are refused.
TEST_F(KeptSettingsTest, AValueTheProgramDoesNotKnowGivesThatSettingsDefault)
{
    struct Case { const char* format, *size, *quality; KeptSettings want; };
    const Case cases[] = {
        { "AVI", "3", "2", { "AVI", 3, 2, "" } },
        // A user who edits the file may write the name in small letters.
        { "mov", "03", " 17 ", { "MOV", 3, 17, "" } },
        { "OGG", "4", "1", { "MPG", 0, 4, "" } },
        { "", "-1", "32", { "MPG", 0, 4, "" } },
        { "MP4 ", "1.5", "4.5", { "MP4", 0, 4, "" } },
        { "MPG;rm", "abc", "7abc", { "MPG", 0, 4, "" } },
        // Far past what an int holds: no assertion, the default.
        { "H264", "99999999999999999999", "99999999999999999999", { "H264", 0, 4, "" } },
        { "GIF", "0x2", "+5", { "GIF", 0, 4, "" } },
    };
    for ( const Case& c : cases )
    {
        SCOPED_TRACE(testing::Message() << c.format << "|" << c.size << "|" << c.quality);
        WriteStore(wxString::Format("[Conversion]\nFormat=%s\nFrameSize=%s\nQuality=%s\n",
                                    c.format, c.size, c.quality));
        m_settings.Restart();
        const KeptSettings got = ReadKeptSettings(Formats(), 4);
        EXPECT_EQ(got.format, c.want.format);
        EXPECT_EQ(got.sizeChoice, c.want.sizeChoice);
        EXPECT_EQ(got.quality, c.want.quality);
    }
}

TEST_F(KeptSettingsTest, KeysOfANewerVersionStayAsTheyAre)
{
    // Format is there to be replaced, FrameSize and Quality are missing and must be added, and the
    // other keys are ones that KeepSettings has no value for.
    WriteStore("[Selection]\nLastFolder=/home/u/Videos\n"
               "[Conversion]\nFormat=AVI\nPreset=slow\n"
               "[Future]\nAnswer=42\nList=a,b,c\n");
    m_settings.Restart();
    KeptSettings chosen;
    chosen.format = "FLV";
    chosen.sizeChoice = 2;
    chosen.quality = 9;
    KeepSettings(chosen);
    m_settings.Restart();

    const std::string text = ReadFile(ConfigStorePath());
    // Each text but the group's ends its line, so that Quality=9 could not be found in a longer
    // number.
    for ( const char* line : { "LastFolder=/home/u/Videos\n", "Preset=slow\n", "[Future]\n",
                               "Answer=42\n", "List=a,b,c\n", "Format=FLV\n", "FrameSize=2\n",
                               "Quality=9\n" } )
        EXPECT_NE(text.find(line), std::string::npos) << line << " in:\n" << text;
    // The new format takes the old line's place; a key given twice would make the file one that
    // IsSettingsText refuses.
    EXPECT_EQ(text.find("Format=AVI"), std::string::npos) << text;
    EXPECT_EQ(ReadKeptSettings(Formats(), 4).format, "FLV");
}

} // namespace
