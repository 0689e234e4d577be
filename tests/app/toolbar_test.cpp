/*
 * Builds the main frame against a fake ffmpeg and checks its tool bar: the order and kind of the
 * items, the starting values and sizes of the settings controls, and how slider moves and tool
 * clicks reach the frame. The fixture makes a new frame for each test, so a test may move the
 * slider without upsetting the next. Controls are reached through MyFrameTestAccess, and user
 * input is imitated by sending events by hand. The test of the images needs no frame and loads the
 * named resources directly.
 */
#include "support/frame_fixture.h"

#include "app/ids.h"
#include "app/images.h"

#include <wx/choice.h>
#include <wx/image.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

namespace
{

using A = MyFrameTestAccess;

class ToolBarTest : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        // The fake has to be in place before the frame is built, because the frame already runs a
        // check of ffmpeg as it starts.
        UseFakeFfmpeg();
        MakeFrame();
    }

    // Imitates a drag by the user. SetValue moves the thumb but sends no event, so the event is
    // made and sent here.
    void MoveSlider(int value)
    {
        wxSlider* slider = A::QualitySlider(Frame());
        slider->SetValue(value);
        wxCommandEvent event(wxEVT_SLIDER, ID_Quality);
        event.SetEventObject(slider);
        // The event carries the value read back, not the one asked for: the slider holds it within
        // its range, so MoveSlider(0) sends 2.
        event.SetInt(slider->GetValue());
        slider->ProcessWindowEvent(event);
    }
};

TEST_F(ToolBarTest, ItemsInOrderWithTheirIdsLabelsAndTips)
{
    wxToolBar* bar = A::ToolBar(Frame());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar, Frame().GetToolBar());
    EXPECT_EQ(bar->GetId(), ID_ToolBar);
    EXPECT_EQ(bar->GetName(), "toolbar");
    const long style = bar->GetWindowStyleFlag();
    EXPECT_TRUE(style & wxTB_HORIZONTAL);
    EXPECT_FALSE(style & wxTB_VERTICAL);
    EXPECT_TRUE(style & wxTB_TEXT);
    EXPECT_TRUE(style & wxTB_FLAT);

    struct Tool { int id; const char* label; const char* tip; };
    // In the order of bar positions 0 to 3, so that tools[pos] describes the button at pos.
    const Tool tools[] = {
        { ID_SelectFile, "Select file", "Select one file to convert" },
        { ID_SelectExtension, "Select extension",
          "Select the file extension to convert in a given folder" },
        { ID_Convert, "Convert selection", "Convert the selected file(s)" },
        { ID_Stop, "Stop", "Stop the conversion run" },
    };
    // Indexed by bar position too, with null where a button or separator is expected: 5 is the
    // output label, 6 the format list, 7 a separator.
    wxControl* const controls[] = {
        nullptr, nullptr, nullptr, nullptr, nullptr,
        A::OutputLabel(Frame()), A::FormatChoice(Frame()), nullptr,
        A::SizeLabel(Frame()), A::SizeChoice(Frame()), nullptr,
        A::DeleteChoice(Frame()), nullptr,
        A::QualityLabel(Frame()), A::QualitySlider(Frame()), nullptr,
    };
    // Must agree with controls: a position past the buttons is either true here or has a control
    // there. A new item on the bar means shifting both arrays and changing the count of 16.
    const bool separator[] = { false, false, false, false, true, false, false, true,
                               false, false, true, false, true, false, false, true };

    // Another count ends the test here, before the loop reads the bar by position up to 15.
    ASSERT_EQ(bar->GetToolsCount(), 16u);
    for ( int pos = 0; pos < 16; ++pos )
    {
        const wxToolBarToolBase* item = bar->GetToolByPos(pos);
        ASSERT_NE(item, nullptr);
        SCOPED_TRACE(testing::Message() << "item " << pos + 1);
        if ( pos < 4 )
        {
            EXPECT_TRUE(item->IsButton());
            EXPECT_EQ(item->GetKind(), wxITEM_NORMAL);
            EXPECT_EQ(item->GetId(), tools[pos].id);
            EXPECT_EQ(item->GetLabel(), tools[pos].label);
            EXPECT_EQ(item->GetShortHelp(), tools[pos].tip);
            EXPECT_EQ(item->GetLongHelp(), "");
            EXPECT_TRUE(item->GetNormalBitmap().IsOk());
            // Stop waits for a run.
            EXPECT_EQ(item->IsEnabled(), tools[pos].id != ID_Stop);
        }
        else if ( separator[pos] )
        {
            EXPECT_TRUE(item->IsSeparator());
        }
        else
        {
            ASSERT_TRUE(item->IsControl());
            EXPECT_EQ(item->GetControl(), controls[pos]);
            EXPECT_EQ(item->GetControl()->GetParent(), bar);
        }
    }
}

TEST_F(ToolBarTest, SettingsControlsWithTheirItemsDefaultsAndTips)
{
    EXPECT_EQ(A::OutputLabel(Frame())->GetLabel(), " Output ");
    EXPECT_EQ(A::SizeLabel(Frame())->GetLabel(), " Frame size ");
    EXPECT_EQ(A::QualityLabel(Frame())->GetLabel(), " Quality ");

    struct ChoiceCase { wxChoice* choice; int id; wxArrayString items; };
    // Each list must also start on its first entry, which makes the defaults MPG, 1:1 and keeping
    // the input files.
    const ChoiceCase choices[] = {
        { A::FormatChoice(Frame()), ID_OutputFormat,
          wxSplit("MPG,MP4,MP3,AVI,YUV,MOV,MJPEG,WAV,GIF,H264,FLV", ',') },
        { A::SizeChoice(Frame()), ID_FrameSize, wxSplit("1:1,1/2,1/4,1/8", ',') },
        { A::DeleteChoice(Frame()), ID_DeleteInput,
          wxSplit("Don't delete input files,Delete input files", ',') },
    };
    for ( const ChoiceCase& c : choices )
    {
        EXPECT_EQ(c.choice->GetId(), c.id);
        EXPECT_EQ(c.choice->GetStrings(), c.items);
        EXPECT_EQ(c.choice->GetSelection(), 0);
        EXPECT_EQ(c.choice->GetName(), "choice");
    }

    wxSlider* slider = A::QualitySlider(Frame());
    EXPECT_EQ(slider->GetId(), ID_Quality);
    EXPECT_EQ(slider->GetMin(), 2);
    EXPECT_EQ(slider->GetMax(), 31);
    EXPECT_EQ(slider->GetValue(), 4);
    // The frame holds the quality in a variable of its own, which must agree with the slider
    // before a move has sent any event.
    EXPECT_EQ(A::Quality(Frame()), 4);
    const long style = slider->GetWindowStyleFlag();
    for ( long flag : { long(wxSL_HORIZONTAL), long(wxSL_AUTOTICKS), long(wxSL_LABELS), long(wxSL_TOP) } )
        EXPECT_TRUE(style & flag) << flag;
    // A tick at every value: GTK draws them only once their spacing is set.
    EXPECT_EQ(slider->GetTickFreq(), 1);

    // Asserted first, so that a missing tip is told apart from one with the wrong text.
    ASSERT_NE(slider->GetToolTip(), nullptr);
    ASSERT_NE(A::QualityLabel(Frame())->GetToolTip(), nullptr);
    EXPECT_EQ(slider->GetToolTipText(), "2 is the best");
    EXPECT_EQ(A::QualityLabel(Frame())->GetToolTipText(), "2 is the best");
    // These four have no tip at all. The casts give the braced list a single element type, without
    // which the loop would not compile.
    for ( wxWindow* w : { (wxWindow*)A::FormatChoice(Frame()), (wxWindow*)A::SizeChoice(Frame()),
                          (wxWindow*)A::DeleteChoice(Frame()), (wxWindow*)A::OutputLabel(Frame()) } )
        EXPECT_EQ(w->GetToolTip(), nullptr);
}

TEST_F(ToolBarTest, EveryControlShowsItsLongestEntryAndTheWholeBarFits)
{
    struct SizeCase { wxWindow* control; wxSize given; };
    // The given sizes are lower bounds: a theme with a wide font may need more.
    const SizeCase cases[] = {
        { A::FormatChoice(Frame()), wxSize(50, 40) },
        { A::SizeChoice(Frame()), wxSize(40, 40) },
        { A::DeleteChoice(Frame()), wxSize(130, 40) },
        { A::QualitySlider(Frame()), wxSize(150, 40) },
    };
    for ( const SizeCase& c : cases )
    {
        const wxSize size = c.control->GetSize();
        const wxSize best = c.control->GetBestSize();
        EXPECT_GE(size.x, c.given.x);
        EXPECT_GE(size.y, c.given.y);
        // Narrower than its best size, a control would cut off its text. A format list 50 wide
        // that needs 70 passes the check against the given width and fails here.
        EXPECT_GE(size.x, best.x) << c.control->GetName();
    }
    wxToolBar* bar = A::ToolBar(Frame());
    EXPECT_LE(bar->GetBestSize().x, Frame().GetClientSize().x);
    // The width may grow past 830 to make room for the bar, while the height stays at exactly 300.
    EXPECT_GE(Frame().GetSize().x, 830);
    EXPECT_EQ(Frame().GetSize().y, 300);
}

TEST_F(ToolBarTest, TheSliderIsMirroredIntoTheQuality)
{
    // Both ends of the range and a value between them.
    for ( int value : { 2, 31, 17 } )
    {
        MoveSlider(value);
        EXPECT_EQ(A::Quality(Frame()), value);
    }
    // Its range is the limit: nothing outside 2 to 31 can be reached.
    MoveSlider(0);
    EXPECT_EQ(A::Quality(Frame()), 2);
    MoveSlider(99);
    EXPECT_EQ(A::Quality(Frame()), 31);
}

TEST_F(ToolBarTest, AToolClickIsTheMenuCommand)
{
    // Sent to the bar, the command event travels up to the frame. With nothing selected its
    // handler logs one line and stops, so that line shows that the click arrived.
    wxCommandEvent click(wxEVT_TOOL, ID_Convert);
    click.SetEventObject(A::ToolBar(Frame()));
    A::ToolBar(Frame())->ProcessWindowEvent(click);
    EXPECT_EQ(LogText(), "Make a selection first\n");
}

TEST(ResourceImages, NamesSizesAndBackgrounds)
{
    struct ImageCase { const char* name; int width; int height; };
    for ( const ImageCase& c : { ImageCase{ "IDB_LOAD_VIDEO", 15, 15 },
                                 ImageCase{ "IDB_LOAD_FOLDER", 20, 15 },
                                 ImageCase{ "IDB_CONVERT", 15, 15 } } )
    {
        const wxBitmap bitmap = ResourceBitmap(c.name);
        ASSERT_TRUE(bitmap.IsOk()) << c.name;
        EXPECT_EQ(bitmap.GetWidth(), c.width) << c.name;
        EXPECT_EQ(bitmap.GetHeight(), c.height) << c.name;
        const wxImage image = bitmap.ConvertToImage();
        // The background must already be painted in: with a mask or alpha channel left, the colour
        // of the corner pixel would not tell what is shown.
        EXPECT_FALSE(image.HasMask() || image.HasAlpha()) << c.name;
        EXPECT_EQ(wxColour(image.GetRed(0, 0), image.GetGreen(0, 0), image.GetBlue(0, 0)),
                  wxColour(198, 195, 198)) << c.name;
    }
    // The cog's hole shows the background too.
    const wxImage cog = ResourceBitmap("IDB_CONVERT").ConvertToImage();
    // Pixel 7,7 is the middle of the 15 by 15 image, counted from zero.
    EXPECT_EQ(wxColour(cog.GetRed(7, 7), cog.GetGreen(7, 7), cog.GetBlue(7, 7)),
              wxColour(198, 195, 198));

    const wxIcon icon = ResourceIcon("IDI_APPLICATION");
    ASSERT_TRUE(icon.IsOk());
    EXPECT_EQ(icon.GetWidth(), 15);
    EXPECT_EQ(icon.GetHeight(), 15);
    // The icon's pixels are read by way of a bitmap. Its corner is white, where the bitmaps have
    // grey.
    wxBitmap iconBitmap;
    iconBitmap.CopyFromIcon(icon);
    const wxImage iconImage = iconBitmap.ConvertToImage();
    EXPECT_EQ(wxColour(iconImage.GetRed(0, 0), iconImage.GetGreen(0, 0), iconImage.GetBlue(0, 0)),
              *wxWHITE);

    // An unknown name yields an object that is not Ok, which a caller can test for.
    EXPECT_FALSE(ResourceBitmap("IDB_UNKNOWN").IsOk());
    EXPECT_FALSE(ResourceIcon("IDI_UNKNOWN").IsOk());
}

TEST_F(ToolBarTest, TheFrameHasItsIcon)
{
    const wxIconBundle& icons = Frame().GetIcons();
    // Asserted because index 0 is read next.
    ASSERT_EQ(icons.GetIconCount(), 1u);
    EXPECT_EQ(icons.GetIconByIndex(0).GetWidth(), 15);
}

} // namespace
