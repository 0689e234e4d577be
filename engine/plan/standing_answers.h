#ifndef REELPRESS_ENGINE_STANDING_ANSWERS_H
#define REELPRESS_ENGINE_STANDING_ANSWERS_H

#include <cstddef>
#include <iterator>
#include <map>

// The answers given "for the rest of this run", by the file they were given
// for: each holds for the files after it, up to the next one given.
class StandingAnswers
{
public:
    void Give(size_t index, bool yes) { m_given[index] = yes; }
    // The answer that holds for file index: -1 none, 0 no, 1 yes.
    int For(size_t index) const
    {
        const auto after = m_given.lower_bound(index);
        return after == m_given.begin() ? -1 : std::prev(after)->second ? 1 : 0;
    }

private:
    std::map<size_t, bool> m_given;
};

#endif
