/*
 * Turns a termination signal into a plain function call made outside the signal handler.
 * CatchQuitSignals sets up the pipe and its event loop source before it installs the handler, so
 * the handler has a descriptor to write to from its first signal. The byte's value is dropped on
 * reading: the callback is not told which signal came.
 */
#include "window/quit_signals.h"

#include <wx/evtloopsrc.h>
#include <wx/evtloop.h>

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <memory>

namespace
{

// A signal handler may do next to nothing: it writes the signal into a pipe
// that the event loop watches.
int g_wakeFds[2] = { -1, -1 };

extern "C" void OnQuitSignal(int sig)
{
    // write() may change errno while the interrupted code has yet to test its own.
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(sig);
    if ( write(g_wakeFds[1], &byte, 1) < 0 )
    {
        // The pipe is full: a quit is on its way already.
    }
    errno = saved;
}

class SignalWatch : public wxEventLoopSourceHandler
{
public:
    explicit SignalWatch(std::function<void()> onSignal) : m_onSignal(std::move(onSignal)) {}

    void OnReadWaiting() override
    {
        unsigned char bytes[64];
        bool any = false;
        // The read end does not block, so an empty pipe ends the loop with -1; three signals
        // queued by then make one call.
        while ( read(g_wakeFds[0], bytes, sizeof bytes) > 0 )
            any = true;
        if ( any && m_onSignal )
            m_onSignal();
    }
    void OnWriteWaiting() override {}
    void OnExceptionWaiting() override {}

private:
    std::function<void()> m_onSignal;
};

std::unique_ptr<SignalWatch> g_watch;
std::unique_ptr<wxEventLoopSource> g_source;

} // namespace

void CatchQuitSignals(std::function<void()> onSignal)
{
    // Without a pipe the signals keep the handling they had.
    if ( g_wakeFds[0] < 0 && pipe2(g_wakeFds, O_CLOEXEC | O_NONBLOCK) != 0 )
        return;
    g_watch.reset(new SignalWatch(std::move(onSignal)));
    g_source.reset(wxEventLoopBase::AddSourceForFD(g_wakeFds[0], g_watch.get(),
                                                   wxEVENT_SOURCE_INPUT));
    struct sigaction action = {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for ( int sig : { SIGTERM, SIGINT, SIGHUP } )
        sigaction(sig, &action, nullptr);
}
