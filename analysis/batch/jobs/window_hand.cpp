/*
 * Moves work between a job's own thread and the window's thread. run() posts the work through Post
 * and blocks on a shared handover until the window thread has run it, carrying any exception back;
 * step() adds the stop check in front. RunBesideWindow starts the job thread and lets the caller's
 * wait loop handle events until the job's end wakes it.
 */
#include "analysis/batch/jobs/window_hand.h"

#include <condition_variable>
#include <exception>
#include <mutex>

WindowHand::WindowHand(Post post) : window_(std::this_thread::get_id()), post_(std::move(post)) {}

void WindowHand::run(const std::function<void()>& work) const {
    if (onWindowThread()) {
        work();
        return;
    }
    struct Handover {
        std::mutex mutex;
        std::condition_variable ended;
        bool done = false;
        std::exception_ptr fault;
    };
    // Shared with the posted work: should the window drop it unrun, nothing dangles.
    auto handover = std::make_shared<Handover>();
    // work is captured by reference; run() does not return before the posted work has finished, so
    // the reference outlives its use.
    post_([handover, &work] {
        std::exception_ptr fault;
        try {
            work();
        } catch (...) {
            fault = std::current_exception();
        }
        const std::lock_guard<std::mutex> lock(handover->mutex);
        handover->fault = fault;
        handover->done = true;
        handover->ended.notify_all();
    });
    std::unique_lock<std::mutex> lock(handover->mutex);
    // The predicate guards against spurious wake-ups; done is set under the same mutex.
    handover->ended.wait(lock, [&] { return handover->done; });
    if (handover->fault)
        std::rethrow_exception(handover->fault);
}

void WindowHand::step(const std::function<void()>& work) const {
    // On the window thread a stopped hand still runs the work; only the job's thread is cut short.
    if (stopped() && !onWindowThread())
        throw JobCutShort{};
    run(work);
}

void RunBesideWindow(const std::function<void()>& job, const WindowHand& hand,
                     const std::function<void(const std::function<bool()>& done)>& wait) {
    std::atomic<bool> ended{false};
    std::exception_ptr fault;
    std::thread worker([&] {
        try {
            job();
        } catch (...) {
            fault = std::current_exception();
        }
        ended.store(true);
        hand.wake();
    });
    wait([&] { return ended.load(); });
    // Joined before fault is read, so the worker has finished writing it.
    worker.join();
    if (fault)
        std::rethrow_exception(fault);
}
