#include "engine/run/run_read_back.h"

#include <wx/app.h>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <system_error>

namespace
{

std::function<void(const std::atomic<bool>&)>& Hold()
{
    static std::function<void(const std::atomic<bool>&)> hold;
    return hold;
}

} // namespace

void SetReadBackHold(std::function<void(const std::atomic<bool>& giveUp)> hold)
{
    Hold() = std::move(hold);
}

ReadBacks::ReadBacks(size_t limit, int niceness, Done done)
    : m_limit(std::max<size_t>(1, limit)), m_niceness(niceness), m_done(std::move(done)),
      m_alive(std::make_shared<bool>(true))
{
}

ReadBacks::~ReadBacks()
{
    m_alive.reset();
    for ( const std::unique_ptr<Job>& job : m_running )
        job->giveUp = true;
    for ( const std::unique_ptr<Job>& job : m_running )
        if ( job->thread.joinable() )
            job->thread.join();
}

void ReadBacks::Add(size_t index, const wxString& path)
{
    std::unique_ptr<Job> job(new Job);
    job->index = index;
    // A copy of its own, for the thread.
    job->path = wxString(path.wc_str());
    m_waiting.push_back(std::move(job));
    StartWaiting();
}

void ReadBacks::GiveUp()
{
    m_givingUp = true;
    for ( const std::unique_ptr<Job>& job : m_running )
        job->giveUp = true;
    StartWaiting();
}

void ReadBacks::StartWaiting()
{
    while ( !m_waiting.empty() && (m_givingUp || m_running.size() < m_limit) )
    {
        std::unique_ptr<Job> job = std::move(m_waiting.front());
        m_waiting.pop_front();
        Job* const started = job.get();
        m_running.push_back(std::move(job));
        // Not started, it is handed back from the loop all the same, as a
        // decode that gave up at once would be.
        if ( m_givingUp )
        {
            started->decoded.gaveUp = true;
            HandBack(started, m_alive);
            continue;
        }
        const int niceness = m_niceness;
        const std::weak_ptr<bool> token = m_alive;
        const auto decode = [this, started, niceness, token](bool ownThread) {
            // The window and the desktop stay as responsive as beside the
            // conversions; the decoder's own threads inherit it.
            if ( ownThread && niceness > 0 )
            {
                const id_t thread = static_cast<id_t>(syscall(SYS_gettid));
                setpriority(PRIO_PROCESS, thread, getpriority(PRIO_PROCESS, thread) + niceness);
            }
            if ( Hold() )
                Hold()(started->giveUp);
            started->decoded = DecodeWhole(started->path, &started->giveUp);
            // The last the thread does.
            HandBack(started, token);
        };
        try
        {
            started->thread = std::thread(decode, true);
        }
        catch ( const std::system_error& )
        {
            // Short of threads, the clip is judged all the same, the loop
            // waiting for it as it did before there were threads.
            decode(false);
        }
    }
}

// Safe on any thread, with a token taken on the loop's: the job is told
// of on the loop's thread, while the read-backs are there.
void ReadBacks::HandBack(Job* job, const std::weak_ptr<bool>& token)
{
    wxTheApp->CallAfter([this, token, job] {
        if ( !token.expired() )
            Ended(job);
    });
}

void ReadBacks::Ended(Job* job)
{
    const auto found = std::find_if(m_running.begin(), m_running.end(),
                                    [job](const std::unique_ptr<Job>& j) { return j.get() == job; });
    if ( found == m_running.end() )
        return;
    const std::unique_ptr<Job> ended = std::move(*found);
    m_running.erase(found);
    if ( ended->thread.joinable() )
        ended->thread.join();
    StartWaiting();
    m_done(ended->index, ended->decoded, ended->giveUp || ended->decoded.gaveUp);
}
