#include "window_support/frame_fixture.h"

#include "engine/texts/log_texts.h"
#include "window/gtk/gtk_widgets.h"
#include "window/gtk/log_hint.h"
#include "window/gtk/toolbar_rows.h"

#include <wx/app.h>
#include <wx/dnd.h>
#include <wx/statusbr.h>

#include <gtk/gtk.h>

#include <algorithm>

namespace
{

class KeyboardTest : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        UseFakeFfmpeg();
        MakeFrame();
        RunLoopUntil([this] { return gtk_widget_get_mapped(Frame().Log()->GetHandle()); }, 20000);
        wxTheApp->Yield(true);
    }

    // A key as the keyboard sends it to the window: through GTK's own
    // handling of the event, to whichever widget has the focus.
    void Press(guint keyval, guint state = 0)
    {
        GtkWidget* top = Frame().GetHandle();
        GdkDisplay* display = gtk_widget_get_display(top);
        GdkEvent* event = gdk_event_new(GDK_KEY_PRESS);
        event->key.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(top)));
        event->key.send_event = TRUE;
        event->key.time = GDK_CURRENT_TIME;
        event->key.keyval = keyval;
        event->key.state = state;
        GdkKeymapKey* keys = nullptr;
        gint count = 0;
        if ( gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(display), keyval,
                                               &keys, &count) && count > 0 )
        {
            event->key.hardware_keycode = keys[0].keycode;
            event->key.group = keys[0].group;
        }
        g_free(keys);
        gdk_event_set_device(event, gdk_seat_get_keyboard(gdk_display_get_default_seat(display)));
        gtk_main_do_event(event);
        event->type = GDK_KEY_RELEASE;
        gtk_main_do_event(event);
        gdk_event_free(event);
        wxTheApp->Yield(true);
    }

    GtkWidget* Focus()
    {
        return gtk_window_get_focus(GTK_WINDOW(Frame().GetHandle()));
    }

    // Each stop of the Tab chain as the user sees it: the tools that can
    // be used, then every setting, then the log, in the order shown.
    std::vector<std::pair<GtkWidget*, wxString>> Stops()
    {
        wxToolBar* bar = Frame().GetToolBar();
        const std::vector<GtkToolItem*> items = ToolBarItems(bar);
        std::vector<std::pair<GtkWidget*, wxString>> stops;
        // Stop and Pause wait for a run.
        for ( int id : { ID_SelectFile, ID_SelectExtension, ID_Convert } )
            stops.emplace_back(GTK_WIDGET(items.at(bar->GetToolPos(id))),
                               bar->FindById(id)->GetLabel());
        for ( int id : { ID_OutputFormat, ID_FrameSize, ID_DeleteInput, ID_Quality } )
            stops.emplace_back(Frame().FindWindow(id)->GetHandle(), wxString::Format("control %d", id));
        stops.emplace_back(Frame().Log()->GetHandle(), "log");
        return stops;
    }

    // Which stop holds the focus, -1 for none.
    int FocusedStop()
    {
        GtkWidget* focus = Focus();
        const auto stops = Stops();
        for ( size_t n = 0; n < stops.size(); ++n )
            if ( focus && (focus == stops[n].first || gtk_widget_is_ancestor(focus, stops[n].first)) )
                return static_cast<int>(n);
        return -1;
    }

    void FocusStop(int stop)
    {
        for ( size_t n = 0; n <= Stops().size() && FocusedStop() != stop; ++n )
            Press(GDK_KEY_Tab);
        ASSERT_EQ(FocusedStop(), stop);
    }
};

TEST_F(KeyboardTest, TabReachesEveryControlOnceInOrderAndComesBack)
{
    const size_t count = Stops().size();
    // From wherever the focus is at the start (the log, or nothing yet).
    Press(GDK_KEY_Tab);
    const int first = FocusedStop();
    ASSERT_GE(first, 0);
    std::vector<int> forward = { first };
    for ( size_t n = 1; n <= count; ++n )
    {
        Press(GDK_KEY_Tab);
        forward.push_back(FocusedStop());
        // The ring is drawn from the first key on.
        EXPECT_TRUE(gtk_window_get_focus_visible(GTK_WINDOW(Frame().GetHandle())));
    }
    // Every stop once, each the one after the last, and round to the first.
    for ( size_t n = 0; n < count; ++n )
        EXPECT_EQ(forward[n], int((first + n) % count)) << "Tab " << n + 1 << ": "
                                                          << Stops()[(first + n) % count].second;
    EXPECT_EQ(forward[count], first);

    for ( size_t n = 1; n <= count; ++n )
    {
        Press(GDK_KEY_ISO_Left_Tab, GDK_SHIFT_MASK);
        EXPECT_EQ(FocusedStop(), int((first + count - n) % count)) << "Shift+Tab " << n;
    }
}

TEST_F(KeyboardTest, DuringARunTheStopAndPauseToolsAreOnTheChain)
{
    Put("a.MOV");
    SetFake("FAKE_SLEEP", "30");
    Frame().SelectFiles({ InFolder("a.MOV") });
    Command(ID_Convert);
    ASSERT_TRUE(Frame().RunGoingOn());
    // Stop and Pause now, the settings after them; the selection tools are
    // held for the run.
    wxToolBar* bar = Frame().GetToolBar();
    std::vector<int> reached;
    for ( int n = 0; n < 12; ++n )
    {
        Press(GDK_KEY_Tab);
        for ( int id : { ID_Stop, ID_Pause } )
        {
            GtkWidget* item = GTK_WIDGET(ToolBarItems(bar).at(bar->GetToolPos(id)));
            if ( Focus() && gtk_widget_is_ancestor(Focus(), item) )
                reached.push_back(id);
        }
    }
    EXPECT_NE(std::find(reached.begin(), reached.end(), ID_Stop), reached.end());
    EXPECT_NE(std::find(reached.begin(), reached.end(), ID_Pause), reached.end());
    Command(ID_Stop);
    WaitForRun();
}

TEST_F(KeyboardTest, TheArrowsChangeTheSliderOnlyWhenItHasTheFocus)
{
    const int slider = 6;
    ASSERT_EQ(Frame().Quality(), 4);
    // On a tool, on a choice, on the log: the arrows reach no other control
    // and move the focus nowhere.
    for ( int stop : { 2, 5, 7 } )
    {
        FocusStop(stop);
        for ( guint key : { GDK_KEY_Right, GDK_KEY_Left, GDK_KEY_Right } )
        {
            Press(key);
            EXPECT_EQ(FocusedStop(), stop) << "stop " << stop << ", key " << key;
        }
        EXPECT_EQ(Frame().Quality(), 4) << "stop " << stop;
        EXPECT_EQ(FindControl<wxSlider>(Frame(), ID_Quality)->GetValue(), 4);
    }

    FocusStop(slider);
    Press(GDK_KEY_Right);
    EXPECT_EQ(FindControl<wxSlider>(Frame(), ID_Quality)->GetValue(), 5);
    EXPECT_EQ(Frame().Quality(), 5);
    Press(GDK_KEY_Left);
    Press(GDK_KEY_Left);
    EXPECT_EQ(Frame().Quality(), 3);
}

TEST_F(KeyboardTest, ADropAnywhereInTheWindowIsADropOnTheLog)
{
    const wxString clip = Put("dropped.AVI");
    for ( wxWindow* site : { (wxWindow*)Frame().Log(), (wxWindow*)Frame().GetToolBar(),
                             (wxWindow*)Frame().GetStatusBar() } )
    {
        SCOPED_TRACE(site->GetName());
        auto* drop = dynamic_cast<wxFileDropTarget*>(site->GetDropTarget());
        ASSERT_NE(drop, nullptr);
        Frame().Log()->Clear();
        wxArrayString files;
        files.Add(clip);
        EXPECT_TRUE(drop->OnDropFiles(10, 10, files));
        EXPECT_EQ(LogText(), FileSelectedText(clip));
        EXPECT_EQ(Frame().CurrentSelection().Mode(), SEL_SINGLE_FILE);
        // A drop is a copy also there, whatever keys are held.
        EXPECT_EQ(drop->OnDragOver(10, 10, wxDragMove), wxDragCopy);
    }
}

} // namespace
