/*
 * Runs one function on a worker thread while the calling thread runs another, then waits,
 * delivering only queued meta-calls, until the worker sets `done`; it joins the worker and
 * rethrows what either threw.
 */
#include "platform/ui/work_beside.h"

#include <QCoreApplication>
#include <QEvent>

#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

namespace ui {

void runBeside(const std::function<void()>& work, const std::function<void()>& beside) {
    QCoreApplication* app = QCoreApplication::instance();
    // Without an application object there are no queued calls to deliver, so both simply run in
    // order.
    if (!app) {
        work();
        beside();
        return;
    }
    std::mutex m;
    std::condition_variable ended;
    bool done = false;
    std::exception_ptr workFailure, besideFailure;
    std::thread worker([&] {
        try {
            work();
        } catch (...) {
            workFailure = std::current_exception();
        }
        const std::lock_guard<std::mutex> lock(m);
        done = true;
        ended.notify_one();
    });
    try {
        beside();
    } catch (...) {
        besideFailure = std::current_exception();
    }
    // The popups hand their calls to the GUI thread as calls queued on the application
    // object: those, and nothing else, are delivered while waiting.
    std::unique_lock<std::mutex> lock(m);
    // Each 2 ms timeout delivers pending queued calls with the mutex released, so the worker can
    // still set `done`.
    while (!ended.wait_for(lock, std::chrono::milliseconds(2), [&] { return done; })) {
        lock.unlock();
        QCoreApplication::sendPostedEvents(app, QEvent::MetaCall);
        lock.lock();
    }
    lock.unlock();
    // Joined before rethrowing so the thread never outlives the locals it captures by reference.
    worker.join();
    if (workFailure)
        std::rethrow_exception(workFailure);
    if (besideFailure)
        std::rethrow_exception(besideFailure);
}

} // namespace ui
