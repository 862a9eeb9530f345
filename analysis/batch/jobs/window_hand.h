// A job that runs on a thread of its own while the window's thread goes on handling its events:
// what must touch a window is handed to the window's thread, which runs it when its event loop
// next handles events, and the job waits for it. Every status a job reports is a step
// boundary: once the window asked the job to stop, the next boundary ends the job there
// (JobCutShort), as a job cut short by a crash ends, and the journal settles the rest.
#pragma once

#include <atomic>
#include <functional>
#include <thread>

// Thrown at a step boundary of a job the window stopped. Not a fault of the job: the runner
// neither fails it nor moves its files.
struct JobCutShort {};

class WindowHand {
public:
    // Hands one piece of work to the window's thread; callable from any thread.
    using Post = std::function<void(std::function<void()>)>;
    // Made on the window's thread.
    explicit WindowHand(Post post);

    bool onWindowThread() const { return std::this_thread::get_id() == window_; }
    // Runs `work` on the window's thread and waits for it; at once when called there. What
    // `work` throws is thrown here.
    void run(const std::function<void()>& work) const;
    // A step boundary: JobCutShort once stop() was asked, otherwise run(work).
    void step(const std::function<void()>& work) const;

    // Asked by the window: the job ends at its next step boundary.
    void stop() { stop_.store(true); }
    bool stopped() const { return stop_.load(); }
    // Wakes the window's thread with nothing to do (its wait looks again whether it is over).
    void wake() const { post_([] {}); }

private:
    std::thread::id window_;
    Post post_;
    std::atomic<bool> stop_{false};
};

// Runs `job` on a thread of its own; `wait` runs on the calling (window) thread until the
// function it is given returns true, handling the window's events meanwhile (the work handed to
// it through `hand` among them; the job's end wakes it through `hand`). What `job` throws is
// thrown here once the thread ended.
void RunBesideWindow(const std::function<void()>& job, const WindowHand& hand,
                     const std::function<void(const std::function<bool()>& done)>& wait);
