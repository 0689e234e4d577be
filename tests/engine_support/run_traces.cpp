/*
 * Reduces a run to text or a count that does not depend on the order things happened in. The text
 * functions gather their lines in maps sorted by name, so that equal runs give equal strings.
 * Placeheld takes out the folder, which differs from run to run.
 */
#include "engine_support/run_traces.h"

#include "engine/disk/output_index.h"
#include "engine/disk/output_mark.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/filename.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

wxString Placeheld(const wxString& text, const wxString& folder)
{
    wxString shown = text;
    shown.Replace(folder, "{F}");
    return shown;
}

wxString FolderState(const wxString& folder)
{
    std::map<wxString, wxULongLong> state;
    wxArrayString files;
    // Without wxDIR_DIRS the search stays out of subfolders, so the bare names used as keys cannot
    // collide.
    wxDir::GetAllFiles(folder, &files, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN);
    for ( const wxString& file : files )
        state[wxFileName(file).GetFullName()] = wxFileName::GetSize(file);
    state.erase(OUTPUT_INDEX_NAME);
    wxString shown;
    for ( const auto& entry : state )
        shown += entry.first + " " + entry.second.ToString() + "\n";
    return shown;
}

wxString ConvertedInputs(const CallList& calls, const wxString& folder)
{
    std::map<wxString, std::vector<std::string>> runs;
    // The size check keeps the ranges compared below valid: three arguments give an empty range.
    // An input converted twice is shown once here, but ConversionsStarted counts both.
    for ( const auto& call : calls )
        if ( call.size() > 2 && call[0] == "-i" )
            runs[Placeheld(wxString::FromUTF8(call[1].c_str()), folder)] = call;
    wxString shown;
    const std::vector<std::string>* first = nullptr;
    for ( const auto& run : runs )
    {
        shown += run.first + "\n";
        if ( !first )
            first = &run.second;
        EXPECT_TRUE(std::equal(first->begin() + 2, first->end() - 1, run.second.begin() + 2,
                               run.second.end() - 1))
            << run.first;
    }
    return shown;
}

size_t ConversionsStarted(const CallList& calls)
{
    size_t started = 0;
    for ( const auto& call : calls )
        started += !call.empty() && call[0] == "-i";
    return started;
}
