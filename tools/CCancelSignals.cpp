#include "CCancelSignals.h"

#include <signal.h>

namespace {

constexpr int kCancelSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Read by the run at its checks; a signal handler may only store into it.
std::atomic<bool> canceled{false};
static_assert(std::atomic<bool>::is_always_lock_free);

// Puts the default action back, so that a second signal ends the process.
extern "C" void onCancelSignal(int)
{
    canceled.store(true, std::memory_order_release);
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    for (const int signal : kCancelSignals)
        ::sigaction(signal, &action, nullptr);
}

} // namespace

const std::atomic<bool>* CCancelSignals::install()
{
    struct sigaction action = {};
    action.sa_handler = onCancelSignal;
    action.sa_flags = SA_RESTART;
    // Blocked while the handler runs, so that a second signal meets the default action.
    sigemptyset(&action.sa_mask);
    for (const int signal : kCancelSignals)
        sigaddset(&action.sa_mask, signal);
    for (const int signal : kCancelSignals) {
        struct sigaction old = {};
        if (::sigaction(signal, nullptr, &old) == 0 && old.sa_handler != SIG_IGN)
            ::sigaction(signal, &action, nullptr);
    }
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGXFSZ, &ignore, nullptr);
    return &canceled;
}
