#include "window_support/frame_fixture.h"

#include "window/window_place.h"

#include <wx/app.h>
#include <wx/config.h>
#include <wx/display.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include <stdlib.h>

namespace
{

TEST(FitInside, MovesAndShrinksIntoTheArea)
{
    const wxRect area(0, 30, 1024, 738);
    const wxSize minimum(950, 150);
    struct Case { wxRect window; wxRect want; };
    const Case cases[] = {
        // Already inside: untouched.
        { wxRect(10, 40, 960, 300), wxRect(10, 40, 960, 300) },
        // Hanging over the right and bottom edges: moved back.
        { wxRect(300, 600, 960, 300), wxRect(64, 468, 960, 300) },
        // Left of and above the area, as on a screen that is gone.
        { wxRect(-2000, -500, 960, 300), wxRect(0, 30, 960, 300) },
        { wxRect(5000, 4000, 960, 300), wxRect(64, 468, 960, 300) },
        // Larger than the area: as large as it.
        { wxRect(0, 0, 1600, 1200), wxRect(0, 30, 1024, 738) },
        // Never below the minimum, even where the area is smaller.
        { wxRect(0, 0, 600, 100), wxRect(0, 30, 950, 150) },
    };
    for ( const Case& c : cases )
    {
        const wxRect got = FitInside(c.window, area, minimum);
        EXPECT_EQ(got, c.want) << c.window.x << "," << c.window.y << " " << c.window.width
                               << "x" << c.window.height;
    }
    // A minimum wider than the area: the left edge stays on the screen.
    EXPECT_EQ(FitInside(wxRect(500, 40, 1100, 300), area, wxSize(1100, 150)),
              wxRect(0, 40, 1100, 300));
}

class WindowPlaceTest : public FirstPlaceFrameTest
{
protected:
    // Opens the window as the program does, lets the test move it, closes it.
    wxRect OpenAndClose(void (*change)(MyFrame*))
    {
        MyFrame* frame = new MyFrame("Reelpress 1.2", wxSize(830, 300));
        PlaceOnScreen(frame);
        frame->Show(true);
        Settle();
        if ( change )
        {
            change(frame);
            Settle();
        }
        const wxRect rect = frame->GetRect();
        // The window keeps its place when it is really gone, at idle time.
        frame->Destroy();
        wxTheApp->ProcessPendingEvents();
        wxTheApp->ProcessIdle();
        return rect;
    }

    static void Settle()
    {
        for ( int n = 0; n < 20; ++n )
        {
            wxTheApp->Yield(true);
            wxMilliSleep(5);
        }
    }
};

TEST_F(WindowPlaceTest, TheWindowComesBackWhereItWasLeft)
{
    const wxRect first = OpenAndClose([](MyFrame* frame) {
        frame->SetSize(wxRect(40, 50, frame->GetMinSize().x + 30, 420));
    });
    const wxRect second = OpenAndClose(nullptr);
    EXPECT_EQ(second, first);
    EXPECT_EQ(second.height, 420);
}

TEST_F(WindowPlaceTest, AWindowLeftOffTheScreenComesBackInsideIt)
{
    const wxRect area = wxDisplay(0u).GetClientArea();
    OpenAndClose([](MyFrame* frame) {
        const wxRect area = wxDisplay(0u).GetClientArea();
        frame->SetSize(wxRect(area.GetRight() - 100, 60, frame->GetMinSize().x, 2 * area.height));
    });
    const wxRect back = OpenAndClose(nullptr);
    EXPECT_TRUE(area.Contains(back)) << back.x << "," << back.y << " " << back.width << "x"
                                     << back.height;
}

TEST(TestHome, TheProgramsSettingsStayOutOfTheRealHome)
{
    // The test program gives itself a home of its own (test_main.cpp).
    wxString home;
    ASSERT_TRUE(wxGetEnv("HOME", &home));
    EXPECT_TRUE(home.StartsWith(wxFileName::GetTempDir())) << home;
    wxString config;
    ASSERT_TRUE(wxGetEnv("XDG_CONFIG_HOME", &config));
    EXPECT_TRUE(config.StartsWith(home)) << config;
}

} // namespace
