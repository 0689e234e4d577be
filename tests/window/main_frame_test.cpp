#include "window_support/frame_fixture.h"

#include "window_support/dialogs.h"

#include "window/ids.h"

#include <wx/app.h>
#include <wx/accel.h>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/tokenzr.h>
#include <wx/utils.h>

#include <memory>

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
        { ID_Pause, "&Pause", 0, 0, "" },
        { wxID_SEPARATOR, "", 0, 0, "" },
        { ID_About, "&About...", 0, 0, "" },
        { wxID_SEPARATOR, "", 0, 0, "" },
        { ID_Exit, "&Exit", wxACCEL_CTRL, 'Q', "Ctrl+Q" },
    };
    const wxMenuItemList& list = bar->GetMenu(0)->GetMenuItems();
    ASSERT_EQ(list.size(), 9u);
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
    const int widths[] = { 0, 100, -1, -1 };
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

TEST_F(FrameShellTest, AboutShowsAnInformationBoxWithOk)
{
    SeenMessage seen;
    wxTEST_DIALOG(Command(ID_About), ExpectMessage(wxID_OK, seen));
    ASSERT_EQ(seen.shown, 1);
    EXPECT_EQ(seen.caption, "Reelpress 1.2");
    EXPECT_EQ(seen.style & (wxOK | wxYES_NO | wxCANCEL), wxOK);
    EXPECT_TRUE(seen.style & wxICON_INFORMATION);

    const wxArrayString lines = wxSplit(seen.message, '\n', '\0');
    ASSERT_GE(lines.size(), 9u);
    EXPECT_EQ(lines[0], " A ffmpeg front-end");
    EXPECT_EQ(lines[1], " ");
    for ( const wxString& line : lines )
        EXPECT_TRUE(line.StartsWith(" ")) << line;
    EXPECT_FALSE(seen.message.EndsWith("\n"));
    EXPECT_NE(seen.message.Find("the Reelpress developers"), wxNOT_FOUND);
    EXPECT_NE(lines.Last().Find("@example.org"), wxNOT_FOUND);
    EXPECT_EQ(LogText(), "");
}

TEST_F(FrameShellTest, ExitClosesTheWindow)
{
    MyFrame* frame = &Frame();
    Command(ID_Exit);
    EXPECT_TRUE(wxPendingDelete.Member(frame));
}

} // namespace
