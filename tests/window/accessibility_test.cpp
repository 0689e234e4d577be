/*
 * Checks what assistive technology is told about the window's controls. Each test builds a frame,
 * goes from a wx control to its GTK widget and from there to the ATK object that carries name,
 * role and relations. Settings are checked against their visible labels in both directions, tools
 * against the labels of the toolbar.
 */
#include "window_support/frame_fixture.h"

#include "window/gtk/gtk_widgets.h"
#include "window/ids.h"

#include <wx/choice.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include <gtk/gtk.h>

namespace
{


class AccessibilityTest : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        UseFakeFfmpeg();
        MakeFrame();
    }
};

AtkObject* AccessibleOf(wxWindow* control)
{
    return gtk_widget_get_accessible(AccessibleGtkWidget(control));
}

// ATK gives null for an object without a name; it is shown as an empty string, so that a
// comparison fails instead of crashing.
wxString NameOf(AtkObject* object)
{
    const gchar* name = atk_object_get_name(object);
    return name ? wxString::FromUTF8(name) : wxString();
}

// The objects that object has the relation to.
std::vector<AtkObject*> Related(AtkObject* object, AtkRelationType type)
{
    std::vector<AtkObject*> targets;
    // This hands over a reference, released below. The targets get no reference of their own, so
    // the returned pointers are good only while their widgets live.
    AtkRelationSet* set = atk_object_ref_relation_set(object);
    // Null when there is no such relation, which leaves the result empty.
    if ( AtkRelation* relation = atk_relation_set_get_relation_by_type(set, type) )
    {
        GPtrArray* found = atk_relation_get_target(relation);
        for ( guint n = 0; n < found->len; ++n )
            targets.push_back(ATK_OBJECT(g_ptr_array_index(found, n)));
    }
    g_object_unref(set);
    return targets;
}

TEST_F(AccessibilityTest, EverySettingIsNamedAndTiedToItsLabel)
{
    struct NameCase { wxWindow* control; const char* name; wxWindow* label; AtkRole role; };
    // A null label marks a control that must have a name but no labelling relation.
    const NameCase cases[] = {
        { FindControl<wxChoice>(Frame(), ID_OutputFormat), "Output", FindControl<wxStaticText>(Frame(), ID_OutputLabel), ATK_ROLE_COMBO_BOX },
        { FindControl<wxChoice>(Frame(), ID_FrameSize), "Frame size", FindControl<wxStaticText>(Frame(), ID_SizeLabel), ATK_ROLE_COMBO_BOX },
        { FindControl<wxChoice>(Frame(), ID_DeleteInput), "Input files after conversion", nullptr, ATK_ROLE_COMBO_BOX },
        { FindControl<wxSlider>(Frame(), ID_Quality), "Quality", FindControl<wxStaticText>(Frame(), ID_QualityLabel), ATK_ROLE_SLIDER },
        { Frame().Log(), "Message log", nullptr, ATK_ROLE_TEXT },
    };
    for ( const NameCase& c : cases )
    {
        SCOPED_TRACE(c.name);
        AtkObject* object = AccessibleOf(c.control);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(NameOf(object), c.name);
        EXPECT_EQ(atk_object_get_role(object), c.role);
        const std::vector<AtkObject*> labels = Related(object, ATK_RELATION_LABELLED_BY);
        // An unexpected relation is a failure too, so the case ends here only after checking that
        // there is none.
        if ( !c.label )
        {
            EXPECT_TRUE(labels.empty());
            continue;
        }
        AtkObject* label = AccessibleOf(c.label);
        ASSERT_EQ(labels.size(), 1u);
        EXPECT_EQ(labels[0], label);
        // ATK keeps the two directions as separate relations, so the way back from the label is
        // checked by itself.
        const std::vector<AtkObject*> back = Related(label, ATK_RELATION_LABEL_FOR);
        ASSERT_EQ(back.size(), 1u);
        EXPECT_EQ(back[0], object);
    }
}

TEST_F(AccessibilityTest, EveryToolIsNamedByItsLabel)
{
    wxToolBar* bar = Frame().GetToolBar();
    GtkWidget* toolbar = FindGtkWidget(bar->GetHandle(), GTK_TYPE_TOOLBAR);
    ASSERT_NE(toolbar, nullptr);
    for ( int id : { ID_SelectFile, ID_SelectExtension, ID_Convert, ID_Stop, ID_Pause } )
    {
        // GetToolPos turns the command's id into the position that GTK counts by. The name and
        // role are read from the button inside the tool item, not from the item.
        GtkToolItem* item = gtk_toolbar_get_nth_item(GTK_TOOLBAR(toolbar), bar->GetToolPos(id));
        GtkWidget* button = FindGtkWidget(GTK_WIDGET(item), GTK_TYPE_BUTTON);
        ASSERT_NE(button, nullptr) << id;
        AtkObject* object = gtk_widget_get_accessible(button);
        EXPECT_EQ(NameOf(object), bar->FindById(id)->GetLabel());
        EXPECT_EQ(atk_object_get_role(object), ATK_ROLE_PUSH_BUTTON);
    }
}

} // namespace
