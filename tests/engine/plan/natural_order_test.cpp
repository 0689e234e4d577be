/*
 * Checks that NaturalSortKey orders names as wxCmpNatural does, and that SortNaturally puts a list
 * in that order. SampleNames feeds both tests with awkward hand-written names and 300 drawn ones.
 * The first test switches the process locale through Collation, builds the keys anew under each
 * one and compares every pair both ways. The second sorts a short list whose result is written
 * out, then the whole sample against a stable sort on the toolkit's comparison.
 */
#include "engine_support/files.h"

#include "engine/plan/natural_order.h"

#include <wx/string.h>

#include <locale.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace
{

// Brings a comparison's result down to -1, 0 or 1, as two comparisons that agree may still return
// different sizes: Sign(7) and Sign(1) are both 1.
int Sign(int value)
{
    return (value > 0) - (value < 0);
}

// The collation in force for a while; the one before comes back after.
class Collation
{
public:
    // setlocale with a null name only asks, and the answer is copied into a std::string because a
    // later call may overwrite the buffer it points to. m_before is declared before m_ok, so the
    // old name is read before the new one is set.
    explicit Collation(const char* name)
        : m_before(setlocale(LC_ALL, nullptr)), m_ok(setlocale(LC_ALL, name) != nullptr) {}
    ~Collation() { setlocale(LC_ALL, m_before.c_str()); }
    bool IsOk() const { return m_ok; }

private:
    std::string m_before;
    bool m_ok;
};

// Names as cameras, phones and people make them, and the corners of the
// comparison: case, leading zeros, punctuation and spaces, letters beyond
// ASCII, numbers longer than the comparison reads at once.
std::vector<wxString> SampleNames()
{
    std::vector<wxString> names = {
        "MVI_0001.AVI", "MVI_2.AVI", "MVI_10.AVI", "mvi_0022.avi", "mvi_0022.AVI",
        "MVI_0022.avi", "IMG_9999.MOV", "img_10000.mov", "clip", "clip.", "clip1", "clip01",
        "clip001.mov", "clip 1.mov", "clip  1.mov", "clip-1.mov", "clip_1.mov", "clip.1.mov",
        "100CANON", "101CANON", "99CANON", "DCIM", "dcim", "Dcim2", "a", "A", "b", "B", "",
        "_", ".", " ", "1", "01", "001", "10", "9", "a1b2c3", "a1b2c10", "a01b2", "x(2).mp4",
        "x(10).mp4", "x [1].mp4", "x~1.mp4", "x#1.mp4",
        wxString::FromUTF8("été 2.mov"), wxString::FromUTF8("Été 10.mov"),
        wxString::FromUTF8("ete 3.mov"), wxString::FromUTF8("Zürich.mov"),
        wxString::FromUTF8("zurich.mov"), wxString::FromUTF8("straße.mov"),
        wxString::FromUTF8("strasse.mov"), wxString::FromUTF8("日本 1.mov"),
        "n12345678901234567890123", "n12345678901234567890124", "n99999999999999999999",
        "n18446744073709551615", "n18446744073709551616", "n0000000000000000000000001",
    };
    // And names drawn at random from the same pieces, the same every run.
    const std::vector<wxString> pieces = {
        "a", "B", "mvi", "MVI", "_", "-", ".", " ", "0", "7", "00", "12", "123456789012",
        wxString::FromUTF8("é"), wxString::FromUTF8("Ö"), "(", ")", "avi", "AVI",
    };
    // The seed is fixed and the generator's sequence is laid down by the C++ standard, so a pair
    // that fails turns up again in the next run.
    std::mt19937 random(20240611);
    for ( int n = 0; n < 300; ++n )
    {
        wxString name;
        // One to six pieces, so no drawn name is empty.
        const int parts = 1 + int(random() % 6);
        for ( int p = 0; p < parts; ++p )
            name += pieces[random() % pieces.size()];
        names.push_back(name);
    }
    return names;
}

TEST(NaturalSortKey, ComparesAsTheToolkitsNaturalComparisonUnderEveryCollation)
{
    const std::vector<wxString> names = SampleNames();
    int tried = 0;
    for ( const char* collation : { "C", "C.UTF-8", "de_DE.UTF-8", "en_US.UTF-8" } )
    {
        Collation in(collation);
        // A locale that is not installed is skipped, not failed; the count at the end keeps the
        // test from passing with nothing tried.
        if ( !in.IsOk() )
            continue;
        ++tried;
        std::vector<std::wstring> keys;
        for ( const wxString& name : names )
            keys.push_back(NaturalSortKey(name));
        int differ = 0;
        for ( size_t a = 0; a < names.size(); ++a )
        {
            for ( size_t b = 0; b < names.size(); ++b )
            {
                const int want = Sign(wxCmpNatural(names[a], names[b]));
                // Each mismatch is counted, but only the first ten are printed; the count decides
                // the check after the loops.
                if ( Sign(keys[a].compare(keys[b])) != want && ++differ <= 10 )
                    ADD_FAILURE() << collation << ": \"" << names[a] << "\" against \""
                                  << names[b] << "\": the toolkit says " << want;
            }
        }
        EXPECT_EQ(differ, 0) << collation;
    }
    // C and C.UTF-8 are always there.
    EXPECT_GE(tried, 2);
}

TEST(NaturalSortKey, SortsAsAFileManagerShowsTheNames)
{
    std::vector<wxString> names = { "MVI_10.AVI", "mvi_0022.avi", "MVI_2.AVI", "MVI_0001.AVI",
                                    "101CANON", "99CANON", "100CANON", "clip01", "clip1",
                                    "clip 1", "Clip2" };
    SortNaturally(names);
    EXPECT_EQ(names, (std::vector<wxString>{ "99CANON", "100CANON", "101CANON", "clip 1",
                                              "clip01", "clip1", "Clip2", "MVI_0001.AVI",
                                              "MVI_2.AVI", "MVI_10.AVI", "mvi_0022.avi" }));

    // What the toolkit's comparison sorts to, with the names themselves
    // deciding between names it takes as equal.
    std::vector<wxString> sample = SampleNames();
    std::vector<wxString> expected = sample;
    std::stable_sort(expected.begin(), expected.end(), [](const wxString& a, const wxString& b) {
        const int order = wxCmpNatural(a, b);
        return order != 0 ? order < 0 : a < b;
    });
    SortNaturally(sample);
    EXPECT_EQ(sample, expected);
}

} // namespace
