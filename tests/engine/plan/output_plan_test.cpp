#include <gtest/gtest.h>

#include "engine/plan/output_plan.h"

#include <set>

namespace
{

TEST(OutputPlan, NumberedFromTheInputsOwnNamePastEveryTakenName)
{
    struct Case { const char* taken; std::set<wxString> alsoTaken; const char* numbered; };
    const Case cases[] = {
        { "/clips/A.MPG", {}, "/clips/A_1.MPG" },
        { "/clips/A.MPG", { "/clips/A_1.MPG" }, "/clips/A_2.MPG" },
        // A gap is filled.
        { "/clips/A.MPG", { "/clips/A_1.MPG", "/clips/A_3.MPG" }, "/clips/A_2.MPG" },
        // An output that is numbered already is numbered on, not again.
        { "/clips/A_1.MPG", {}, "/clips/A_1_1.MPG" },
        { "/clips/A.MPG", { "/clips/A_1.MPG", "/clips/A_2.MPG", "/clips/A_1_1.MPG" },
          "/clips/A_3.MPG" },
        // A name taken in another folder or with another extension is not.
        { "/clips/A.MPG", { "/other/A_1.MPG", "/clips/A_1.AVI" }, "/clips/A_1.MPG" },
    };
    for ( const Case& c : cases )
    {
        const wxFileName numbered = NumberedName(wxFileName(c.taken), [&](const wxFileName& name) {
            return c.alsoTaken.count(name.GetFullPath()) > 0;
        });
        EXPECT_EQ(numbered.GetFullPath(), c.numbered) << c.taken;
    }
}

TEST(OutputPlan, AsksOnlyAboutTheNamesItOffers)
{
    std::set<wxString> asked;
    NumberedName(wxFileName("/clips/B.AVI"), [&](const wxFileName& name) {
        asked.insert(name.GetFullPath());
        return asked.size() < 3;
    });
    EXPECT_EQ(asked, (std::set<wxString>{ "/clips/B_1.AVI", "/clips/B_2.AVI", "/clips/B_3.AVI" }));
}

} // namespace
