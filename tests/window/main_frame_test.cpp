#include "window_support/frame_fixture.h"

#include "window_support/dialogs.h"

#include "window/about_text.h"
#include "window/ids.h"

#include <wx/app.h>
#include <wx/accel.h>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/tokenzr.h>
#include <wx/utils.h>

#include <gtk/gtk.h>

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
        { ID_Convert, "&Convert selection...", wxACCEL_CTRL, WXK_RETURN, "Ctrl+Enter" },
        { ID_Stop, "S&top", wxACCEL_NORMAL, WXK_ESCAPE, "Esc" },
        { wxID_SEPARATOR, "", 0, 0, "" },
        { ID_About, "&About...", 0, 0, "" },
        { wxID_SEPARATOR, "", 0, 0, "" },
        { ID_Exit, "&Exit", wxACCEL_CTRL, 'Q', "Ctrl+Q" },
    };
    const wxMenuItemList& list = bar->GetMenu(0)->GetMenuItems();
    ASSERT_EQ(list.size(), 8u);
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
    for ( wxSize size : { wxSize(1300, 500), wxSize(1200, 360), wxSize(1250, 600) } )
    {
        // The window may open at one of them, as it remembers its size.
        if ( Frame().GetSize() == size )
            size.x -= 40;
        const wxSize before = Frame().GetClientSize();
        Frame().SetSize(size);
        // GTK delivers the new size through the event loop.
        for ( int tries = 0; tries < 400 && Frame().GetClientSize() == before; ++tries )
        {
            wxMilliSleep(10);
            wxTheApp->Yield(true);
        }
        wxTheApp->Yield(true);
        EXPECT_NE(Frame().GetClientSize(), before);
        EXPECT_EQ(log->GetPosition(), wxPoint(0, 0));
        EXPECT_EQ(log->GetSize(), Frame().GetClientSize());
    }
}

TEST(AboutInfo, NameVersionWhatItIsItsLicenceAndWhereToReportFaults)
{
    const wxAboutDialogInfo info = AboutInfo();
    EXPECT_EQ(info.GetName(), "Reelpress");
    EXPECT_EQ(info.GetVersion(), "1.2");
    EXPECT_EQ(info.GetDescription(), "A ffmpeg front-end");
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

// The About dialogs GTK shows for the program.
std::vector<GtkAboutDialog*> AboutDialogs()
{
    std::vector<GtkAboutDialog*> dialogs;
    GList* windows = gtk_window_list_toplevels();
    for ( GList* item = windows; item; item = item->next )
        if ( GTK_IS_ABOUT_DIALOG(item->data) && gtk_widget_get_visible(GTK_WIDGET(item->data)) )
            dialogs.push_back(GTK_ABOUT_DIALOG(item->data));
    g_list_free(windows);
    return dialogs;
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
    EXPECT_STREQ(gtk_about_dialog_get_comments(about), "A ffmpeg front-end");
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
