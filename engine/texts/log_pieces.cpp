/*
 * Queues texts and hands them to a callback in pieces cut after a line feed, until they run out or
 * the turn's time is up; the place reached stays in m_at, so the next HandOn goes on from there.
 */
#include "engine/texts/log_pieces.h"

#include <wx/stopwatch.h>

void LogPieces::Add(const wxString& text)
{
    if ( !text.empty() )
        m_texts.push_back(text);
}

bool LogPieces::HandOn(const std::function<void(const wxString&)>& log, const wxStopWatch& turn,
                       long ms)
{
    while ( !m_texts.empty() )
    {
        // Looked at before each piece: a turn can overrun by one piece, and one whose time is
        // already up hands on nothing.
        if ( turn.Time() >= ms )
            return false;
        const wxString& text = m_texts.front();
        size_t end = text.length();
        if ( end - m_at > PIECE_CHARS )
        {
            // The piece ends with a line; a line longer than a piece goes whole.
            const size_t lineEnd = text.find('\n', m_at + PIECE_CHARS - 1);
            if ( lineEnd != wxString::npos )
                end = lineEnd + 1;
        }
        if ( m_at == 0 && end == text.length() )
            log(text);
        else
            log(text.substr(m_at, end - m_at));
        m_at = end;
        if ( m_at >= text.length() )
        {
            // text refers to this element, so nothing may read it from here on.
            m_texts.pop_front();
            m_at = 0;
        }
    }
    return true;
}
