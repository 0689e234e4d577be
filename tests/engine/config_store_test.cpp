/*
 * Checks where the settings file lies and that a saved value is there again once the store is set
 * up anew.
 */
#include "engine_support/files.h"
#include "engine_support/private_settings.h"

#include "engine/config_store.h"

#include <wx/confbase.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/utils.h>

namespace
{

TEST(ConfigStoreTest, LivesUnderTheProgramsNameInTheUsersConfigurationFolder)
{
    TempDir tmp;
    PrivateSettings settings(tmp.Path());
    struct Case { bool xdgSet; wxString folder; };
    const Case cases[] = {
        { true, settings.ConfigDir() },
        // Without XDG_CONFIG_HOME, the XDG default under the home folder.
        { false, settings.HomeDir() + "/.config" },
    };
    for ( const Case& c : cases )
    {
        // Nothing sets the variable again, so the case that needs it has to come first.
        if ( !c.xdgSet )
            wxUnsetEnv("XDG_CONFIG_HOME");
        SetUpConfigStore();
        const wxString store = c.folder + "/reelpress/reelpress.conf";
        EXPECT_EQ(ConfigStorePath(), store);

        // The store is the one every part of the program gets.
        wxConfigBase::Get()->Write("/Test/Value", "written $HOME");
        SaveConfigStore();
        EXPECT_TRUE(wxFileExists(store)) << store;
        SetUpConfigStore();
        // wxConfigBase expands variables on reading unless told otherwise; here $HOME must come
        // back as it was written.
        EXPECT_EQ(wxConfigBase::Get()->Read("/Test/Value", wxString()), "written $HOME");
    }
}

} // namespace
