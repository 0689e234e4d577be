#ifndef REELPRESS_ENGINE_RUN_READ_BACK_H
#define REELPRESS_ENGINE_RUN_READ_BACK_H

#include "engine/ffmpeg/output_decode.h"

#include <wx/string.h>

#include <atomic>
#include <deque>
#include <functional>
#include <list>
#include <memory>
#include <thread>

// The whole decodes of a run's outputs before their clips go (DecodeWhole),
// each on a thread of its own, no more than a limit at once: a long clip's
// takes seconds, and the event loop, the window's, turns meanwhile. Each
// result is handed back on the loop's thread, as the decodes end; the
// threads touch nothing but their own decode.
class ReadBacks
{
public:
    // gaveUp: the decode was told to give up (GiveUp) before it was done,
    // or before it started.
    using Done = std::function<void(size_t index, const DecodedOutput& decoded, bool gaveUp)>;

    // niceness: how much lower than the program's own the decodes'
    // priority is, as the conversions'.
    ReadBacks(size_t limit, int niceness, Done done);
    // Every decode gives up, and is waited for: none outlives the run.
    ~ReadBacks();

    ReadBacks(const ReadBacks&) = delete;
    ReadBacks& operator=(const ReadBacks&) = delete;

    // Decodes the output at path for file index, now or once one under way
    // has ended.
    void Add(size_t index, const wxString& path);
    // As many wait as may be under way at once.
    bool Full() const { return m_waiting.size() >= m_limit; }
    // Those under way give up at their next packet, those waiting without
    // starting; each is handed back as given up.
    void GiveUp();

private:
    struct Job
    {
        size_t index = 0;
        wxString path;
        std::atomic<bool> giveUp{ false };
        DecodedOutput decoded;
        std::thread thread;
    };

    void StartWaiting();
    void HandBack(Job* job, const std::weak_ptr<bool>& token);
    void Ended(Job* job);

    size_t m_limit;
    int m_niceness;
    Done m_done;
    bool m_givingUp = false;
    std::deque<std::unique_ptr<Job>> m_waiting;
    std::list<std::unique_ptr<Job>> m_running;
    // Gone with the read-backs: a result that comes after is dropped.
    std::shared_ptr<bool> m_alive;
};

// For tests: called on a decode's thread before its output is read, with
// the flag that tells it to give up; the decode waits for it to return.
void SetReadBackHold(std::function<void(const std::atomic<bool>& giveUp)> hold);

#endif
