// The command line as the program reads it before any window exists.
#include "engine_support/files.h"

#include "app/command_line.h"

#include <stdio.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace
{

// What one parse returned, stored and printed. The -1 values are neither a status nor a count
// expected here, so a field left unwritten stands out.
struct Parsed
{
    bool goOn = false;
    int status = -1;
    long jobs = -1;
    std::string out;
    std::string err;
};

// Parses "reelpress ARGS...", with what it prints caught.
Parsed Parse(const std::vector<std::string>& args)
{
    TempDir tmp;
    const wxString outFile = tmp.File("out"), errFile = tmp.File("err");
    // Text still buffered from before would otherwise end up in the capture files.
    fflush(stdout);
    fflush(stderr);
    // Redirecting the descriptors catches all that is written to 1 and 2, through stdio or not;
    // the duplicates lead back afterwards.
    const int savedOut = dup(1), savedErr = dup(2);
    FILE* out = fopen(outFile.fn_str(), "w");
    FILE* err = fopen(errFile.fn_str(), "w");
    dup2(fileno(out), 1);
    dup2(fileno(err), 2);

    std::vector<std::string> words = { "reelpress" };
    words.insert(words.end(), args.begin(), args.end());
    // The pointers lead into the strings of words, which must not change from here on. The closing
    // null is left out of the count passed on, as in main.
    std::vector<char*> argv;
    for ( std::string& word : words )
        argv.push_back(&word[0]);
    argv.push_back(nullptr);
    Parsed result;
    CommandLine line;
    result.goOn = ParseCommandLine(int(words.size()), argv.data(), &line, &result.status);
    result.jobs = line.jobs;

    // Flushed while 1 and 2 still lead to the files; later, the buffered text would go to the real
    // output and the captures would miss it.
    fflush(stdout);
    fflush(stderr);
    dup2(savedOut, 1);
    dup2(savedErr, 2);
    close(savedOut);
    close(savedErr);
    fclose(out);
    fclose(err);
    result.out = ReadFile(outFile);
    result.err = ReadFile(errFile);
    return result;
}

TEST(CommandLine, JobsTakesOneToSixtyFourAndRefusesAnythingElseWithOneMessage)
{
    struct Case { std::vector<std::string> args; long jobs; };
    // "008" must be read as decimal, since 8 is no octal digit. Without the option jobs is 0, a
    // value that cannot be asked for.
    const Case taken[] = {
        { { "--jobs", "1" }, 1 },
        { { "--jobs", "2" }, 2 },
        { { "-j", "64" }, 64 },
        { { "--jobs=8" }, 8 },
        { { "--jobs", "008" }, 8 },
        { {}, 0 },
    };
    for ( const Case& c : taken )
    {
        const Parsed p = Parse(c.args);
        EXPECT_TRUE(p.goOn) << (c.args.empty() ? "" : c.args.back());
        EXPECT_EQ(p.jobs, c.jobs);
        EXPECT_EQ(p.err, "");
    }

    // Values that do not fit an int, or a long, wrapped into small counts
    // before; each gets the very message the others get.
    const char* const refused[] = {
        "0", "65", "100000", "2147483648", "4294967299", "99999999999999999999",
        "-1", "-3", "+5", " 5", "5x", "abc", "", "1e3", "0x10", "\xd9\xa3",
    };
    // 4294967299 is 2^32 + 3: cut to 32 bits it would be 3 and pass the range check.
    for ( const char* value : refused )
    {
        const Parsed p = Parse({ "--jobs", value });
        EXPECT_FALSE(p.goOn) << "[" << value << "]";
        EXPECT_EQ(p.status, 2) << "[" << value << "]";
        EXPECT_EQ(p.err, "reelpress: --jobs takes a number from 1 to 64\n") << "[" << value << "]";
        EXPECT_EQ(p.out, "") << "[" << value << "]";
    }
}

TEST(CommandLine, TheHelpNamesTheBoundOfJobs)
{
    const Parsed p = Parse({ "--help" });
    EXPECT_FALSE(p.goOn);
    // Asking for help ends the program as a success, unlike the status 2 of a refused value.
    EXPECT_EQ(p.status, 0);
    EXPECT_NE(p.out.find("[-j N]"), std::string::npos) << p.out;
    EXPECT_NE(p.out.find("--jobs=N"), std::string::npos) << p.out;
    EXPECT_NE(p.out.find("1 to 64"), std::string::npos) << p.out;
}

} // namespace
