/*
 * Checks the main window's tool bar: its items and settings controls, the layout GTK gives them at
 * several widths, the commands behind them and the pictures they show. Layout tests first wait
 * until GTK has settled and then measure each item in the bar's own coordinates, since the bar may
 * spread over several rows. The picture tests need no window and read pixels straight from the
 * resources.
 */
#include "window_support/frame_fixture.h"

#include "window/ids.h"
#include "window/gtk/gtk_widgets.h"
#include "window/gtk/toolbar_rows.h"
#include "window/images.h"

#include <wx/app.h>
#include <wx/choice.h>
#include <wx/image.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/utils.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace
{


class ToolBarTest : public FrameTest
{
protected:
    void SetUp() override
    {
        // The fake tool comes before the frame, which looks for ffmpeg as it is made and would
        // otherwise fill the log with help.
        FrameTest::SetUp();
        UseFakeFfmpeg();
        MakeFrame();
    }

    // SetValue() sends no event, so the one a user's drag would cause is sent by hand. Its number
    // is read back from the slider after the range has limited it: asked for 99, the slider holds
    // 31 and the event carries 31.
    void MoveSlider(int value)
    {
        wxSlider* slider = FindControl<wxSlider>(Frame(), ID_Quality);
        slider->SetValue(value);
        wxCommandEvent event(wxEVT_SLIDER, ID_Quality);
        event.SetEventObject(slider);
        event.SetInt(slider->GetValue());
        slider->ProcessWindowEvent(event);
    }
};

TEST_F(ToolBarTest, ItemsInOrderWithTheirIdsLabelsAndTips)
{
    wxToolBar* bar = Frame().GetToolBar();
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
    const Tool tools[] = {
        { ID_SelectFile, "Select file", "Select one file to convert" },
        { ID_SelectExtension, "Select extension",
          "Select the file extension to convert in a given folder" },
        { ID_Convert, "Convert selection", "Convert the selected file(s)" },
        { ID_Stop, "Stop", "Stop the conversion run" },
        { ID_Pause, "Pause", "Hold the conversion run" },
    };
    // Indexed by position in the bar, like the array of separators below. The entries for tools
    // and separators are null and are not looked at.
    wxControl* const controls[] = {
        nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
        FindControl<wxStaticText>(Frame(), ID_OutputLabel), FindControl<wxChoice>(Frame(), ID_OutputFormat), nullptr,
        FindControl<wxStaticText>(Frame(), ID_SizeLabel), FindControl<wxChoice>(Frame(), ID_FrameSize), nullptr,
        FindControl<wxChoice>(Frame(), ID_DeleteInput), nullptr,
        FindControl<wxStaticText>(Frame(), ID_QualityLabel), FindControl<wxSlider>(Frame(), ID_Quality), nullptr,
    };
    // True at positions 5, 8, 11, 13 and 16, counted from 0. An item added to the bar shifts both
    // arrays and the count of 17.
    const bool separator[] = { false, false, false, false, false, true, false, false, true,
                               false, false, true, false, true, false, false, true };

    // An assertion, because the loop below uses the position as index into both arrays.
    ASSERT_EQ(bar->GetToolsCount(), 17u);
    for ( int pos = 0; pos < 17; ++pos )
    {
        const wxToolBarToolBase* item = bar->GetToolByPos(pos);
        ASSERT_NE(item, nullptr);
        SCOPED_TRACE(testing::Message() << "item " << pos + 1);
        // The first five positions are the tools, in the order of the table above.
        if ( pos < 5 )
        {
            EXPECT_TRUE(item->IsButton());
            EXPECT_EQ(item->GetKind(), wxITEM_NORMAL);
            EXPECT_EQ(item->GetId(), tools[pos].id);
            EXPECT_EQ(item->GetLabel(), tools[pos].label);
            EXPECT_EQ(item->GetShortHelp(), tools[pos].tip);
            EXPECT_EQ(item->GetLongHelp(), "");
            EXPECT_TRUE(item->GetNormalBitmap().IsOk());
            // Stop and Pause wait for a run.
            EXPECT_EQ(item->IsEnabled(), tools[pos].id != ID_Stop && tools[pos].id != ID_Pause);
        }
        else if ( separator[pos] )
        {
            EXPECT_TRUE(item->IsSeparator());
        }
        else
        {
            ASSERT_TRUE(item->IsControl());
            // Compares pointers: the bar must hold the very control that is found by its id, not
            // another one like it.
            EXPECT_EQ(item->GetControl(), controls[pos]);
            EXPECT_EQ(item->GetControl()->GetParent(), bar);
        }
    }
}

TEST_F(ToolBarTest, SettingsControlsWithTheirItemsDefaultsAndTips)
{
    EXPECT_EQ(FindControl<wxStaticText>(Frame(), ID_OutputLabel)->GetLabel(), " Output ");
    EXPECT_EQ(FindControl<wxStaticText>(Frame(), ID_SizeLabel)->GetLabel(), " Frame size ");
    EXPECT_EQ(FindControl<wxStaticText>(Frame(), ID_QualityLabel)->GetLabel(), " Quality ");

    struct ChoiceCase { wxChoice* choice; int id; wxArrayString items; };
    const ChoiceCase choices[] = {
        { FindControl<wxChoice>(Frame(), ID_OutputFormat), ID_OutputFormat,
          wxSplit("MPG,MP4,MP3,AVI,YUV,MOV,MJPEG,WAV,GIF,H264,FLV", ',') },
        { FindControl<wxChoice>(Frame(), ID_FrameSize), ID_FrameSize, wxSplit("1:1,1/2,1/4,1/8", ',') },
        { FindControl<wxChoice>(Frame(), ID_DeleteInput), ID_DeleteInput,
          wxSplit("Don't delete input files,Delete input files", ',') },
    };
    for ( const ChoiceCase& c : choices )
    {
        EXPECT_EQ(c.choice->GetId(), c.id);
        // Compares the order as well as the texts, so selection 0 below means MPG, 1:1 and keeping
        // the input files.
        EXPECT_EQ(c.choice->GetStrings(), c.items);
        EXPECT_EQ(c.choice->GetSelection(), 0);
        EXPECT_EQ(c.choice->GetName(), "choice");
    }

    wxSlider* slider = FindControl<wxSlider>(Frame(), ID_Quality);
    EXPECT_EQ(slider->GetId(), ID_Quality);
    EXPECT_EQ(slider->GetMin(), 2);
    EXPECT_EQ(slider->GetMax(), 31);
    EXPECT_EQ(slider->GetValue(), 4);
    // The frame's own value has to agree from the start, before any slider event has carried it
    // over.
    EXPECT_EQ(Frame().Quality(), 4);
    const long style = slider->GetWindowStyleFlag();
    for ( long flag : { long(wxSL_HORIZONTAL), long(wxSL_AUTOTICKS), long(wxSL_LABELS), long(wxSL_TOP) } )
        EXPECT_TRUE(style & flag) << flag;
    // A tick at every value: GTK draws them only once their spacing is set.
    EXPECT_EQ(slider->GetTickFreq(), 1);

    // Without a tip GetToolTipText() would just give an empty text; this tells a missing tip from
    // a wrong one.
    ASSERT_NE(slider->GetToolTip(), nullptr);
    ASSERT_NE(FindControl<wxStaticText>(Frame(), ID_QualityLabel)->GetToolTip(), nullptr);
    // Which formats the quality is for: all that have one.
    const wxString qualityTip = "2 is the best, 31 the smallest; all formats but WAV, YUV, GIF";
    EXPECT_EQ(slider->GetToolTipText(), qualityTip);
    EXPECT_EQ(FindControl<wxStaticText>(Frame(), ID_QualityLabel)->GetToolTipText(), qualityTip);
    // The casts give the list one element type, since choices and labels have different classes.
    for ( wxWindow* w : { (wxWindow*)FindControl<wxChoice>(Frame(), ID_OutputFormat), (wxWindow*)FindControl<wxChoice>(Frame(), ID_FrameSize),
                          (wxWindow*)FindControl<wxChoice>(Frame(), ID_DeleteInput), (wxWindow*)FindControl<wxStaticText>(Frame(), ID_OutputLabel) } )
        EXPECT_EQ(w->GetToolTip(), nullptr);
}

// The screen the layout is made for: 1024 pixels wide, GTK's own theme
// and font. Part of it goes to a window manager's borders.
const int SCREEN_WIDTH = 1024;
// Taken off the screen width, this leaves 1000 pixels for the frame.
const int BORDER_ROOM = 24;

// Every item of the bar, tools and separators included, where GTK has
// put it, in the bar's coordinates, whatever row shows it.
std::vector<wxRect> ItemRects(wxToolBar* bar)
{
    // Filled in the order of the bar's items, which the checks of neighbours rely on.
    std::vector<wxRect> rects;
    GtkWidget* outer = bar->GetHandle();
    for ( GtkToolItem* toolItem : ToolBarItems(bar) )
    {
        GtkWidget* item = GTK_WIDGET(toolItem);
        GtkAllocation size;
        gtk_widget_get_allocation(item, &size);
        int x = 0, y = 0;
        // The allocation supplies the size, but the place has to be translated into the bar's
        // coordinates, because items in different rows do not share a direct parent.
        gtk_widget_translate_coordinates(item, outer, 0, 0, &x, &y);
        rects.push_back(wxRect(x, y, size.width, size.height));
    }
    return rects;
}

// GTK lays the window out in the event loop, after it is shown or resized;
// the bar's rows follow the width, and their places the rows.
void WaitForLayout(MyFrame& frame, int width)
{
    // Waits until two passes in a row give the same places, at the wanted width and height. It
    // gives up after 2000 tries with 10 ms of sleep each, about 20 seconds, and reports nothing
    // itself; the caller's checks then fail on the unfinished layout.
    GtkWidget* bar = frame.GetToolBar()->GetHandle();
    std::vector<wxRect> before;
    for ( int tries = 0; tries < 2000; ++tries )
    {
        wxTheApp->Yield(true);
        int wanted = 0;
        // The natural height for the present rows; while the bar has been given another one, GTK
        // is not done.
        gtk_widget_get_preferred_height(bar, nullptr, &wanted);
        const std::vector<wxRect> rects = ItemRects(frame.GetToolBar());
        // On the first pass the earlier list is empty, so at least two are needed. The last item
        // still at x 0 means that the bar has not been laid out yet.
        if ( frame.GetSize().x == width && !rects.empty() && rects.back().x > 0 &&
             gtk_widget_get_allocated_height(bar) == wanted && rects == before )
            break;
        before = rects;
        wxMilliSleep(10);
    }
    wxTheApp->Yield(true);
}

// Nothing of the bar lies outside the window or on top of its neighbour,
// and the window itself fits the screen.
void ExpectWholeBarShown(MyFrame& frame)
{
    // Walks the items in order and keeps the right edge of the row and the lowest edge seen so
    // far. The failed size assertion leaves this helper, not the test that called it.
    wxToolBar* bar = frame.GetToolBar();
    const int clientWidth = frame.GetClientSize().x;
    EXPECT_LE(frame.GetSize().x, SCREEN_WIDTH - BORDER_ROOM);
    EXPECT_LE(bar->GetBestSize().x, clientWidth);
    const std::vector<wxRect> rects = ItemRects(bar);
    ASSERT_EQ(rects.size(), bar->GetToolsCount());
    // In their order, row by row: each right of the one before in its row,
    // or a row further down.
    int right = 0;
    int rowTop = 0;
    // Starting at -1 lets the first row begin at any y from 0 on.
    int rowBottom = -1;
    for ( size_t n = 0; n < rects.size(); ++n )
    {
        SCOPED_TRACE(testing::Message() << "item " << n + 1 << " at " << rects[n].x
                     << "+" << rects[n].width << ", " << rects[n].y);
        EXPECT_GT(rects[n].width, 0);
        if ( rects[n].y != rowTop )
        {
            // A new row has to start below the lowest pixel of those above, or the two would
            // overlap.
            EXPECT_GT(rects[n].y, rowBottom);
            rowTop = rects[n].y;
            right = 0;
        }
        EXPECT_GE(rects[n].x, right);
        EXPECT_LE(rects[n].GetRight(), clientWidth - 1);
        // GetRight() is the last pixel inside the rectangle: an item at x 10 and 50 wide ends at
        // 59, so its neighbour may start at 60.
        right = rects[n].GetRight() + 1;
        // Kept across rows and never lowered, so a tall item anywhere above counts.
        rowBottom = std::max(rowBottom, rects[n].GetBottom());
    }
    // The controls inside their items: the whole control is shown.
    for ( wxWindow* control : { (wxWindow*)FindControl<wxStaticText>(frame, ID_OutputLabel), (wxWindow*)FindControl<wxChoice>(frame, ID_OutputFormat),
                                (wxWindow*)FindControl<wxStaticText>(frame, ID_SizeLabel), (wxWindow*)FindControl<wxChoice>(frame, ID_FrameSize),
                                (wxWindow*)FindControl<wxChoice>(frame, ID_DeleteInput), (wxWindow*)FindControl<wxStaticText>(frame, ID_QualityLabel),
                                (wxWindow*)FindControl<wxSlider>(frame, ID_Quality) } )
    {
        // The item around a control may fit while the control sticks out of it, so the control is
        // measured too.
        const wxRect rect = control->GetRect();
        EXPECT_GE(rect.x, 0) << control->GetName();
        EXPECT_LE(rect.GetRight(), clientWidth - 1) << control->GetName();
        EXPECT_TRUE(control->IsShownOnScreen()) << control->GetName();
    }
}

TEST_F(ToolBarTest, EveryControlShowsItsLongestEntry)
{
    // The given sizes are the least; each control grows to what its
    // longest entry needs.
    struct SizeCase { wxWindow* control; wxSize given; };
    // The sizes given are lower limits, not exact ones, because the font decides how much an entry
    // needs.
    const SizeCase cases[] = {
        { FindControl<wxChoice>(Frame(), ID_OutputFormat), wxSize(50, 40) },
        { FindControl<wxChoice>(Frame(), ID_FrameSize), wxSize(40, 40) },
        { FindControl<wxChoice>(Frame(), ID_DeleteInput), wxSize(130, 40) },
        { FindControl<wxSlider>(Frame(), ID_Quality), wxSize(108, 40) },
    };
    for ( const SizeCase& c : cases )
    {
        const wxSize size = c.control->GetSize();
        const wxSize best = c.control->GetBestSize();
        EXPECT_GE(size.x, c.given.x) << c.control->GetName();
        EXPECT_GE(size.y, c.given.y) << c.control->GetName();
        // The best width is what the control asks for to show its longest entry; less would cut it
        // off.
        EXPECT_GE(size.x, best.x) << c.control->GetName();
    }
    EXPECT_EQ(Frame().GetSize().y, 300);
}

TEST_F(ToolBarTest, TheWindowAndTheWholeBarFitA1024PixelScreen)
{
    const int width = Frame().GetSize().x;
    WaitForLayout(Frame(), width);
    // The window opens as wide as the whole bar on one row needs, never
    // narrower than it asked for; it may be made narrower.
    EXPECT_GE(width, 830);
    // The opening width must cover all items side by side, which is what puts them on one row in
    // the check further down.
    EXPECT_GE(width, OneRowWidth(Frame().GetToolBar()));
    EXPECT_LT(Frame().GetMinSize().x, width);
    ExpectWholeBarShown(Frame());
    const std::vector<wxRect> rects = ItemRects(Frame().GetToolBar());
    // On a single row all items share the y of the first.
    for ( const wxRect& rect : rects )
        EXPECT_EQ(rect.y, rects.front().y) << "all on one row";
    // Printed for whoever reads the test output; no check depends on it.
    printf("[ layout   ] window %d px; bar items:", width);
    for ( const wxRect& rect : ItemRects(Frame().GetToolBar()) )
        printf(" %d", rect.width);
    printf("\n");
}

TEST_F(ToolBarTest, AtItsMinimumWidthNothingIsCutOff)
{
    const wxSize minimum = Frame().GetMinSize();
    // An unset minimum is -1 and would pass the upper limit below unnoticed.
    ASSERT_GT(minimum.x, 0);
    // Half a laptop screen and less: the settings on rows of their own.
    EXPECT_LE(minimum.x, 683);
    // Asks for far less than is allowed, so the frame stops at its minimum; the wait is therefore
    // for that width and not for 1.
    Frame().SetSize(1, 1);
    WaitForLayout(Frame(), minimum.x);
    EXPECT_EQ(Frame().GetSize().y, minimum.y);
    EXPECT_EQ(Frame().GetSize().x, minimum.x);
    ExpectWholeBarShown(Frame());
    // Below the bar the log keeps a few lines.
    EXPECT_GE(Frame().Log()->GetSize().y, 60);
}

TEST_F(ToolBarTest, PausedTheBarStillFitsAndNothingOnItMoves)
{
    Put("a.MOV");
    // Keeps the fake conversion going while the paused bar is laid out and measured; a run that
    // ended would bring the old label back.
    SetFake("FAKE_SLEEP", "30");
    Frame().SelectFiles({ InFolder("a.MOV") });
    const int width = Frame().GetSize().x;
    WaitForLayout(Frame(), width);
    // Taken after the layout has settled, or the comparison would show the window opening and not
    // the effect of the pause.
    const std::vector<wxRect> before = ItemRects(Frame().GetToolBar());

    Command(ID_Convert);
    Command(ID_Pause);
    // The longer label is what could push the other items aside, so the test makes sure that it is
    // really there.
    ASSERT_EQ(Frame().GetToolBar()->FindById(ID_Pause)->GetLabel(), "Continue");
    WaitForLayout(Frame(), width);
    ExpectWholeBarShown(Frame());
    EXPECT_EQ(ItemRects(Frame().GetToolBar()), before);
    // Ends the held conversion, so that WaitForRun() need not sit out the sleep.
    Command(ID_Stop);
    WaitForRun();
}

TEST_F(ToolBarTest, TheSliderIsMirroredIntoTheQuality)
{
    // Both ends of the range and one value between them.
    for ( int value : { 2, 31, 17 } )
    {
        MoveSlider(value);
        EXPECT_EQ(Frame().Quality(), value);
    }
    // Its range is the limit: nothing outside 2 to 31 can be reached.
    MoveSlider(0);
    EXPECT_EQ(Frame().Quality(), 2);
    MoveSlider(99);
    EXPECT_EQ(Frame().Quality(), 31);
}

TEST_F(ToolBarTest, AToolClickIsTheMenuCommand)
{
    // No file is selected, so the Convert command answers with a line in the log, enough to show
    // that the click arrived.
    wxCommandEvent click(wxEVT_TOOL, ID_Convert);
    click.SetEventObject(Frame().GetToolBar());
    // Sent to the bar, the event travels up to the frame, and wxEVT_TOOL is the same event type as
    // a menu command.
    Frame().GetToolBar()->ProcessWindowEvent(click);
    EXPECT_EQ(LogText(), "Make a selection first\n");
}

// The alpha of the pixel, 255 for an opaque image.
int AlphaAt(const wxImage& image, int x, int y)
{
    // GetAlpha() may be called only on an image that has an alpha channel, so that is asked first.
    return image.HasAlpha() ? image.GetAlpha(x, y) : 255;
}

TEST(ResourceImages, ToolPicturesAreSharpAndTransparentAtEveryScale)
{
    // The hole is given in the 20 pixel picture and multiplied by the scale below: (10, 10)
    // becomes (20, 20) at twice the size. A negative x means that the picture has none to check.
    struct ImageCase { const char* name; wxPoint hole; };
    // The cog's hole shows the background, as does every corner.
    for ( const ImageCase& c : { ImageCase{ "IDB_LOAD_VIDEO", wxPoint(-1, -1) },
                                 ImageCase{ "IDB_LOAD_FOLDER", wxPoint(-1, -1) },
                                 ImageCase{ "IDB_CONVERT", wxPoint(10, 10) },
                                 ImageCase{ "IDB_STOP", wxPoint(-1, -1) },
                                 ImageCase{ "IDB_PAUSE", wxPoint(-1, -1) } } )
    {
        SCOPED_TRACE(c.name);
        const wxBitmapBundle bundle = ResourceImage(c.name);
        ASSERT_TRUE(bundle.IsOk());
        EXPECT_EQ(bundle.GetDefaultSize(), wxSize(20, 20));
        const wxBitmap bitmap = bundle.GetBitmap(bundle.GetDefaultSize());
        ASSERT_TRUE(bitmap.IsOk());
        EXPECT_EQ(bitmap.GetSize(), wxSize(20, 20));

        for ( int scale : { 1, 2 } )
        {
            const int side = 20 * scale;
            const wxImage image = bundle.GetBitmap(wxSize(side, side)).ConvertToImage();
            ASSERT_EQ(image.GetSize(), wxSize(side, side)) << "scale " << scale;
            ASSERT_TRUE(image.HasAlpha()) << "scale " << scale;
            for ( const wxPoint& corner : { wxPoint(0, 0), wxPoint(side - 1, 0),
                                            wxPoint(0, side - 1), wxPoint(side - 1, side - 1) } )
                EXPECT_EQ(AlphaAt(image, corner.x, corner.y), 0) << "scale " << scale;
            // Transparent corners alone would also fit an empty picture, so more than a quarter of
            // the pixels must be opaque: over 100 of 400, or over 400 of 1600 at twice the size.
            int opaque = 0;
            for ( int y = 0; y < side; ++y )
                for ( int x = 0; x < side; ++x )
                    opaque += AlphaAt(image, x, y) == 255;
            EXPECT_GT(opaque, side * side / 4) << "scale " << scale;
            if ( c.hole.x >= 0 )
            {
                EXPECT_EQ(AlphaAt(image, c.hole.x * scale, c.hole.y * scale), 0);
            }
        }
        // Drawn afresh at twice the size rather than doubled pixel by pixel:
        // the edge gets pixels of its own.
        const wxImage big = bundle.GetBitmap(wxSize(40, 40)).ConvertToImage();
        // Looks at each block of two by two pixels. Plain doubling makes the four equal, so a
        // block whose diagonal pair differs in alpha was drawn at the larger size. More than 10 of
        // the 400 blocks have to differ.
        int differ = 0;
        for ( int y = 0; y < 40; y += 2 )
            for ( int x = 0; x < 40; x += 2 )
            {
                if ( big.GetAlpha(x, y) != big.GetAlpha(x + 1, y + 1) )
                    ++differ;
            }
        EXPECT_GT(differ, 10);
    }

    const wxIconBundle icons = ResourceIcons("IDI_APPLICATION");
    ASSERT_GE(icons.GetIconCount(), 5u);
    // FALLBACK_NONE rules out a neighbouring size, so the 48 pixel icon itself must be in the
    // bundle.
    EXPECT_EQ(icons.GetIcon(wxSize(48, 48), wxIconBundle::FALLBACK_NONE).GetWidth(), 48);

    // An unknown name gives an empty result that the caller can test for.
    EXPECT_FALSE(ResourceImage("IDB_UNKNOWN").IsOk());
    EXPECT_EQ(ResourceIcons("IDI_UNKNOWN").GetIconCount(), 0u);
}

TEST_F(ToolBarTest, TheFrameHasItsIconAtEverySize)
{
    const wxIconBundle& icons = Frame().GetIcons();
    ASSERT_GE(icons.GetIconCount(), 5u);
    // The first icon in the bundle is the 16 pixel one; code that goes by index depends on this
    // order.
    EXPECT_EQ(icons.GetIconByIndex(0).GetWidth(), 16);
}

} // namespace
