/*
 * Runs a function once from a one-millisecond timer that lives on the heap and deletes itself
 * after firing.
 */
#include "window/call_soon.h"

#include <wx/app.h>
#include <wx/timer.h>

namespace
{

class SoonCall : public wxTimer
{
public:
    explicit SoonCall(std::function<void()> then) : m_then(std::move(then)) {}

    void Notify() override
    {
        // Held locally, because the deletion may come while then runs an event loop of its own.
        const std::function<void()> then = std::move(m_then);
        // Not from inside its own notification.
        wxTheApp->CallAfter([this] { delete this; });
        then();
    }

private:
    std::function<void()> m_then;
};

} // namespace

void CallSoon(std::function<void()> then)
{
    (new SoonCall(std::move(then)))->StartOnce(1);
}
