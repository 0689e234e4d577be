#include "window_support/frame_fixture.h"

#include "window_support/about_dialogs.h"
#include "window_support/dialogs.h"

#include "window/about_text.h"
#include "window/ids.h"

#include <wx/app.h>
#include <wx/accel.h>
#include <wx/display.h>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/tokenzr.h>
#include <wx/utils.h>

#include <gtk/gtk.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace
{

class FrameShellTest : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        UseFakeFfmpeg();
        MakeFrame();
    }

    // The frame's window as the X server has it (through GDK): whether it
    // is on the screen, its size, and the size GTK last laid it out at.
    struct OnScreen
    {
        bool viewable = false;
        wxSize size;
        wxSize allocated;
    };
    OnScreen WindowSystemSize()
    {
        OnScreen seen;
        GtkWidget* widget = static_cast<GtkWidget*>(Frame().GetHandle());
        GdkWindow* window = gtk_widget_get_window(widget);
        if ( !window )
            return seen;
        seen.viewable = gdk_window_is_viewable(window);
        seen.size = wxSize(gdk_window_get_width(window), gdk_window_get_height(window));
        seen.allocated = wxSize(gtk_widget_get_allocated_width(widget),
                                gtk_widget_get_allocated_height(widget));
        return seen;
    }
};

TEST_F(FrameShellTest, TitleMenuAndEmptyStatusBar)
{
    EXPECT_EQ(Frame().GetTitle(), "Reelpress 1.2");

    wxMenuBar* bar = Frame().GetMenuBar();
    ASSERT_EQ(bar->GetMenuCount(), 1u);
    EXPECT_EQ(bar->GetMenuLabel(0), "&File");
    // The texts stay as they were; the shortcuts come after a tab.
    struct Item { int id; const char* label; int flags; int key; const char* shown; };
    const Item items[] = {
        { ID_SelectFile, "&Select file...", wxACCEL_CTRL, 'O', "Ctrl+O" },
        { ID_SelectExtension, "&Select extension...", wxACCEL_CTRL | wxACCEL_SHIFT, 'O',
          "Ctrl+Shift+O" },
        { ID_SelectFolder, "Select &folder...", wxACCEL_CTRL | wxACCEL_SHIFT, 'F',
          "Ctrl+Shift+F" },
        { ID_Convert, "&Convert selection...", wxACCEL_CTRL, WXK_RETURN, "Ctrl+Enter" },
        { ID_Stop, "S&top", wxACCEL_NORMAL, WXK_ESCAPE, "Esc" },
        { ID_Pause, "&Pause", 0, 0, "" },
        { ID_SaveMenu, "Save converted c&lips", 0, 0, "" },
        { wxID_SEPARATOR, "", 0, 0, "" },
        { ID_About, "&About...", 0, 0, "" },
        { wxID_SEPARATOR, "", 0, 0, "" },
        { ID_Exit, "&Exit", wxACCEL_CTRL, 'Q', "Ctrl+Q" },
    };
    const wxMenuItemList& list = bar->GetMenu(0)->GetMenuItems();
    ASSERT_EQ(list.size(), 11u);
    size_t n = 0;
    for ( const wxMenuItem* item : list )
    {
        const Item& want = items[n++];
        SCOPED_TRACE(testing::Message() << "item " << n);
        EXPECT_EQ(item->GetId(), want.id);
        if ( want.id == wxID_SEPARATOR )
        {
            EXPECT_TRUE(item->IsSeparator());
            continue;
        }
        EXPECT_EQ(item->GetItemLabel().BeforeFirst('\t'), want.label);
        EXPECT_EQ(item->GetKind(), wxITEM_NORMAL);
        EXPECT_EQ(item->GetHelp(), "");
        std::unique_ptr<wxAcceleratorEntry> accel(item->GetAccel());
        if ( !want.key )
        {
            EXPECT_EQ(accel, nullptr);
            continue;
        }
        ASSERT_NE(accel, nullptr);
        EXPECT_EQ(accel->GetFlags(), want.flags);
        EXPECT_EQ(accel->GetKeyCode(), want.key);
        EXPECT_EQ(accel->ToString(), want.shown);
    }
    // Stop, and with it its Escape, is off until a run is under way.
    EXPECT_FALSE(bar->IsEnabled(ID_Stop));
    EXPECT_FALSE(bar->IsEnabled(ID_Pause));

    wxStatusBar* status = Frame().GetStatusBar();
    ASSERT_EQ(status->GetFieldsCount(), 4);
    // Field 1 holds a run's gauge, wide enough to read at a glance.
    const int widths[] = { 0, 180, -1, -1 };
    for ( int field = 0; field < 4; ++field )
    {
        EXPECT_EQ(status->GetStatusWidth(field), widths[field]);
        EXPECT_EQ(status->GetStatusText(field), "");
    }
    wxRect first;
    ASSERT_TRUE(status->GetFieldRect(0, first));
    EXPECT_LE(first.width, 0);
}

TEST_F(FrameShellTest, TheLogIsAReadOnlyMultiLineControl)
{
    wxTextCtrl* log = Frame().Log();
    ASSERT_NE(log, nullptr);
    EXPECT_TRUE(log->IsMultiLine());
    EXPECT_FALSE(log->IsEditable());
    EXPECT_EQ(FindControl<wxChoice>(Frame(), ID_OutputFormat)->GetCount(), 11u);
}

TEST_F(FrameShellTest, TheLogCoversTheClientAreaAfterEveryResize)
{
    wxTextCtrl* log = Frame().Log();
    // Before it is on the screen the frame has no size of the window
    // system's to change.
    ASSERT_TRUE(RunLoopUntil([this] { return WindowSystemSize().viewable; }, 20000))
        << "the frame did not show";

    // Sizes the screen holds and the frame allows: a window manager cuts a
    // larger one to the screen, the frame keeps to its minimum, and the
    // size it has already would not change. Where the screen is smaller
    // than the minimum, a little above it.
    int display = wxDisplay::GetFromWindow(&Frame());
    const wxRect area = wxDisplay(display == wxNOT_FOUND ? 0 : display).GetClientArea();
    const wxSize least = Frame().GetMinSize();
    const wxSize room(std::max(area.width - least.x, 60), std::max(area.height - least.y, 60));
    for ( const wxSize& quarters : { wxSize(3, 2), wxSize(2, 1), wxSize(4, 3) } )
    {
        wxSize size(least.x + room.x * quarters.x / 4, least.y + room.y * quarters.y / 4);
        // The window may open at one of them, as it remembers its size.
        if ( size == Frame().GetSize() )
            size.x -= 2;
        const wxSize before = WindowSystemSize().size;
        Frame().SetSize(size);
        // wxWidgets takes the size it asks for as the frame's at once; the
        // window system's answer comes through the event loop, perhaps
        // after the answer to an earlier request at the old size, and then
        // GTK lays the frame out at the size it got.
        const bool changed = RunLoopUntil([&] {
            const OnScreen now = WindowSystemSize();
            return now.size != before && now.allocated == now.size;
        }, 20000);
        const OnScreen now = WindowSystemSize();
        SCOPED_TRACE(testing::Message() << "asked for " << size.x << "x" << size.y
                                        << ", the window system has " << now.size.x << "x"
                                        << now.size.y);
        EXPECT_TRUE(changed) << "the window system kept the frame at its size for 20 s";
        EXPECT_EQ(log->GetPosition(), wxPoint(0, 0));
        EXPECT_EQ(log->GetSize(), Frame().GetClientSize());
    }
}

TEST(AboutInfo, NameVersionWhatItIsItsLicenceAndWhereToReportFaults)
{
    const wxAboutDialogInfo info = AboutInfo();
    EXPECT_EQ(info.GetName(), "Reelpress");
    EXPECT_EQ(info.GetVersion(), "1.2");
    EXPECT_EQ(info.GetDescription(), "Shrinks camera video clips with FFmpeg");
    EXPECT_TRUE(info.GetCopyright().Contains("2026 Reelpress developers")) << info.GetCopyright();
    // The licence of packaging/copyright, whole.
    EXPECT_TRUE(info.GetLicence().StartsWith("MIT License\n"));
    EXPECT_TRUE(info.GetLicence().Contains("Permission is hereby granted, free of charge"));
    EXPECT_TRUE(info.GetLicence().Contains("OTHER DEALINGS IN THE SOFTWARE.")) << info.GetLicence();
    // The project's page, in place of an e-mail address that reaches nobody.
    EXPECT_TRUE(info.HasWebSite());
    EXPECT_EQ(info.GetWebSiteURL(), "https://example.org/reelpress");
    EXPECT_EQ(info.GetWebSiteDescription(), "Report faults and send comments");
    for ( const wxString& text : { info.GetDescription(), info.GetCopyright(), info.GetLicence(),
                                   info.GetWebSiteURL(), info.GetWebSiteDescription() } )
        EXPECT_FALSE(text.Contains("@")) << text;
    EXPECT_TRUE(info.GetIcon().IsOk());
}

TEST_F(FrameShellTest, AboutOpensTheDesktopsAboutDialogWithoutHoldingUpTheWindow)
{
    ASSERT_TRUE(AboutDialogs().empty());
    // It returns at once: the dialog is not modal, and no dialog hook meets it.
    Command(ID_About);
    std::vector<GtkAboutDialog*> open = AboutDialogs();
    ASSERT_EQ(open.size(), 1u);
    GtkAboutDialog* about = open[0];
    EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(about)), "About Reelpress");
    EXPECT_STREQ(gtk_about_dialog_get_program_name(about), "Reelpress");
    EXPECT_STREQ(gtk_about_dialog_get_version(about), "1.2");
    EXPECT_STREQ(gtk_about_dialog_get_comments(about), "Shrinks camera video clips with FFmpeg");
    EXPECT_STREQ(gtk_about_dialog_get_website(about), "https://example.org/reelpress");
    EXPECT_NE(gtk_about_dialog_get_license(about), nullptr);
    EXPECT_EQ(gtk_window_get_transient_for(GTK_WINDOW(about)),
              GTK_WINDOW(Frame().GetHandle()));

    // A second About brings the same dialog back rather than another one.
    Command(ID_About);
    EXPECT_EQ(AboutDialogs().size(), 1u);

    // Its Close button ends it.
    gtk_dialog_response(GTK_DIALOG(about), GTK_RESPONSE_CLOSE);
    EXPECT_TRUE(RunLoopUntil([] { return AboutDialogs().empty(); }, 10000));
    EXPECT_EQ(LogText(), "");
}

TEST_F(FrameShellTest, ExitClosesTheWindow)
{
    MyFrame* frame = &Frame();
    Command(ID_Exit);
    EXPECT_TRUE(wxPendingDelete.Member(frame));
}

} // namespace
