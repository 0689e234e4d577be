/*
 * Checks what an untouched window tells the user in its log. With ffmpeg present the log is empty
 * and shows a hint, which is also the accessible description of the text view; the first selection
 * removes both for good. Without ffmpeg the log holds the help text and no hint appears. Each test
 * sets up ffmpeg before MakeFrame(), since the new frame already shows the result.
 */
#include "window_support/frame_fixture.h"

#include "engine/texts/log_texts.h"
#include "window/gtk/log_hint.h"

#include <gtk/gtk.h>

namespace
{

class FirstStartTest : public FrameTest
{
protected:
    AtkObject* LogAccessible()
    {
        GtkWidget* view = nullptr;
        // The log's handle may be a container around the text view, so this goes down through
        // single-child widgets until it meets the view, and gives null if it runs out of them.
        for ( GtkWidget* w = Frame().Log()->GetHandle(); w && !view; )
        {
            if ( GTK_IS_TEXT_VIEW(w) )
                view = w;
            else if ( GTK_IS_BIN(w) )
                w = gtk_bin_get_child(GTK_BIN(w));
            else
                break;
        }
        return view ? gtk_widget_get_accessible(view) : nullptr;
    }

    wxString Description()
    {
        AtkObject* log = LogAccessible();
        const gchar* text = log ? atk_object_get_description(log) : nullptr;
        return text ? wxString::FromUTF8(text) : wxString();
    }
};

TEST_F(FirstStartTest, TheEmptyLogShowsTheWayUntilTheFirstSelection)
{
    UseFakeFfmpeg();
    MakeFrame();
    EXPECT_EQ(LogText(), "");
    EXPECT_TRUE(LogHintShown(Frame().Log()));
    // A screen reader hears it as what the log is for, not as a line of it.
    const wxString hint = Description();
    for ( const char* part : { "Select file", "Select extension", "Select folder", "tool bar" } )
        EXPECT_TRUE(hint.Contains(part)) << part << " in: " << hint;

    const wxString clip = Put("first.AVI");
    Frame().SelectFiles({ clip });
    EXPECT_EQ(LogText(), FileSelectedText(clip));
    EXPECT_FALSE(LogHintShown(Frame().Log()));
    EXPECT_EQ(Description(), "");
    // An empty log again brings no hint back: the way has been found.
    Frame().Log()->Clear();
    EXPECT_FALSE(LogHintShown(Frame().Log()));
}

TEST_F(FirstStartTest, WithoutFfmpegTheLogHoldsItsHelpAlone)
{
    UseNoFfmpeg();
    MakeFrame();
    wxString help;
    // Joined to one string, so that the comparison also fails on any extra line in the log.
    for ( const wxString& line : MissingFfmpegHelp() )
        help += line;
    EXPECT_EQ(LogText(), help);
    EXPECT_FALSE(LogHintShown(Frame().Log()));
    EXPECT_EQ(Description(), "");
}

} // namespace
