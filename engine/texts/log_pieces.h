#ifndef REELPRESS_ENGINE_LOG_PIECES_H
#define REELPRESS_ENGINE_LOG_PIECES_H

#include <wx/string.h>

#include <deque>
#include <functional>

class wxStopWatch;

// Texts for the log handed on in pieces of whole lines, in turns: the
// summary of a run of 100,000 failed files is 100,000 lines, which the
// window's log takes in one piece only with the window frozen for seconds.
// A text of up to PIECE_CHARS characters goes on whole, as it came.
class LogPieces
{
public:
    static const size_t PIECE_CHARS = 32 * 1024;

    void Add(const wxString& text);
    bool Empty() const { return m_texts.empty(); }
    // Hands the texts on to log in their order, piece after piece, until
    // turn has run for ms; true once everything is handed on.
    bool HandOn(const std::function<void(const wxString&)>& log, const wxStopWatch& turn, long ms);

private:
    std::deque<wxString> m_texts;
    // Where the first text goes on.
    size_t m_at = 0;
};

#endif
