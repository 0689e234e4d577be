#include "window_support/frame_fixture.h"

#include "window_support/dialogs.h"

#include "app/command_line.h"
#include "window/ids.h"
#include "engine/disk/disk_space.h"
#include "window/file_drop.h"
#include "engine/texts/log_texts.h"
#include "engine/plan/named_files.h"

#include <wx/dnd.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/textctrl.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <fstream>

namespace
{


class FileListTest : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        UseFakeFfmpeg();
        MakeFrame();
    }

    // The program's own start: the names go through its command line.
    void Start(const std::vector<std::string>& args)
    {
        std::vector<std::string> words = { "reelpress" };
        words.insert(words.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for ( std::string& word : words )
            argv.push_back(&word[0]);
        argv.push_back(nullptr);
        CommandLine line;
        int status = -1;
        ASSERT_TRUE(ParseCommandLine(int(words.size()), argv.data(), &line, &status));
        Frame().SelectFiles(FileNames(line.files));
    }

    // A file of the clips folder whose name is the given bytes.
    wxString PutRaw(const std::string& bytes)
    {
        const std::string path = std::string(m_folder.fn_str()) + "/" + bytes;
        const wxString name(path.c_str(), *wxConvFileName);
        // Larger than what the fake writes for it, so that it may be deleted.
        std::ofstream(path, std::ios::binary) << TinyClip() << std::string(16384, 'n');
        EXPECT_TRUE(wxFileExists(name)) << path;
        return name;
    }

    static std::string Bytes(const wxString& path) { return std::string(path.fn_str()); }


    wxFileDropTarget* Drop()
    {
        return dynamic_cast<wxFileDropTarget*>(Frame().Log()->GetDropTarget());
    }

    // Where in the log each input's conversion is announced; npos if not.
    std::vector<size_t> Announced(const std::vector<wxString>& inputs)
    {
        const wxString log = LogText();
        std::vector<size_t> at;
        for ( const wxString& input : inputs )
        {
            const int pos = log.Find("Convert " + input + " -> ");
            at.push_back(pos == wxNOT_FOUND ? std::string::npos : size_t(pos));
        }
        return at;
    }
};

TEST_F(FileListTest, OneNameIsSelectedAsSelectFileSelectsIt)
{
    const std::vector<std::string> names = {
        "plain.AVI", "two  spaces and 'one' \"more\".MOV", "caf\xe9 in Latin-1.AVI", "-y.AVI",
    };
    for ( const std::string& name : names )
    {
        const wxString path = PutRaw(name);
        Frame().Log()->Clear();
        Frame().SetStatusText("", 2);
        Start({ "--", Bytes(path) });
        EXPECT_EQ(LogText(), "File " + path + " selected\n") << name;
        EXPECT_EQ(Frame().CurrentSelection().Mode(), SEL_SINGLE_FILE);
        EXPECT_EQ(Bytes(Frame().CurrentSelection().File()), Bytes(path));
        EXPECT_NE(StatusText(2), "");
    }

    // The file dialog leaves the very same state and text behind.
    const wxString path = InFolder(wxString::FromUTF8(names[1].c_str()));
    Frame().Log()->Clear();
    Start({ Bytes(path) });
    const wxString fromStart = LogText();
    const wxString volumeFromStart = WithoutFreeSpace(StatusText(2));
    EXPECT_NE(volumeFromStart, "") << StatusText(2);
    MakeFrame();
    wxTEST_DIALOG(Command(ID_SelectFile), ExpectFile(path));
    EXPECT_EQ(LogText(), fromStart);
    EXPECT_EQ(Frame().CurrentSelection().Mode(), SEL_SINGLE_FILE);
    EXPECT_EQ(Frame().CurrentSelection().File(), path);
    EXPECT_EQ(WithoutFreeSpace(StatusText(2)), volumeFromStart) << StatusText(2);

    // Converting it is a single-file run: no count line.
    Convert();
    EXPECT_TRUE(LogText().EndsWith("Done\n")) << LogText();
    EXPECT_TRUE(wxFileExists(path));
}

TEST_F(FileListTest, SeveralNamesAreConvertedInTheOrderGivenWithTheCounts)
{
    const std::vector<wxString> inputs = {
        PutRaw("c third first.AVI"), PutRaw("it's \"quoted\".MOV"),
        PutRaw("\xff\xfe bytes.AVI"), PutRaw("a last.mpg"),
    };
    std::vector<std::string> args;
    for ( const wxString& input : inputs )
        args.push_back(Bytes(input));
    Frame().SetJobs(2);
    Start(args);

    EXPECT_EQ(LogText(), "4 files selected\n");
    EXPECT_EQ(Frame().CurrentSelection().Mode(), SEL_FILE_LIST);
    ASSERT_EQ(Frame().CurrentSelection().List().size(), inputs.size());
    for ( size_t n = 0; n < inputs.size(); ++n )
        EXPECT_EQ(Bytes(Frame().CurrentSelection().List()[n]), Bytes(inputs[n]));
    EXPECT_NE(StatusText(2), "");
    // Nothing converted yet.
    EXPECT_EQ(FakeCalls().size(), 1u);

    SelectDelete(true);
    SetFake("FAKE_FAIL_ON", "quoted");
    Convert();
    EXPECT_TRUE(LogBeforeSummary().EndsWith("3 files processed. 1 errors\n")) << LogText();
    const std::vector<size_t> at = Announced(inputs);
    for ( size_t n = 0; n < at.size(); ++n )
    {
        ASSERT_NE(at[n], std::string::npos) << Bytes(inputs[n]);
        if ( n > 0 )
        {
            EXPECT_LT(at[n - 1], at[n]) << "out of order: " << Bytes(inputs[n]);
        }
    }
    // Every output lands beside its own input.
    EXPECT_TRUE(wxFileExists(InFolder("c third first.MPG")));
    EXPECT_TRUE(wxFileExists(InFolder("a last.MPG")));
    // Deleted inputs are emptied in the list; the failed one stays.
    EXPECT_FALSE(wxFileExists(inputs[0]));
    EXPECT_TRUE(wxFileExists(inputs[1]));
    EXPECT_FALSE(wxFileExists(inputs[2]));
    EXPECT_NE(LogText().Find("File " + inputs[0] + " deleted\n"), wxNOT_FOUND);
    const std::vector<wxString>& list = Frame().CurrentSelection().List();
    EXPECT_EQ(list[0], "");
    EXPECT_EQ(list[1], inputs[1]);
    EXPECT_EQ(list[2], "");
    EXPECT_EQ(list[3], "");

    // A second run is left with the file that failed.
    Frame().Log()->Clear();
    SetFake("FAKE_FAIL_ON", "");
    Convert();
    EXPECT_TRUE(LogText().StartsWith("Convert " + inputs[1] + " -> ")) << LogText();
    EXPECT_TRUE(LogText().EndsWith("1 files processed. 0 errors\n")) << LogText();
}

TEST_F(FileListTest, NamesThatAreNoReadableFileAreReportedAndLeftOut)
{
    const wxString a = Put("a.AVI");
    const wxString b = Put("b.AVI");
    // A folder now stands for its clips; a pipe is still no file.
    const wxString pipe = InFolder("pipe.AVI");
    ASSERT_EQ(mkfifo(pipe.fn_str(), 0600), 0);
    const wxString missing = InFolder("missing one.AVI");

    // Relative names are taken in the folder the program starts in.
    const wxString before = wxGetCwd();
    ASSERT_TRUE(wxSetWorkingDirectory(m_folder));
    Start({ "a.AVI", "missing one.AVI", Bytes(pipe), "./b.AVI", "a.AVI" });
    wxSetWorkingDirectory(before);

    EXPECT_EQ(LogText(), "\n*********** File " + missing + " not found: left out\n"
                         "\n*********** " + pipe + " is not a file: left out\n"
                         "2 files selected\n");
    EXPECT_EQ(Frame().CurrentSelection().Mode(), SEL_FILE_LIST);
    // The name given twice is converted once.
    EXPECT_EQ(Frame().CurrentSelection().List(), (std::vector<wxString>{ a, b }));

    // With one good name left it is a single file.
    Frame().Log()->Clear();
    Start({ Bytes(missing), Bytes(b) });
    EXPECT_EQ(LogText(), "\n*********** File " + missing + " not found: left out\n"
                         "File " + b + " selected\n");
    EXPECT_EQ(Frame().CurrentSelection().Mode(), SEL_SINGLE_FILE);
    EXPECT_EQ(Frame().CurrentSelection().File(), b);

    // With none, the selection in force stays.
    Frame().Log()->Clear();
    Start({ Bytes(missing), Bytes(pipe) });
    EXPECT_EQ(LogText(), "\n*********** File " + missing + " not found: left out\n"
                         "\n*********** " + pipe + " is not a file: left out\n");
    EXPECT_EQ(Frame().CurrentSelection().Mode(), SEL_SINGLE_FILE);
    EXPECT_EQ(Frame().CurrentSelection().File(), b);

    // And with no names at all nothing happens.
    Frame().Log()->Clear();
    MakeFrame();
    Start({});
    EXPECT_EQ(LogText(), "");
    EXPECT_EQ(Frame().CurrentSelection().Mode(), SEL_NONE);
}

TEST_F(FileListTest, DroppedFilesAreSelectedAsNamedOnesAndRefusedDuringARun)
{
    wxFileDropTarget* drop = Drop();
    ASSERT_NE(drop, nullptr) << "the log takes no drops";
    const wxString a = Put("dropped a.AVI");
    const wxString b = PutRaw("dropped \xe9.AVI");
    const wxString c = Put("dropped \"c\".MOV");

    wxArrayString files;
    files.Add(a);
    files.Add(b);
    files.Add(InFolder("gone.AVI"));
    EXPECT_TRUE(drop->OnDropFiles(10, 10, files));
    EXPECT_EQ(LogText(), "\n*********** File " + InFolder("gone.AVI") + " not found: left out\n"
                         "2 files selected\n");
    EXPECT_EQ(Frame().CurrentSelection().Mode(), SEL_FILE_LIST);
    EXPECT_EQ(Frame().CurrentSelection().List(), (std::vector<wxString>{ a, b }));

    // A drop while the run goes on changes nothing of it.
    Command(ID_Convert);
    ASSERT_TRUE(Frame().RunGoingOn());
    Frame().Log()->Clear();
    wxArrayString late;
    late.Add(c);
    EXPECT_FALSE(drop->OnDropFiles(10, 10, late));
    EXPECT_EQ(LogText(), DROP_REFUSED);
    EXPECT_EQ(Frame().CurrentSelection().List(), (std::vector<wxString>{ a, b }));
    WaitForRun();
    EXPECT_TRUE(LogBeforeSummary().EndsWith("2 files processed. 0 errors\n")) << LogText();
    EXPECT_EQ(LogText().Find(c), wxNOT_FOUND);

    // Once it is over a drop of one file selects that file.
    Frame().Log()->Clear();
    EXPECT_TRUE(drop->OnDropFiles(10, 10, late));
    EXPECT_EQ(LogText(), "File " + c + " selected\n");
    EXPECT_EQ(Frame().CurrentSelection().Mode(), SEL_SINGLE_FILE);
    EXPECT_EQ(Frame().CurrentSelection().File(), c);

    // A drop is never taken as a move, which would have the file manager
    // delete the originals.
    EXPECT_NE(drop->OnDragOver(10, 10, wxDragMove), wxDragMove);
}

} // namespace
