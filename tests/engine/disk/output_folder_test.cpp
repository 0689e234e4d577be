// "Save converted clips: in a folder...": the card's tree rebuilt under the
// chosen folder and never outside it, folders refused before a run, and a
// folder that fills up or goes away during one.
#include "engine_support/console_loop.h"
#include "engine_support/fake_ffmpeg.h"
#include "engine_support/fake_host.h"
#include "engine_support/files.h"

#include "engine/plan/clip_tree.h"
#include "engine/run/conversion_run.h"
#include "engine/disk/input_removal.h"
#include "engine/texts/log_texts.h"
#include "engine/disk/output_folder.h"

#include <wx/app.h>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <iostream>
#include <map>
#include <functional>
#include <string>
#include <vector>

namespace
{

// Checks where converted clips land when they are saved in a chosen folder, from the pure name
// mapping, through the checks that refuse a folder, to whole runs on disk. The fixture names a
// card and makes a library folder in a temporary directory; a run is planned through FolderHost,
// started from inside the event loop, and reports back to the host's counters and hook. The tests
// then compare directory listings, the log and the surviving clips with what is expected. Several
// cases mount file systems, so they need root and are passed over without it.
class FolderHost : public RunHost
{
public:
    std::vector<wxString> questions;
    std::vector<wxString> diskFull;
    wxString log;
    // Optional hook for changing the disk in the middle of a run. It is called after converted has
    // gone up, so within it the first clip is seen as converted == 1.
    std::function<void()> onConverted;
    int converted = 0;
    // The loops that wait for the end of a run watch this counter, so it must go up only when the
    // run reports its end.
    int ended = 0;

    void RunLog(const wxString& text) override { log += text; }
    RunPlan Plan(const RunSettings& settings, const std::vector<wxString>& inputs)
    {
        return AnsweredAlike(settings, inputs, true, questions);
    }
    void RunQuestion(size_t, const wxString& outputPath, const wxString&, bool) override
    {
        // Answers have to be settled while planning; one asked for during the run fails the test
        // at once instead of leaving the run waiting.
        ADD_FAILURE() << "a question at a file's turn: " << outputPath;
    }
    void RunConverted(const wxString&) override
    {
        ++converted;
        // Calling an empty std::function throws, and some tests set no hook.
        if ( onConverted )
            onConverted();
    }
    void RunDeleted(const wxString&) override {}
    void RunProgress() override {}
    void RunDiskFull(const wxString& outputPath) override { diskFull.push_back(outputPath); }
    void RunEnded() override { ++ended; }
};

// Every file and folder below top, as paths below it, sorted.
std::vector<wxString> Everything(const wxString& top)
{
    class Collect : public wxDirTraverser
    {
    public:
        Collect(const wxString& top, std::vector<wxString>& below) : m_top(top), m_below(below) {}
        wxDirTraverseResult OnFile(const wxString& path) override
        {
            // The extra 1 drops the separator, so top must come without a trailing slash: with top
            // "/t/library" (10 characters), "/t/library/100CANON" is cut at 11 and gives
            // "100CANON".
            m_below.push_back(path.Mid(m_top.length() + 1));
            return wxDIR_CONTINUE;
        }
        wxDirTraverseResult OnDir(const wxString& path) override
        {
            m_below.push_back(path.Mid(m_top.length() + 1));
            // Continuing from a folder makes the traversal go down into it, which is how nested
            // entries get listed.
            return wxDIR_CONTINUE;
        }

    private:
        wxString m_top;
        std::vector<wxString>& m_below;
    };
    std::vector<wxString> below;
    Collect collect(top, below);
    wxDir dir(top);
    // A top that cannot be opened gives the same empty list as an empty folder. Hidden entries are
    // asked for because the .reelpress-outputs files are part of what the tests expect.
    if ( dir.IsOpened() )
        dir.Traverse(collect, wxEmptyString, wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
    // Directory order is up to the file system; sorting makes the result comparable with a fixed
    // list. Punctuation sorts before digits and letters, so "-rf" and ".reelpress-outputs" come
    // ahead of "100CANON".
    std::sort(below.begin(), below.end());
    return below;
}

class OutputFolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(m_fake.Path().empty());
        // Only the name is set here. Each test makes the folders it needs below the card, while
        // the library has to exist already because a missing folder is refused.
        m_card = m_tmp.File("card");
        m_library = m_tmp.File("library");
        ASSERT_TRUE(wxFileName::Mkdir(m_library));
    }

    RunSettings Settings() const
    {
        RunSettings settings;
        settings.ffmpeg = m_fake.Path();
        settings.format = "MPG";
        // Tests that depend on one clip being finished before the next begins set this to 1
        // themselves.
        settings.jobs = 2;
        settings.outputFolder = m_library;
        settings.treeRoot = m_card + "/DCIM";
        settings.leaveOutMarked = true;
        return settings;
    }

    ::testing::AssertionResult RunToEnd(ConversionRun& run, FolderHost& host)
    {
        // The start is queued so that it happens once the loop is running. The lambda holds a
        // reference, so the run must outlive the loop; the callers keep it as a local until the
        // test ends.
        wxTheApp->CallAfter([&run] { run.Start(); });
        if ( !RunConsoleLoopUntil([&host] { return host.ended > 0; }) )
            return ::testing::AssertionFailure() << "the run did not end: " << host.log.utf8_str();
        return ::testing::AssertionSuccess();
    }

    wxString OnCard(const char* below) const { return m_card + "/" + wxString::FromUTF8(below); }

    FakeFfmpeg m_fake;
    TempDir m_tmp;
    wxString m_card;
    wxString m_library;
};

TEST(OutputNameFor, TheSelectedFolderIsTheRootOfTheTreeRebuiltInTheChosenOne)
{
    struct Case { const char* input; const char* folder; const char* root; const char* output; };
    // In the second case the root "/c/DCIM" is taken off the input, leaving
    // "101CANON/MVI_0102.AVI", which goes below "/lib" with the new extension. A trailing slash on
    // the root changes nothing. The last case shares its first characters with the root but lies
    // in "/c/DCIMX", so the root has to match whole folder names and not just a text prefix.
    const Case cases[] = {
        { "/c/DCIM/101CANON/MVI_0102.AVI", "", "", "/c/DCIM/101CANON/MVI_0102.MP4" },
        { "/c/DCIM/101CANON/MVI_0102.AVI", "/lib", "/c/DCIM", "/lib/101CANON/MVI_0102.MP4" },
        { "/c/DCIM/101CANON/MVI_0102.AVI", "/lib", "/c/DCIM/", "/lib/101CANON/MVI_0102.MP4" },
        { "/c/DCIM/a/b c/-x.AVI", "/lib", "/c/DCIM", "/lib/a/b c/-x.MP4" },
        { "/c/DCIM/MVI_1.AVI", "/lib", "/c/DCIM", "/lib/MVI_1.MP4" },
        // Select file, Select extension, a list: into the folder itself.
        { "/c/DCIM/101CANON/MVI_0102.AVI", "/lib", "", "/lib/MVI_0102.MP4" },
        { "/elsewhere/MVI_1.AVI", "/lib", "/c/DCIM", "/lib/MVI_1.MP4" },
        { "/c/DCIMX/MVI_1.AVI", "/lib", "/c/DCIM", "/lib/MVI_1.MP4" },
    };
    for ( const Case& c : cases )
        EXPECT_EQ(OutputNameFor(c.input, "MP4", c.folder, c.root).GetFullPath(), c.output)
            << c.input << " " << c.root;
}

TEST_F(OutputFolderTest, ATwoLevelTreeGoesIntoTheChosenFolderWithItsSubFoldersAndNothingOutside)
{
    // The names are chosen to be misread: "a..b" holds two dots but is no step to the parent, and
    // "-rf" and "-x.AVI" look like command options. 102EMPTY has no clip, so nothing should be
    // made for it in the library.
    MakeTree(m_card, { "DCIM/100CANON/", "DCIM/101CANON/a..b/", "DCIM/102EMPTY/", "DCIM/-rf/" });
    const char* const clips[] = { "DCIM/MVI_0000.AVI", "DCIM/100CANON/MVI_0001.AVI",
                                  "DCIM/101CANON/a..b/x..y.AVI", "DCIM/-rf/-x.AVI" };
    for ( const char* clip : clips )
        WriteClip(OnCard(clip), 16000);
    // Recorded in 2011: the outputs keep the date.
    const wxDateTime recorded(1, wxDateTime::Jun, 2011, 10, 30);
    for ( const char* clip : clips )
        ASSERT_TRUE(wxFileName(OnCard(clip)).SetTimes(&recorded, &recorded, nullptr));
    // A link in the chosen folder where a sub-folder goes leads out of it.
    const wxString outside = m_tmp.File("outside");
    ASSERT_TRUE(wxFileName::Mkdir(outside));
    // Without a check for links, the output of DCIM/-rf/-x.AVI would be written through this one
    // into outside.
    ASSERT_EQ(symlink(outside.fn_str(), (m_library + "/-rf").fn_str()), 0);

    RunSettings settings = Settings();
    // Deleting inputs makes each clip's fate visible on the card: three should go, and the one
    // stopped by the link should stay.
    settings.deleteInputs = true;
    const ClipTree tree = ListClipTree(m_card + "/DCIM");
    ASSERT_EQ(tree.clipCount, 4u);
    FolderHost host;
    ConversionRun run(host, host.Plan(settings, tree.Paths()));
    ASSERT_TRUE(RunToEnd(run, host));
    EXPECT_TRUE(host.questions.empty());

    // "-rf" is the link itself with no output below it. A .reelpress-outputs file stands in each
    // folder that received an output, so 101CANON, which only holds a sub-folder, has none.
    EXPECT_EQ(Everything(m_library),
              (std::vector<wxString>{ "-rf", ".reelpress-outputs", "100CANON",
                                      "100CANON/.reelpress-outputs", "100CANON/MVI_0001.MPG",
                                      "101CANON", "101CANON/a..b",
                                      "101CANON/a..b/.reelpress-outputs",
                                      "101CANON/a..b/x..y.MPG", "MVI_0000.MPG" }))
        << host.log.utf8_str();
    EXPECT_TRUE(Everything(outside).empty());
    EXPECT_NE(host.log.find(OutputFolderLinkReason(m_library + "/-rf")), wxString::npos)
        << host.log.utf8_str();
    wxDateTime modified;
    ASSERT_TRUE(wxFileName(m_library + "/100CANON/MVI_0001.MPG").GetTimes(nullptr, &modified, nullptr));
    EXPECT_EQ(modified, recorded);
    // Deleted where converted; the clip that failed is kept.
    EXPECT_EQ(Everything(m_card), (std::vector<wxString>{ "DCIM", "DCIM/-rf", "DCIM/-rf/-x.AVI",
                                                          "DCIM/100CANON", "DCIM/101CANON",
                                                          "DCIM/101CANON/a..b", "DCIM/102EMPTY" }));
}

TEST_F(OutputFolderTest, AFolderThatIsGoneReadOnlyFullOrInsideTheTreeIsRefused)
{
    MakeTree(m_card, { "DCIM/100CANON/" });
    const wxString top = m_card + "/DCIM";
    // An empty text means the folder can be used; otherwise the result is the refusal to show. An
    // empty root, as when no tree was selected, leaves nothing to be inside of.
    EXPECT_EQ(OutputFolderProblem(m_library, top), "");
    EXPECT_EQ(OutputFolderProblem(m_library, ""), "");
    EXPECT_EQ(OutputFolderProblem(m_tmp.File("gone"), top),
              OutputFolderRefusedText(m_tmp.File("gone"), OUTPUT_FOLDER_MISSING));
    // The last spelling reaches the same folder through "..", so the check must resolve paths
    // before comparing them. The refusal still quotes the folder as it was given.
    for ( const wxString& inside : { top, top + "/100CANON", m_card + "/DCIM/../DCIM/100CANON" } )
        EXPECT_EQ(OutputFolderProblem(inside, top),
                  OutputFolderRefusedText(inside, OUTPUT_FOLDER_INSIDE)) << inside;
    // The card itself holds the tree, and is no part of it.
    EXPECT_EQ(OutputFolderProblem(m_card, top), "");

    // Open to the user nobody but for writing.
    ASSERT_EQ(chmod(m_tmp.Path().fn_str(), 0755), 0);
    // Root may write whatever the mode bits say, so the expectation below is checked only while
    // modes reports that they apply.
    ASSERT_EQ(chmod(m_library.fn_str(), 0555), 0);
    {
        ModesApply modes;
        if ( modes.IsOk() )
        {
            EXPECT_EQ(OutputFolderProblem(m_library, top),
                      OutputFolderRefusedText(m_library, OUTPUT_FOLDER_NOT_WRITABLE));
        }
    }
    // The write permission is given back so that the folder can be changed and cleaned up
    // afterwards.
    chmod(m_library.fn_str(), 0755);

    if ( geteuid() != 0 )
        GTEST_SKIP() << "mounting a full volume needs root";
    const wxString small = m_tmp.File("small");
    ASSERT_TRUE(wxFileName::Mkdir(small));
    ASSERT_EQ(mount("tmpfs", small.fn_str(), "tmpfs", 0, "size=1m"), 0);
    // Declared after the mount has succeeded, so it undoes only a mount that exists, and it does
    // so even when an ASSERT leaves the test early. As a local it goes before the fixture's
    // temporary directory does.
    struct Unmount { wxString at; ~Unmount() { umount2(at.fn_str(), MNT_DETACH); } } unmount{ small };
    // 1048576 - 4096 = 1044480 bytes are taken, which leaves 4096 of the 1 MiB. A folder must
    // therefore count as full while a little space is still free.
    WriteFile(small + "/filler", 1024 * 1024 - 4096);
    EXPECT_EQ(OutputFolderProblem(small, top), OutputFolderRefusedText(small, OUTPUT_FOLDER_FULL));
}

TEST_F(OutputFolderTest, AChosenFolderOnAFullDiskHoldsTheRunAsTheDiskFullHoldDoes)
{
    if ( geteuid() != 0 )
        GTEST_SKIP() << "mounting a small volume needs root";
    ASSERT_EQ(mount("tmpfs", m_library.fn_str(), "tmpfs", 0, "size=8m"), 0);
    struct Unmount { wxString at; ~Unmount() { umount2(at.fn_str(), MNT_DETACH); } } unmount{ m_library };
    MakeTree(m_card, { "DCIM/100CANON/" });
    const wxString clip = OnCard("DCIM/100CANON/MVI_0001.AVI");
    WriteClip(clip, 16000);
    const wxString full = m_tmp.File("full");
    WriteFile(full, 1);
    // The fake runs out of space for as long as this file exists, so the test decides when space
    // returns without really filling the disk.
    m_fake.Set("FAKE_NO_SPACE_WHILE", full);

    FolderHost host;
    RunSettings settings = Settings();
    settings.deleteInputs = true;
    ConversionRun run(host, host.Plan(settings, { clip }));
    // RunToEnd would not do here: the run stays held until it is told to go on, so the loop first
    // waits for the disk-full report.
    wxTheApp->CallAfter([&run] { run.Start(); });
    ASSERT_TRUE(RunConsoleLoopUntil([&host] { return !host.diskFull.empty(); }));
    EXPECT_EQ(host.diskFull, std::vector<wxString>{ m_library + "/100CANON/MVI_0001.MPG" });
    EXPECT_TRUE(run.WaitingForSpace());
    // Although inputs are to be deleted, the clip must survive the hold, since no finished output
    // stands in for it yet.
    EXPECT_TRUE(wxFileExists(clip));
    // This has to come before ContinueAfterDiskFull, or the next attempt would run out of space
    // again.
    ASSERT_TRUE(wxRemoveFile(full));
    run.ContinueAfterDiskFull();
    ASSERT_TRUE(RunConsoleLoopUntil([&host] { return host.ended > 0; }));
    EXPECT_EQ(run.Converted(), 1) << host.log.utf8_str();
    EXPECT_TRUE(wxFileExists(m_library + "/100CANON/MVI_0001.MPG"));
    EXPECT_FALSE(wxFileExists(clip));
}

TEST_F(OutputFolderTest, AFolderThatGoesAwayMidRunFailsTheFilesThatFollowAndKeepsTheirInputs)
{
    MakeTree(m_card, { "DCIM/100CANON/" });
    std::vector<wxString> clips;
    for ( const char* name : { "DCIM/100CANON/MVI_1.AVI", "DCIM/100CANON/MVI_2.AVI",
                               "DCIM/100CANON/MVI_3.AVI" } )
    {
        WriteClip(OnCard(name), 3000);
        clips.push_back(OnCard(name));
    }
    FolderHost host;
    // The stick is pulled out after the first clip.
    host.onConverted = [this] { wxFileName::Rmdir(m_library, wxPATH_RMDIR_RECURSIVE); };
    RunSettings settings = Settings();
    // With one job, the second and third clips have not begun when the hook removes the folder.
    // With two, another conversion could be under way and the counts below would not be fixed.
    settings.jobs = 1;
    settings.deleteInputs = true;
    ConversionRun run(host, host.Plan(settings, clips));
    ASSERT_TRUE(RunToEnd(run, host));
    EXPECT_EQ(run.Converted(), 1);
    EXPECT_EQ(run.Failed(), 2);
    EXPECT_NE(host.log.find(ReasonLine(REASON_OUTPUT_FOLDER_GONE)), wxString::npos)
        << host.log.utf8_str();
    EXPECT_TRUE(wxFileExists(clips[1]));
    EXPECT_TRUE(wxFileExists(clips[2]));
    // Nothing made it anew.
    EXPECT_FALSE(wxDirExists(m_library));
}

TEST_F(OutputFolderTest, AFolderReplacedOrUnmountedMidRunFailsTheFilesThatFollowAndKeepsTheirInputs)
{
    struct Case { const char* what; bool unmount; };
    for ( const Case& c : { Case{ "renamed away, a new one at its name", false },
                            Case{ "its disk unmounted", true } } )
    {
        SCOPED_TRACE(c.what);
        if ( c.unmount && geteuid() != 0 )
        {
            std::cout << "mounting the library's disk needs root: " << c.what << " skipped\n";
            continue;
        }
        // Both cases share one temporary directory, so each gets its own card and library names.
        const wxString card = m_tmp.File(c.unmount ? "card-u" : "card-r");
        const wxString library = m_tmp.File(c.unmount ? "library-u" : "library-r");
        ASSERT_TRUE(wxFileName::Mkdir(library));
        // The flag keeps the destructor from unmounting again after the hook has already done so.
        struct Unmount { wxString at; bool mounted = false; ~Unmount() { if ( mounted ) umount2(at.fn_str(), MNT_DETACH); } } unmount{ library };
        if ( c.unmount )
        {
            // Once this is unmounted, the empty directory beneath shows again at the same path.
            // The path still exists then, so a plain test for existence would not notice that the
            // disk is gone.
            ASSERT_EQ(mount("tmpfs", library.fn_str(), "tmpfs", 0, "size=16m"), 0);
            unmount.mounted = true;
        }
        ASSERT_TRUE(wxFileName::Mkdir(card + "/DCIM/100CANON", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
        std::vector<wxString> clips;
        for ( const char* name : { "MVI_1.AVI", "MVI_2.AVI", "MVI_3.AVI" } )
        {
            clips.push_back(card + "/DCIM/100CANON/" + name);
            MakeClip(clips.back(), "64x48", 0.5);
        }
        // Taken before the run, so that at the end a clip that is missing, altered or added on the
        // card shows up as a difference.
        const std::map<wxString, size_t> before = ContentSums(card);

        FolderHost host;
        // The disk goes once the first clip is converted; the folder is
        // replaced once its output is read back, right before the clip
        // would go.
        host.onConverted = [&] {
            if ( c.unmount && host.converted == 1 )
            {
                // A lazy unmount takes the disk off the path at once, even if something still has
                // it open.
                ASSERT_EQ(umount2(library.fn_str(), MNT_DETACH), 0);
                unmount.mounted = false;
            }
        };
        // The removal hook is global and refers to locals of this pass, so it must be cleared
        // before they go. Being declared after host, clips and library, this is destroyed ahead of
        // them, also on an early return.
        struct Unhook { ~Unhook() { SetRemovalTestHook(nullptr); } } unhook;
        SetRemovalTestHook([&](RemovalStage stage, const wxString& input) {
            if ( !c.unmount && stage == RemovalStage::JUDGED && input == clips[0] )
            {
                // The rename and the new folder leave the same path leading to a different
                // directory, which only the folder's identity can tell apart.
                ASSERT_EQ(rename(library.fn_str(), (library + "-old").fn_str()), 0);
                ASSERT_TRUE(wxFileName::Mkdir(library));
            }
        });
        RunSettings settings = Settings();
        // These cases run ffmpeg by name on clips from MakeClip, in place of the fake that
        // Settings names.
        settings.ffmpeg = "ffmpeg";
        settings.outputFolder = library;
        settings.treeRoot = card + "/DCIM";
        settings.jobs = 1;
        settings.deleteInputs = true;
        ConversionRun run(host, host.Plan(settings, clips));
        ASSERT_TRUE(RunToEnd(run, host));
        SCOPED_TRACE(host.log.utf8_str().data());
        // The first clip counts as converted even though its input is kept: its conversion
        // succeeded, and only the deletion was held back.
        EXPECT_EQ(run.Converted(), 1);
        EXPECT_EQ(run.Failed(), 2);
        // Kept by the read-back where its output went with the disk, else
        // by the look at the folder right before it goes.
        if ( !c.unmount )
        {
            EXPECT_NE(host.log.find(KeptText(clips[0], REASON_OUTPUT_FOLDER_GONE)), wxString::npos);
        }
        EXPECT_NE(host.log.find("File " + clips[0] + " kept: "), wxString::npos);
        size_t reasons = 0;
        // Counts the matches by searching on from one character past the last. Two are expected,
        // one for each failed clip; the kept line of the first clip, which carries the same reason
        // in the replaced case, must not match as well.
        for ( size_t at = host.log.find(ReasonLine(REASON_OUTPUT_FOLDER_GONE)); at != wxString::npos;
              at = host.log.find(ReasonLine(REASON_OUTPUT_FOLDER_GONE), at + 1) )
            ++reasons;
        EXPECT_EQ(reasons, 2u);
        // Every clip is where it was, as it was; nothing went into the
        // folder now at the library's name.
        EXPECT_EQ(ContentSums(card), before);
        EXPECT_TRUE(Everything(library).empty());
    }
}

TEST_F(OutputFolderTest, ABindMountOfAFolderOfTheTreeIsRefusedAsALinkIs)
{
    MakeTree(m_card, { "DCIM/100CANON/" });
    const wxString top = m_card + "/DCIM";
    if ( geteuid() != 0 )
        GTEST_SKIP() << "a bind mount needs root";
    struct Unmount { std::vector<wxString> at; ~Unmount() { for ( const wxString& a : at ) umount2(a.fn_str(), MNT_DETACH); } } unmount;
    // Makes the target if it is not there, and notes it for unmounting only after the mount has
    // succeeded, so a bind that fails halfway leaves nothing wrong to undo.
    const auto bind = [&](const wxString& from, const wxString& to) {
        if ( !wxDirExists(to) && !wxFileName::Mkdir(to) )
            return false;
        if ( mount(from.fn_str(), to.fn_str(), nullptr, MS_BIND, nullptr) != 0 )
            return false;
        unmount.at.push_back(to);
        return true;
    };
    // The library shows a folder of the tree; the tree is selected by a
    // bind mount of the card; both.
    const wxString cardElsewhere = m_tmp.File("card-bound");
    // Even root can be denied a mount, in a container for example, so a failure skips the test. If
    // only the second bind fails, the first is still undone on the way out.
    if ( !bind(top + "/100CANON", m_library) || !bind(m_card, cardElsewhere) )
        GTEST_SKIP() << "mount --bind failed: " << strerror(errno);
    // Unlike a symbolic link, a bind mount leaves nothing in the path to resolve: the library
    // keeps its own path while showing 100CANON. Comparing path texts would let it through, so the
    // check has to recognise the directory itself.
    EXPECT_EQ(OutputFolderProblem(m_library, top),
              OutputFolderRefusedText(m_library, OUTPUT_FOLDER_INSIDE));
    // The reverse case: the chosen folder has its ordinary path, and the tree's root is the one
    // seen through the mount.
    EXPECT_EQ(OutputFolderProblem(top + "/100CANON", cardElsewhere + "/DCIM"),
              OutputFolderRefusedText(top + "/100CANON", OUTPUT_FOLDER_INSIDE));
    EXPECT_EQ(OutputFolderProblem(m_library, cardElsewhere + "/DCIM"),
              OutputFolderRefusedText(m_library, OUTPUT_FOLDER_INSIDE));
    // What holds the tree, seen either way, is no part of it.
    EXPECT_EQ(OutputFolderProblem(m_card, cardElsewhere + "/DCIM"), "");
    EXPECT_EQ(OutputFolderProblem(cardElsewhere, top), "");
    // A bind mount of a folder outside the tree is a folder like any.
    const wxString outside = m_tmp.File("outside");
    const wxString outsideBound = m_tmp.File("outside-bound");
    ASSERT_TRUE(wxFileName::Mkdir(outside));
    ASSERT_TRUE(bind(outside, outsideBound));
    EXPECT_EQ(OutputFolderProblem(outsideBound, top), "");
}

} // namespace
