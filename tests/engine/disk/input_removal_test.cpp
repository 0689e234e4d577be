// The clip deleted is the clip converted, to the last moment: a clip
// replaced or appended to while its output is read back, or once it is set
// aside, is kept, and so is one whose output changed; a run killed with a
// clip set aside leaves it for the next run to put back.
#include "engine_support/fake_host.h"
#include "engine_support/files.h"

#include "engine/plan/clip_tree.h"
#include "engine/run/conversion_run.h"
#include "engine/disk/input_removal.h"
#include "engine/texts/log_texts.h"

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace
{

// Lets go of the hook however the test ends.
struct Hooked
{
    explicit Hooked(std::function<void(RemovalStage, const wxString&)> hook)
    {
        SetRemovalTestHook(std::move(hook));
    }
    ~Hooked() { SetRemovalTestHook(nullptr); }
};

void Append(const wxString& path, const std::string& bytes)
{
    std::ofstream out(path.fn_str(), std::ios::binary | std::ios::app);
    out << bytes;
}

// The name a clip of folder was set aside under, or empty.
wxString SetAsideIn(const wxString& folder)
{
    wxArrayString names;
    wxDir::GetAllFiles(folder, &names, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN);
    for ( const wxString& name : names )
        if ( IsSetAsideName(wxFileName(name).GetFullName()) )
            return name;
    return wxString();
}

class InputRemovalTest : public ::testing::Test
{
protected:
    wxString Convert(const wxString& input)
    {
        RunSettings settings;
        settings.ffmpeg = "ffmpeg";
        settings.format = "MPG";
        settings.deleteInputs = true;
        settings.countLine = false;
        FakeHost host;
        ConversionRun run(host, host.Plan(settings, { input }));
        EXPECT_TRUE(RunToEnd(run, host));
        return host.Log();
    }

    TempDir m_tmp;
};

TEST_F(InputRemovalTest, AClipChangedOrReplacedAtTheLastMomentIsKeptAndNoContentIsLost)
{
    using Step = std::function<void(const wxString& input, const wxString& output,
                                    const wxString& other)>;
    struct Case
    {
        const char* what;
        RemovalStage stage;
        Step step;
        // What the clip's name holds at the end: the clip, the clip with
        // "more" after it, the other clip, or nothing.
        enum { CLIP, CLIP_AND_MORE, OTHER, GONE } atName;
        bool keptAside;
    };
    const Case cases[] = {
        { "nothing", RemovalStage::JUDGED, nullptr, Case::GONE, false },
        { "another clip renamed over it", RemovalStage::JUDGED,
          [](const wxString& input, const wxString&, const wxString& other) {
              ASSERT_EQ(rename(other.fn_str(), input.fn_str()), 0);
          },
          Case::OTHER, false },
        { "appended to", RemovalStage::JUDGED,
          [](const wxString& input, const wxString&, const wxString&) { Append(input, "more"); },
          Case::CLIP_AND_MORE, false },
        { "appended to once set aside", RemovalStage::SET_ASIDE,
          [](const wxString& input, const wxString&, const wxString&) {
              Append(SetAsideIn(wxFileName(input).GetPath()), "more");
          },
          Case::CLIP_AND_MORE, false },
        // Put back, it would replace the other clip: it stays where it is.
        { "appended to once set aside, another clip at its name", RemovalStage::SET_ASIDE,
          [](const wxString& input, const wxString&, const wxString& other) {
              Append(SetAsideIn(wxFileName(input).GetPath()), "more");
              ASSERT_EQ(rename(other.fn_str(), input.fn_str()), 0);
          },
          Case::OTHER, true },
        { "its output appended to", RemovalStage::SET_ASIDE,
          [](const wxString&, const wxString& output, const wxString&) { Append(output, "more"); },
          Case::CLIP, false },
        // The same bytes, but another file: not the output the run made.
        { "its output replaced by a copy", RemovalStage::JUDGED,
          [](const wxString&, const wxString& output, const wxString&) {
              ASSERT_TRUE(wxCopyFile(output, output + ".copy"));
              ASSERT_EQ(rename((output + ".copy").fn_str(), output.fn_str()), 0);
          },
          Case::CLIP, false },
    };
    int n = 0;
    for ( const Case& c : cases )
    {
        SCOPED_TRACE(c.what);
        const wxString folder = m_tmp.File(wxString::Format("card%d", ++n));
        ASSERT_TRUE(wxFileName::Mkdir(folder));
        const wxString input = folder + "/MVI_0001.AVI";
        const wxString output = folder + "/MVI_0001.MPG";
        const wxString other = m_tmp.File(wxString::Format("other%d.AVI", n));
        MakeClip(input, "64x48", 0.5);
        MakeClip(other, "48x32", 0.5);
        const std::string clip = ReadFile(input);
        const std::string otherClip = ReadFile(other);
        ASSERT_NE(clip, otherClip);

        wxString log;
        {
            Hooked hooked([&](RemovalStage stage, const wxString& at) {
                EXPECT_EQ(at, input);
                if ( stage == c.stage && c.step )
                    c.step(input, output, other);
            });
            log = Convert(input);
        }
        SCOPED_TRACE(log.utf8_str().data());

        // The clip's content is in an output that is whole, or on disk.
        const wxString aside = SetAsideIn(folder);
        const std::string atName = wxFileExists(input) ? ReadFile(input) : std::string();
        switch ( c.atName )
        {
        case Case::GONE:
            EXPECT_FALSE(wxFileExists(input));
            EXPECT_NE(log.Find(DeletedText(input)), wxNOT_FOUND);
            break;
        case Case::CLIP:
            EXPECT_EQ(atName, clip);
            EXPECT_NE(log.Find(KeptText(input, OUTPUT_NOT_AS_CONVERTED)), wxNOT_FOUND);
            break;
        case Case::CLIP_AND_MORE:
            EXPECT_EQ(atName, clip + "more");
            EXPECT_NE(log.Find(ChangedWhileConvertedText(input, clip.size())), wxNOT_FOUND);
            break;
        case Case::OTHER:
            EXPECT_EQ(atName, otherClip);
            EXPECT_NE(log.Find(ChangedWhileConvertedText(input, clip.size())), wxNOT_FOUND);
            break;
        }
        if ( c.keptAside )
        {
            EXPECT_EQ(ReadFile(aside), clip + "more");
            EXPECT_NE(log.Find(KeptAsText(input, aside)), wxNOT_FOUND);
        }
        else
        {
            EXPECT_EQ(aside, "");
        }
        // No content is lost: the clip is on disk, or, where the run
        // deleted it or another program's rename took its place, in its
        // output; the other clip is on disk.
        const auto holds = [&](const std::string& content) {
            for ( const auto& file : ContentSums(folder) )
                if ( ReadFile(folder + "/" + file.first).compare(0, content.size(), content) == 0 )
                    return true;
            return ReadFile(other) == content;
        };
        EXPECT_TRUE(holds(otherClip));
        if ( c.atName == Case::GONE || (c.atName == Case::OTHER && !c.keptAside) )
            EXPECT_NE(log.Find("Done\n"), wxNOT_FOUND);
        else
            EXPECT_TRUE(holds(clip));
        EXPECT_GT(ReadFile(output).size(), 0u);
    }
}

TEST_F(InputRemovalTest, AClipSetAsideByARunKilledThenIsPutBackByTheNextRun)
{
    const wxString folder = m_tmp.File("card");
    ASSERT_TRUE(wxFileName::Mkdir(folder));
    const wxString input = folder + "/MVI_0001.AVI";
    const wxString next = folder + "/MVI_0002.AVI";
    MakeClip(input, "64x48", 0.5);
    MakeClip(next, "48x32", 0.5);
    const std::string clip = ReadFile(input);
    const std::string nextClip = ReadFile(next);

    // Killed once the clip is set aside, before anything judged it there.
    EXPECT_EXIT(
        {
            Hooked hooked([](RemovalStage stage, const wxString&) {
                if ( stage == RemovalStage::SET_ASIDE )
                    _exit(9);
            });
            Convert(input);
        },
        ::testing::ExitedWithCode(9), "");
    const wxString aside = SetAsideIn(folder);
    ASSERT_NE(aside, "");
    EXPECT_FALSE(wxFileExists(input));
    EXPECT_EQ(ReadFile(aside), clip);
    // Hidden: never a clip of a selection.
    EXPECT_EQ(ListClipTree(folder).clipCount, 1u);

    // The next run in the folder puts it back before it converts anything.
    const wxString log = Convert(next);
    EXPECT_TRUE(log.StartsWith(PutBackText(input))) << log;
    EXPECT_EQ(ReadFile(input), clip);
    EXPECT_EQ(SetAsideIn(folder), "");
    EXPECT_FALSE(wxFileExists(next));
    EXPECT_GT(ReadFile(folder + "/MVI_0002.MPG").size(), 0u);
}

TEST(PutBackSetAsideInputs, PutsBackWhatIsFreeToGoBackAndLeavesTheRest)
{
    TempDir tmp;
    const wxString folder = tmp.Path();
    struct Case
    {
        const char* name;
        // What is there: a file, a folder, a file held locked by a program
        // that runs, a file whose own name is taken.
        enum { FILE, FOLDER, LOCKED, NAME_TAKEN } kind;
        bool setAsideName;
        bool putBack;
    };
    const Case cases[] = {
        { ".reelpress-deleting-Ab12Cd-MVI_0001.AVI", Case::FILE, true, true },
        { ".reelpress-deleting-Ab12Cd-a b-c.MOV", Case::FILE, true, true },
        { ".reelpress-deleting-xY9zQ0-MVI_0002.AVI", Case::NAME_TAKEN, true, false },
        { ".reelpress-deleting-qqqqqq-MVI_0003.AVI", Case::LOCKED, true, false },
        { ".reelpress-deleting-abcdef-FOLDER", Case::FOLDER, true, false },
        // Not of the program's making.
        { ".reelpress-deleting-abc-MVI_0004.AVI", Case::FILE, false, false },
        { ".reelpress-deleting-abcdef-", Case::FILE, false, false },
        { ".reelpress-Ab12Cd.AVI", Case::FILE, false, false },
    };
    std::vector<int> held;
    for ( const Case& c : cases )
    {
        const wxString path = folder + "/" + c.name;
        if ( c.kind == Case::FOLDER )
        {
            ASSERT_TRUE(wxFileName::Mkdir(path));
            continue;
        }
        WriteFile(path, 10, 'a');
        if ( c.kind == Case::NAME_TAKEN )
            WriteFile(folder + "/" + wxString(c.name).Mid(27), 5, 'b');
        if ( c.kind == Case::LOCKED )
        {
            const int fd = open(path.fn_str(), O_RDONLY);
            ASSERT_EQ(flock(fd, LOCK_EX), 0);
            held.push_back(fd);
        }
    }
    const std::vector<wxString> putBack = PutBackSetAsideInputs(folder);
    for ( int fd : held )
        close(fd);

    std::vector<wxString> expected;
    for ( const Case& c : cases )
    {
        const wxString own = wxString(c.name).Mid(27);
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsSetAsideName(c.name), c.setAsideName);
        EXPECT_EQ(wxFileName::Exists(folder + "/" + c.name), !c.putBack);
        if ( c.putBack )
        {
            EXPECT_EQ(ReadFile(folder + "/" + own), std::string(10, 'a'));
            expected.push_back(folder + "/" + own);
        }
        if ( c.kind == Case::NAME_TAKEN )
        {
            EXPECT_EQ(ReadFile(folder + "/" + own), std::string(5, 'b'));
        }
    }
    std::sort(expected.begin(), expected.end());
    std::vector<wxString> sorted = putBack;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, expected);
}

} // namespace
