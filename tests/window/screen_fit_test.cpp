#include "window_support/frame_fixture.h"

#include "window_support/about_dialogs.h"

#include "window/gtk/toolbar_rows.h"
#include "window/window_place.h"

#include <wx/app.h>
#include <wx/confbase.h>
#include <wx/display.h>
#include <wx/menu.h>
#include <wx/statusbr.h>

#include <gtk/gtk.h>

#include <cstdio>

// These run on screens of every size: the suite's own, and (see
// tests/CMakeLists.txt) half of a 1366x768 laptop screen, the whole of it
// at twice the scale, and 1024x768. What they check holds on each.

namespace
{

// Where GTK has put the widget, on the screen, in the screen's pixels as
// the program sees them (half the device's at GDK_SCALE=2).
wxRect OnScreen(GtkWidget* widget)
{
    GtkWidget* top = gtk_widget_get_toplevel(widget);
    int originX = 0, originY = 0;
    gdk_window_get_origin(gtk_widget_get_window(top), &originX, &originY);
    int x = 0, y = 0;
    gtk_widget_translate_coordinates(widget, top, 0, 0, &x, &y);
    GtkAllocation size;
    gtk_widget_get_allocation(widget, &size);
    return wxRect(originX + x, originY + y, size.width, size.height);
}

wxRect Screen()
{
    return wxDisplay(0u).GetGeometry();
}

// The window's narrowest at one times the scale: half of a 1366 pixel
// screen, less nothing.
const int HALF_LAPTOP_SCREEN = 683;

class ScreenFitTest : public FirstPlaceFrameTest
{
protected:
    // The frame as the program starts it: at its opening size, then fitted
    // to the screen with the place it remembers.
    void Start()
    {
        MakeFrame();
        PlaceOnScreen(&Frame());
        WaitForLayout();
    }

    // GTK lays the window out in the event loop; the bar's rows follow its
    // width, and the window's height the rows.
    void WaitForLayout()
    {
        GtkWidget* top = Frame().GetHandle();
        GtkWidget* bar = Frame().GetToolBar()->GetHandle();
        RunLoopUntil([&] {
            int wanted = 0;
            gtk_widget_get_preferred_height(bar, nullptr, &wanted);
            return gtk_widget_get_mapped(top) &&
                   gtk_widget_get_allocated_width(top) == Frame().GetClientSize().x &&
                   gtk_widget_get_allocated_height(bar) == wanted &&
                   Frame().Log()->GetSize() == Frame().GetClientSize();
        }, 20000);
        for ( int n = 0; n < 5; ++n )
            wxTheApp->Yield(true);
    }

    // Every control of the window, the widget GTK shows it by, and a name
    // for the messages.
    std::vector<std::pair<GtkWidget*, wxString>> Controls()
    {
        std::vector<std::pair<GtkWidget*, wxString>> controls;
        int n = 0;
        for ( GtkToolItem* item : ToolBarItems(Frame().GetToolBar()) )
            controls.emplace_back(GTK_WIDGET(item), wxString::Format("bar item %d", ++n));
        for ( int id : { ID_OutputLabel, ID_OutputFormat, ID_SizeLabel, ID_FrameSize,
                         ID_DeleteInput, ID_QualityLabel, ID_Quality } )
            controls.emplace_back(Frame().FindWindow(id)->GetHandle(),
                                  Frame().FindWindow(id)->GetName() + wxString::Format(" %d", id));
        controls.emplace_back(Frame().GetMenuBar()->GetHandle(), "menu bar");
        controls.emplace_back(Frame().Log()->GetHandle(), "log");
        controls.emplace_back(Frame().GetStatusBar()->GetHandle(), "status bar");
        return controls;
    }

    void ExpectEveryControlInsideScreenAndWindow()
    {
        const wxRect screen = Screen();
        const wxRect window = OnScreen(Frame().GetHandle());
        printf("[ layout   ] screen %dx%d at scale %.0f: window %dx%d, %zu bar rows\n",
               screen.width, screen.height, Frame().GetContentScaleFactor(), window.width,
               window.height, ShownRows());
        EXPECT_TRUE(screen.Contains(window)) << window.x << "," << window.y << " "
                                             << window.width << "x" << window.height;
        for ( const auto& control : Controls() )
        {
            const wxRect rect = OnScreen(control.first);
            SCOPED_TRACE(testing::Message() << control.second << " at " << rect.x << ","
                         << rect.y << " " << rect.width << "x" << rect.height);
            EXPECT_TRUE(gtk_widget_get_mapped(control.first));
            EXPECT_GT(rect.width, 0);
            EXPECT_GT(rect.height, 0);
            EXPECT_TRUE(window.Contains(rect));
            EXPECT_TRUE(screen.Contains(rect));
        }
    }

    size_t ShownRows()
    {
        size_t shown = 0;
        for ( GtkToolbar* row : ToolBarRows(Frame().GetToolBar()) )
            shown += gtk_widget_get_visible(GTK_WIDGET(row)) ? 1 : 0;
        return shown;
    }
};

TEST_F(ScreenFitTest, EveryControlInsideTheScreenAndTheWindowAtStartAndAtTheLeast)
{
    Start();
    EXPECT_LE(Frame().GetMinSize().x, HALF_LAPTOP_SCREEN);
    ExpectEveryControlInsideScreenAndWindow();

    // Snapped to the left half of the screen, or made as narrow as it goes.
    for ( int width : { Screen().width / 2, 1 } )
    {
        SCOPED_TRACE(testing::Message() << "made " << width << " wide");
        Frame().SetSize(Screen().x, Screen().y, width, Frame().GetSize().y);
        WaitForLayout();
        EXPECT_GE(Frame().GetSize().x, Frame().GetMinSize().x);
        ExpectEveryControlInsideScreenAndWindow();
    }
}

TEST_F(ScreenFitTest, OnAWideScreenTheWholeBarIsOneRow)
{
    Start();
    if ( Screen().width < OneRowWidth(Frame().GetToolBar()) + 24 )
        GTEST_SKIP() << "the screen is narrower than the whole bar";
    EXPECT_EQ(ShownRows(), 1u);
    EXPECT_GE(Frame().GetSize().x, OneRowWidth(Frame().GetToolBar()));
}

TEST_F(ScreenFitTest, AboutIsNoWiderThanTheScreenAndWrapsItsLicence)
{
    Start();
    Command(ID_About);
    ASSERT_EQ(AboutDialogs().size(), 1u);
    GtkWindow* about = GTK_WINDOW(AboutDialogs().front());
    EXPECT_TRUE(gtk_about_dialog_get_wrap_license(AboutDialogs().front()));
    RunLoopUntil([&] {
        int width = 0;
        gtk_window_get_size(about, &width, nullptr);
        return gtk_widget_get_mapped(GTK_WIDGET(about)) &&
               gtk_widget_get_allocated_width(GTK_WIDGET(about)) == width;
    }, 20000);
    const wxRect screen = Screen();
    const wxRect shown = OnScreen(GTK_WIDGET(about));
    printf("[ layout   ] About %dx%d on a %dx%d screen\n", shown.width, shown.height,
           screen.width, screen.height);
    EXPECT_LE(shown.width, screen.width);
    EXPECT_LE(shown.height, screen.height);
    gtk_dialog_response(GTK_DIALOG(about), GTK_RESPONSE_CLOSE);
    EXPECT_TRUE(RunLoopUntil([] { return AboutDialogs().empty(); }, 10000));
}

} // namespace
