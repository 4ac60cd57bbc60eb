#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace testutil
{
// Guards one call on the message thread that must come back: JUCE's Linux message queue delivers
// messages until none is left, so a component that keeps posting to itself never returns from a
// dispatch, and the test would hang instead of failing. Past the limit the test process ends
// with the reason, which fails the test.
class MessageThreadWatch
{
public:
    explicit MessageThreadWatch (std::string whatRuns, std::chrono::seconds limit = std::chrono::seconds (30))
        : what (std::move (whatRuns))
        , watcher ([this, limit] { watch (limit); })
    {
    }

    ~MessageThreadWatch()
    {
        {
            const std::lock_guard<std::mutex> lock (mutex);
            returned = true;
        }
        condition.notify_one();
        watcher.join();
    }

    MessageThreadWatch (const MessageThreadWatch&) = delete;
    MessageThreadWatch& operator= (const MessageThreadWatch&) = delete;

private:
    void watch (std::chrono::seconds limit)
    {
        std::unique_lock<std::mutex> lock (mutex);
        if (!condition.wait_for (lock, limit, [this] { return returned; }))
        {
            std::fprintf (stderr, "The message thread did not come back within %lld s: %s\n",
                          static_cast<long long> (limit.count()), what.c_str());
            std::fflush (stderr);
            std::_Exit (EXIT_FAILURE);
        }
    }

    const std::string what;
    std::mutex mutex;
    std::condition_variable condition;
    bool returned = false;
    std::thread watcher;
};
} // namespace testutil
