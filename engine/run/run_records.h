#ifndef REELPRESS_ENGINE_RUN_RECORDS_H
#define REELPRESS_ENGINE_RUN_RECORDS_H

#include "engine/texts/log_texts.h"

#include <wx/filefn.h>
#include <wx/string.h>

#include <vector>

// What became of one file of a run.
enum class Outcome
{
    None,          // not finished yet
    Converted,
    Failed,        // its conversion
    Declined,      // its output's name was taken, and the question answered No
    Interrupted,   // stopped while it was converted
    NotStarted,    // stopped before its turn
    Already,       // its output with these settings was there already
    LeftOut        // it carries the mark of an earlier run's output
};

struct FileRecord
{
    wxString input;
    Outcome outcome = Outcome::None;
    // Why it failed, as its error line gave it.
    wxString reason;
    // A converted file's input, as it was when converted, and its output on
    // disk under its name, in bytes.
    wxFileOffset bytesIn = 0;
    wxFileOffset bytesOut = 0;
    bool deleted = false;
    // Kept although it was to be deleted: its output is larger.
    bool larger = false;
    // What was wrong with a clip converted as far as it could be read.
    wxString damage;
};

// One record per file of a run, in list order: the counts, the bytes and
// the summary are read from them. Only the number finished is kept as the
// files finish, since the progress asks for it all the time.
class RunRecords
{
public:
    // Room for the records of so many files, added one by one in list
    // order as the run makes its files.
    explicit RunRecords(size_t files);
    void Add(const wxString& input);

    size_t Size() const { return m_records.size(); }
    FileRecord& operator[](size_t index) { return m_records[index]; }
    const FileRecord& operator[](size_t index) const { return m_records[index]; }

    // The file's outcome is settled; a file finishes once.
    void Finish(size_t index, Outcome outcome);
    size_t Finished() const { return m_finished; }

    int Count(Outcome outcome) const;
    wxFileOffset BytesIn() const { return ConvertedBytes(&FileRecord::bytesIn); }
    wxFileOffset BytesOut() const { return ConvertedBytes(&FileRecord::bytesOut); }
    // Without listFailed, the failed files are left out of it (they are
    // read from the records one by one).
    RunSummary Summary(bool deleteInputs, bool stopped, bool listFailed = true) const;

private:
    // The sum of one of the converted files' byte counts.
    wxFileOffset ConvertedBytes(wxFileOffset FileRecord::*bytes) const;

    std::vector<FileRecord> m_records;
    size_t m_finished = 0;
};

#endif
