#ifndef REELPRESS_ENGINE_OUTPUT_INDEX_H
#define REELPRESS_ENGINE_OUTPUT_INDEX_H

#include "engine/disk/output_mark.h"

#include <wx/filefn.h>
#include <wx/string.h>

#include <string>
#include <unordered_map>
#include <vector>

// A folder's hidden index of its outputs (OUTPUT_INDEX_NAME): one line per
// output, appended as each output is made, a later line for a name standing
// for the earlier ones. Lines are read each on its own: a line that is cut,
// damaged or no text at all costs that line only, and CRLF reads as LF.
// Writers take an flock on the file (local disks and NFSv4 both forward
// it), so that two programs converting into one folder keep each other's
// lines; once the file has grown to twice what it was when it was last
// written whole, it is written whole again, without the lines that no
// longer count, under a temporary name renamed over it.

extern const char* const OUTPUT_INDEX_NAME;

// What one index file holds: by bare name, the output's size, which the
// file must still have to count as listed, and the mark it was made with.
class OutputIndex
{
public:
    // The whole file, read now; an index that is not there is empty.
    static OutputIndex Read(const wxString& folder);

    bool Empty() const { return m_entries.empty(); }
    size_t Size() const { return m_entries.size(); }
    // Whether name is listed and the file there has its size; its mark,
    // where mark is given and the line's mark can be read. dirFd: the
    // folder, open, or -1 to go by path.
    bool Find(const wxString& folder, const wxString& name, OutputMark* mark = nullptr,
              int dirFd = -1) const;

    // Adds the lines of text, whole lines only; the bytes taken (up to the
    // end of the last whole line).
    size_t Add(const char* text, size_t length);
    void Reserve(size_t lines) { m_entries.reserve(lines); }

    struct Entry
    {
        wxFileOffset bytes = 0;
        // When the line was written, in seconds since 1970; 0 for the
        // first form's lines.
        long long written = 0;
        // MarkTagText's UTF-8 (made of the first form's fields for its
        // lines).
        std::string mark;
    };
    const std::unordered_map<std::string, Entry>& Entries() const { return m_entries; }

private:
    void AddLine(const char* line, size_t length);

    std::unordered_map<std::string, Entry> m_entries;
};

// Lists the output that is to be at path, of that many bytes, made with
// mark: called before the output takes that name, so that no moment leaves
// it there unlisted. False, with errno set, when the index could not take
// the line.
bool RecordOutput(const wxString& path, wxFileOffset bytes, const OutputMark& mark);
// The output listed at path was not made after all.
void ForgetOutput(const wxString& path);

// Takes the outputs that folder's index lists out of names (bare names in
// folder), the others kept in their order; how many it took out. Their
// full paths go to leftOut where it is given, up to leftOutKept of them.
// dirFd as for OutputIndex::Find.
size_t LeaveOutListedOutputs(const wxString& folder, std::vector<wxString>* names,
                             int dirFd = -1, std::vector<wxString>* leftOut = nullptr,
                             size_t leftOutKept = 0);

// The mark of the file at path, from its folder's index or else from its
// container; false when it has none.
bool FindOutputMark(const wxString& path, OutputMark* mark);

#endif
