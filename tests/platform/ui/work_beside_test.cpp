// Work on a thread of its own while the GUI thread builds something: a question the work puts
// to the user is asked on the GUI thread while it waits, and failures reach the caller.
#include "platform/ui/console_window.h"
#include "platform/ui/popups_qt.h"
#include "platform/ui/work_beside.h"

#include <QApplication>
#include <QLineEdit>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>

namespace {

TEST(WorkBeside, BothRunAndAQuestionFromTheWorkIsAnsweredOnTheGuiThread) {
    std::unique_ptr<ui::PopupResponder> popups = ui::qtPopupResponder();
    // Answers the console once it asks (the timer fires inside the question's own event loop).
    auto* poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [poll] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* console = qobject_cast<ui::detail::ConsoleWindow*>(w);
                console && console->waitingForAnswer()) {
                poll->stop();
                poll->deleteLater();
                auto* edit = console->findChild<QLineEdit*>();
                edit->setText("-");
                emit edit->returnPressed();
            }
    });
    poll->start();

    std::string answer;
    bool workOffGuiThread = false, besideOnGuiThread = false;
    ui::runBeside(
        [&] {
            workOffGuiThread = QThread::currentThread() != qApp->thread();
            answer = popups->consoleReadLine("+/-/D? <D>");
        },
        [&] { besideOnGuiThread = QThread::currentThread() == qApp->thread(); });
    EXPECT_TRUE(workOffGuiThread);
    EXPECT_TRUE(besideOnGuiThread);
    EXPECT_EQ(answer, "-");
}

TEST(WorkBeside, FailuresOfEitherSideReachTheCallerOnceBothEnded) {
    std::atomic<bool> workEnded{false};
    bool besideRan = false;
    EXPECT_THROW(ui::runBeside([] { throw std::runtime_error("unreadable"); }, [&] { besideRan = true; }),
                 std::runtime_error);
    EXPECT_TRUE(besideRan) << "the GUI side still runs";
    EXPECT_THROW(ui::runBeside([&] { workEnded = true; }, [] { throw std::logic_error("no window"); }),
                 std::logic_error);
    EXPECT_TRUE(workEnded) << "the work ended before the failure was passed on";
}

} // namespace
