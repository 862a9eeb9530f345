#include "analysis/data/slot_table.h"
#include "analysis/gui/workbench/trace_server.h"
#include "analysis/workbench/display/screen_view.h"
#include "plotassist/trace_paste.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// The peer prints each reply as "OK <bytes, NUL written as \0>".
std::string replyText(const QString& line) {
    std::string s = line.toStdString();
    EXPECT_EQ(s.rfind("OK ", 0), 0u) << s;
    s = s.substr(3);
    EXPECT_GE(s.size(), 2u);
    EXPECT_EQ(s.substr(s.size() - 2), "\\0") << "the NUL ends every reply";
    return s.substr(0, s.size() - 2);
}

// Both ends over a real socket: the program's trace service here, a client in another
// process asking as tracepad does, and tracepad's paste parsing of what came back.
TEST(TraceServer, ServesTheDrawnTraceToAClientInAnotherProcess) {
    const std::string service = "VIDO Rivevuve test " + std::to_string(getpid());
    ASSERT_TRUE(StartTraceServer(service));
    SetScreenView({300.0, 400.0, 500.0, 600.0}, {4.0f, 3.0f, 2.0f, 1.0f}); // a decimated m/z trace

    QProcess peer;
    peer.start(QStringLiteral(VANTORIX_BINARY_DIR "/tests/ipc_peer"),
               {"client", QString::fromStdString(service), "Screen_View|Count", "Screen_View|X Data",
                "Screen_View|Y Data", "Screen_View|Nothing"});
    QDeadlineTimer deadline(20000);
    while (peer.state() != QProcess::NotRunning && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    StopTraceServer();
    ResetScreenView();
    ASSERT_EQ(peer.exitCode(), 0);
    const QStringList lines = QString::fromUtf8(peer.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4);
    const int count = ParseCount(replyText(lines[0]));
    EXPECT_EQ(count, 4);
    const std::string x = replyText(lines[1]), y = replyText(lines[2]);
    EXPECT_EQ(x, "600.000000 500.000000 400.000000 300.000000 ");
    EXPECT_EQ(y, "1.000000 2.000000 3.000000 4.000000 ");
    EXPECT_EQ(lines[3], "NOREPLY");
    const PastedTrace trace = BuildPastedTrace(count, ParseNumbers(x, count - 1), ParseNumbers(y, count - 1));
    EXPECT_EQ(trace.x, (std::vector<float>{600, 500, 400})) << "the lowest x shown is not plotted";
    EXPECT_EQ(trace.y, (std::vector<float>{1, 2, 3}));
}

} // namespace
