// The event loop and its helpers: run and quit, processing pending events during long
// operations, the wait cursor, delays and the high-resolution clock.
#include "platform/runtime/busy_guard.h"
#include "platform/runtime/event_pump.h"
#include "platform/ui/events.h"
#include "platform/ui/interface_thread.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>

#include <chrono>

namespace ui {

namespace {
// One shared instance holds the innermost running loop, a quit requested before any loop runs, the
// last exit code, the re-entrancy flag of processSystemEvents and whether setWaitCursor has pushed
// its cursor.
struct LoopState {
    QEventLoop* loop = nullptr;
    bool quitPending = false;
    int code = 0;
    bool processing = false;
    bool waitCursor = false;
};

LoopState& state() {
    static LoopState s;
    return s;
}
} // namespace

int runUserInterface() {
    LoopState& s = state();
    // A quit requested while no loop was running makes this return that code at once, without
    // entering a loop.
    if (s.quitPending) {
        s.quitPending = false;
        return s.code;
    }
    QEventLoop loop;
    // The enclosing loop is saved and restored, so nested calls work and quitUserInterface exits
    // only the innermost one.
    QEventLoop* outer = s.loop;
    s.loop = &loop;
    loop.exec();
    s.loop = outer;
    s.quitPending = false;
    return s.code;
}

void quitUserInterface(int code) {
    LoopState& s = state();
    s.code = code;
    if (s.loop)
        s.loop->exit(code);
    else
        s.quitPending = true;
}

void processSystemEvents() {
    LoopState& s = state();
    // A nested call made while events are being processed returns at once.
    if (s.processing)
        return;
    s.processing = true;
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    s.processing = false;
}

void handleEventsUntil(const std::function<bool()>& done) {
    if (!QCoreApplication::instance())
        return;
    // WaitForMoreEvents blocks between checks, so done is tested again only after some event
    // arrives. With no application the function returns even if done is false.
    while (!done())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

void postToInterfaceThread(std::function<void()> work) {
    QCoreApplication* app = QCoreApplication::instance();
    // With no application, the work runs at once on the caller's thread. Otherwise it is queued to
    // the application object's thread.
    if (!app) {
        work();
        return;
    }
    QMetaObject::invokeMethod(app, std::move(work), Qt::QueuedConnection);
}

void setWaitCursor(bool on) {
    LoopState& s = state();
    // The own flag keeps the override-cursor pushes and pops balanced: repeated calls with the
    // same value do nothing.
    if (on == s.waitCursor)
        return;
    s.waitCursor = on;
    if (on)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

CommandCursor::CommandCursor() {
    {
        // The busy guard covers only the repaint, and ends before the wait cursor is pushed.
        BusyGuard quiet;
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

CommandCursor::~CommandCursor() {
    QApplication::restoreOverrideCursor();
}

// The arrow is pushed only when some override cursor is active. The destructor pops only what was
// pushed.
DialogCursor::DialogCursor() : pushed_(QApplication::overrideCursor() != nullptr) {
    if (pushed_)
        QApplication::setOverrideCursor(Qt::ArrowCursor);
}

DialogCursor::~DialogCursor() {
    if (pushed_)
        QApplication::restoreOverrideCursor();
}

void delay(double seconds) {
    // Zero, negative and NaN durations return at once.
    if (!(seconds > 0))
        return;
    QEventLoop loop;
    // Rounds to the nearest millisecond, so 0.0015 s waits 2 ms.
    QTimer::singleShot(static_cast<int>(seconds * 1000 + 0.5), &loop, &QEventLoop::quit);
    loop.exec();
}

double timer() {
    // The start point is fixed on the first call, so the first call returns about 0.
    static const auto start = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

namespace {
// Qt-free work pumps the interface through the run time's seam.
const bool pumpInstalled = (setEventPump(&processSystemEvents), true);
} // namespace

} // namespace ui
