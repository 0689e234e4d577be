// The index of a folder's outputs: a damaged line costs that line only, two
// programs writing into one folder keep each other's lines, an output is
// listed before it takes its name, and a run whose outputs cannot be
// listed keeps their clips.
#include "engine_support/console_loop.h"
#include "engine_support/fake_ffmpeg.h"
#include "engine_support/fake_host.h"
#include "engine_support/fake_run_fixture.h"
#include "engine_support/files.h"

#include "engine/plan/clip_tree.h"
#include "engine/run/conversion_run.h"
#include "engine/texts/log_texts.h"
#include "engine/disk/output_index.h"
#include "engine/disk/output_mark.h"
#include "engine/plan/run_plan.h"

#include <wx/app.h>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace
{

const char* const NAMES[] = { "a.MPG", "b.MPG", "c.MPG" };

OutputMark MarkFor(const wxString& name)
{
    return MarkOf(wxFileName(name).GetName() + ".AVI", 5000, "MPG", 0, 4);
}

void WriteBytes(const wxString& path, const std::string& bytes)
{
    std::ofstream out(path.fn_str(), std::ios::binary | std::ios::trunc);
    out << bytes;
}

// The names of folder's files that its index lists.
std::set<std::string> Listed(const wxString& folder)
{
    std::vector<wxString> names(std::begin(NAMES), std::end(NAMES));
    LeaveOutListedOutputs(folder, &names);
    std::set<std::string> listed(std::begin(NAMES), std::end(NAMES));
    for ( const wxString& kept : names )
        listed.erase(std::string(kept.utf8_str()));
    return listed;
}

class OutputIndexTest : public ::testing::Test
{
protected:
    // A folder holding a.MPG, b.MPG and c.MPG, its index as the program
    // writes it; its lines in lines, the header first.
    wxString Folder(const wxString& name, std::vector<std::string>* lines = nullptr)
    {
        const wxString folder = m_tmp.File(name);
        EXPECT_TRUE(wxFileName::Mkdir(folder));
        size_t bytes = 100;
        for ( const char* output : NAMES )
        {
            const wxString path = wxFileName(folder, output).GetFullPath();
            WriteFile(path, bytes);
            EXPECT_TRUE(RecordOutput(path, bytes, MarkFor(output)));
            bytes += 100;
        }
        if ( lines )
        {
            const std::string text = ReadFile(wxFileName(folder, OUTPUT_INDEX_NAME).GetFullPath());
            lines->clear();
            for ( size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos;
                  at = end + 1 )
                lines->push_back(text.substr(at, end + 1 - at));
            EXPECT_EQ(lines->size(), 4u);
        }
        return folder;
    }

    TempDir m_tmp;
};

TEST_F(OutputIndexTest, ADamagedLineCostsThatLineOnly)
{
    std::vector<std::string> l;
    Folder("model", &l);
    ASSERT_EQ(l.size(), 4u);
    const std::string h = l[0], a = l[1], b = l[2], c = l[3];
    std::string binary;
    for ( int i = 0; i < 4096; ++i )
        binary += static_cast<char>((i * 7919) % 256);
    auto crlf = [](std::string text) {
        for ( size_t at = 0; (at = text.find('\n', at)) != std::string::npos; at += 2 )
            text.replace(at, 1, "\r\n");
        return text;
    };
    std::string spoiled = b;
    spoiled.replace(3, 4, "\xff\xfe\x00\x9c", 4);
    std::string notText = b;
    notText.insert(notText.size() - 4, "\xc3\x28");
    struct Case
    {
        const char* what;
        std::string index;
        std::set<std::string> listed;
    };
    const Case cases[] = {
        { "as written", h + a + b + c, { "a.MPG", "b.MPG", "c.MPG" } },
        { "random bytes between lines", h + a + "\x9a\x01\xff\x17 \xf0\x80\n" + b + c,
          { "a.MPG", "b.MPG", "c.MPG" } },
        { "random bytes in a line", h + a + spoiled + c, { "a.MPG", "c.MPG" } },
        { "a line that is no UTF-8", h + a + notText + c, { "a.MPG", "c.MPG" } },
        { "binary appended", h + a + b + c + binary, { "a.MPG", "b.MPG", "c.MPG" } },
        { "binary in the middle", h + a + binary + "\n" + b + c, { "a.MPG", "b.MPG", "c.MPG" } },
        { "CRLF", crlf(h + a + b + c), { "a.MPG", "b.MPG", "c.MPG" } },
        { "the last line cut", h + a + b + c.substr(0, c.size() - 9), { "a.MPG", "b.MPG" } },
        { "the header damaged", "reelpress-outpu\xff\n" + a + b + c,
          { "a.MPG", "b.MPG", "c.MPG" } },
        { "no header", a + b + c, { "a.MPG", "b.MPG", "c.MPG" } },
        { "a later line forgets one", h + a + b + c + "-\tb.MPG\n", { "a.MPG", "c.MPG" } },
        { "a later line of another size", h + a + b + c + "999\t1\tc.MPG\t" +
                                              c.substr(c.find("reelpress-output/")),
          { "a.MPG", "b.MPG" } },
        { "the first form",
          "reelpress-outputs/1\n100\tMPG\t0\t4\t5000\ta.MPG\ta.AVI\n"
          "200\tMPG\t0\t4\t5000\tb.MPG\tb.AVI\n300\tMPG\t0\t4\tx\tc.MPG\tc.AVI\n",
          { "a.MPG", "b.MPG" } },
        { "the first form with lines of the second appended",
          "reelpress-outputs/1\n100\tMPG\t0\t4\t5000\ta.MPG\ta.AVI\n" + c,
          { "a.MPG", "c.MPG" } },
    };
    int n = 0;
    for ( const Case& k : cases )
    {
        SCOPED_TRACE(k.what);
        const wxString folder = Folder(wxString::Format("case%d", ++n));
        const wxString index = wxFileName(folder, OUTPUT_INDEX_NAME).GetFullPath();
        WriteBytes(index, k.index);
        EXPECT_EQ(Listed(folder), k.listed);
        // What is listed is listed with its mark.
        for ( const std::string& name : k.listed )
        {
            OutputMark mark;
            EXPECT_TRUE(FindOutputMark(wxFileName(folder, name).GetFullPath(), &mark)) << name;
            EXPECT_TRUE(mark == MarkFor(name)) << name;
        }
        // A line appended after a cut one is whole all the same.
        const wxString d = wxFileName(folder, "d.MPG").GetFullPath();
        WriteFile(d, 50);
        ASSERT_TRUE(RecordOutput(d, 50, MarkFor("d.MPG")));
        std::vector<wxString> names{ "d.MPG" };
        EXPECT_EQ(LeaveOutListedOutputs(folder, &names), 1u);
        EXPECT_EQ(Listed(folder), k.listed);
    }
}

// A run looks at an index again and again; what it knew of it must follow
// the file, however the file changed.
TEST_F(OutputIndexTest, AnIndexLookedAtAgainIsReadAsItIsNow)
{
    std::vector<std::string> l;
    const wxString folder = Folder("folder", &l);
    const wxString index = wxFileName(folder, OUTPUT_INDEX_NAME).GetFullPath();
    ASSERT_EQ(Listed(folder), (std::set<std::string>{ "a.MPG", "b.MPG", "c.MPG" }));
    // Another program's line appended.
    ASSERT_TRUE(wxFileName::Mkdir(m_tmp.File("other")));
    std::ofstream(index.fn_str(), std::ios::binary | std::ios::app) << "-\ta.MPG\n";
    EXPECT_EQ(Listed(folder), (std::set<std::string>{ "b.MPG", "c.MPG" }));
    // Written whole again under another name and renamed over it.
    WriteBytes(index + ".new", l[0] + l[1]);
    ASSERT_TRUE(wxRenameFile(index + ".new", index));
    EXPECT_EQ(Listed(folder), (std::set<std::string>{ "a.MPG" }));
    // Written over in place, to the same size.
    std::string renamed = l[0] + l[1];
    renamed.replace(renamed.find("a.MPG"), 5, "b.MPG");
    renamed.replace(renamed.find("bytes=5000"), 10, "bytes=0200");
    std::fstream(index.fn_str(), std::ios::binary | std::ios::in | std::ios::out) << renamed;
    ASSERT_EQ(ReadFile(index).size(), (l[0] + l[1]).size());
    // b.MPG is of another size than a's line says: listed by neither.
    EXPECT_EQ(Listed(folder), (std::set<std::string>{}));
}

// Two programs converting into one folder at once, the index written whole
// again meanwhile: every line of both is there.
TEST_F(OutputIndexTest, TwoWritersKeepEachOthersLines)
{
    const wxString folder = m_tmp.File("shared");
    ASSERT_TRUE(wxFileName::Mkdir(folder));
    const int each = 1500;
    std::vector<pid_t> writers;
    for ( char writer : { 'p', 'q' } )
    {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if ( pid == 0 )
        {
            bool all = true;
            for ( int i = 0; i < each; ++i )
            {
                const wxString name = wxString::Format("%c%04d.MPG", writer, i);
                const wxString path = wxFileName(folder, name).GetFullPath();
                all = RecordOutput(path, i + 1, MarkFor(name)) && all;
            }
            _exit(all ? 0 : 1);
        }
        writers.push_back(pid);
    }
    for ( pid_t pid : writers )
    {
        int status = -1;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const OutputIndex index = OutputIndex::Read(folder);
    EXPECT_EQ(index.Size(), 2u * each);
    for ( char writer : { 'p', 'q' } )
        for ( int i = 0; i < each; ++i )
        {
            const auto found = index.Entries().find(
                std::string(wxString::Format("%c%04d.MPG", writer, i).utf8_str()));
            ASSERT_NE(found, index.Entries().end()) << writer << i;
            EXPECT_EQ(found->second.bytes, i + 1);
        }
    // It was written whole again on the way: its header tells the size then.
    const std::string text = ReadFile(wxFileName(folder, OUTPUT_INDEX_NAME).GetFullPath());
    EXPECT_EQ(text.compare(0, 20, "reelpress-outputs/2\t"), 0);
    EXPECT_NE(text.compare(0, 22, "reelpress-outputs/2\t0\n"), 0) << text.substr(0, 40);
    wxArrayString left;
    wxDir::GetAllFiles(folder, &left, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN);
    EXPECT_EQ(left.size(), 1u) << "a temporary index left behind";
}

class IndexRunTest : public FakeRunTest
{
protected:
    RunSettings Settings(bool deleteInputs) const
    {
        RunSettings settings;
        settings.ffmpeg = m_fake.Path();
        settings.format = "MP4";
        settings.deleteInputs = deleteInputs;
        settings.jobs = 2;
        return settings;
    }

    // No question is expected: FakeHost fails on one it has no answer for.
    void Run(FakeHost& host, const RunSettings& settings, const std::vector<wxString>& inputs)
    {
        ConversionRun run(host, host.Plan(settings, inputs));
        ASSERT_TRUE(RunToEnd(run, host));
        EXPECT_TRUE(host.questions.empty());
    }
};

// The output is listed before it takes its name: a kill at any moment
// leaves it either under its temporary name or listed.
TEST_F(IndexRunTest, AnOutputIsListedBeforeItTakesItsName)
{
    const wxString clip = InFolder("clip.MKV");
    WriteClip(clip, 64 * 1024);
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, m_folder.fn_str(), IN_MODIFY | IN_MOVED_TO), 0);
    FakeHost host;
    Run(host, Settings(false), { clip });

    std::vector<std::pair<std::string, uint32_t>> events;
    alignas(inotify_event) char buffer[64 * 1024];
    for ( ssize_t n; (n = read(watch, buffer, sizeof buffer)) > 0; )
        for ( char* at = buffer; at < buffer + n; )
        {
            const inotify_event* event = reinterpret_cast<const inotify_event*>(at);
            events.emplace_back(event->len ? event->name : "", event->mask);
            at += sizeof(inotify_event) + event->len;
        }
    close(watch);
    const auto listed = std::find(events.begin(), events.end(),
                                  std::make_pair(std::string(OUTPUT_INDEX_NAME),
                                                 static_cast<uint32_t>(IN_MODIFY)));
    const auto named = std::find(events.begin(), events.end(),
                                 std::make_pair(std::string("clip.MP4"),
                                                static_cast<uint32_t>(IN_MOVED_TO)));
    ASSERT_NE(named, events.end()) << host.Log();
    EXPECT_LT(listed - events.begin(), named - events.begin());

    // Killed in between, the line names a file that is not there: nothing
    // is listed. Renamed, the output is.
    const wxString later = InFolder("later.MP4");
    ASSERT_TRUE(RecordOutput(later, 4000, MarkFor("later.MP4")));
    std::vector<wxString> names{ "later.MP4", "clip.MP4" };
    EXPECT_EQ(LeaveOutListedOutputs(m_folder, &names), 1u);
    WriteFile(InFolder(".reelpress-temp"), 4000);
    ASSERT_TRUE(wxRenameFile(InFolder(".reelpress-temp"), later));
    names = { "later.MP4" };
    EXPECT_EQ(LeaveOutListedOutputs(m_folder, &names), 1u);
}

// A folder at the index's name: the run says so once, and keeps every
// clip it converted there, since a later run would take their outputs for
// clips.
TEST_F(IndexRunTest, ARunWhoseOutputsCannotBeListedKeepsTheirClips)
{
    for ( bool blocked : { true, false } )
    {
        SCOPED_TRACE(blocked ? "the index cannot be written" : "the index is written");
        const wxString folder = InFolder(blocked ? "blocked" : "open");
        ASSERT_TRUE(wxFileName::Mkdir(folder));
        if ( blocked )
            ASSERT_TRUE(wxFileName::Mkdir(wxFileName(folder, OUTPUT_INDEX_NAME).GetFullPath()));
        std::vector<wxString> clips;
        std::map<wxString, std::string> before;
        for ( int i = 1; i <= 3; ++i )
        {
            clips.push_back(wxFileName(folder, wxString::Format("MVI_000%d.MKV", i)).GetFullPath());
            WriteClip(clips.back(), 64 * 1024 + i);
            before[clips.back()] = ReadFile(clips.back());
        }
        FakeHost host;
        Run(host, Settings(true), clips);
        const wxString log = host.Log();
        const wxString said = IndexNotWrittenText(folder, "").BeforeLast('(');
        int times = 0;
        for ( size_t at = log.find(said); at != wxString::npos; at = log.find(said, at + 1) )
            ++times;
        EXPECT_EQ(times, blocked ? 1 : 0) << log;
        for ( const wxString& clip : clips )
        {
            wxFileName output(clip);
            output.SetExt("MP4");
            EXPECT_TRUE(output.FileExists()) << output.GetFullPath();
            EXPECT_EQ(log.find(KeptText(clip, OUTPUT_NOT_LISTED)) != wxString::npos, blocked)
                << log;
            // Every clip is there as it was, or deleted for an output that
            // is listed and holds it.
            if ( blocked )
                EXPECT_EQ(ReadFile(clip), before[clip]) << clip;
            else
                EXPECT_FALSE(wxFileExists(clip)) << clip;
        }
        EXPECT_EQ(host.deleted.size(), blocked ? 0u : 3u);
    }
}

// An index that names a clip hides it from a selection: with few left out,
// the log names them.
TEST_F(IndexRunTest, AFewOutputsLeftOutAreNamed)
{
    for ( int listed : { 2, 6 } )
    {
        const wxString folder = InFolder(wxString::Format("%d", listed));
        ASSERT_TRUE(wxFileName::Mkdir(folder));
        std::vector<wxString> named;
        for ( int i = 0; i < listed; ++i )
        {
            const wxString clip =
                wxFileName(folder, wxString::Format("MVI_%04d.AVI", i)).GetFullPath();
            WriteClip(clip, 2000);
            ASSERT_TRUE(RecordOutput(clip, 2000, MarkFor("other.MOV")));
            named.push_back(clip);
        }
        WriteClip(wxFileName(folder, "MVI_9999.AVI").GetFullPath(), 2000);
        const ClipTree tree = ListClipTree(folder);
        EXPECT_EQ(tree.clipCount, 1u);
        wxString expected = wxString::Format("%d outputs of earlier runs left out", listed);
        if ( listed <= static_cast<int>(DECLINED_NAMED_UP_TO) )
        {
            expected += ":\n";
            for ( const wxString& clip : named )
                expected += "    " + clip + "\n";
        }
        else
        {
            expected += "\n";
        }
        EXPECT_EQ(OutputsLeftOutText(tree.outputsLeftOut, tree.outputsLeftOutNamed), expected);
    }
}

} // namespace
