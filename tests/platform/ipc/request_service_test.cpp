#include "platform/ipc/framing.h"
#include "platform/ipc/peer_credentials.h"
#include "platform/ipc/request_client.h"
#include "platform/ipc/request_server.h"
#include "platform/ipc/socket_name.h"
#include "platform/runtime/busy_guard.h"
#include "platform/runtime/popups.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

const QString kPeer = QStringLiteral(VANTORIX_BINARY_DIR "/tests/ipc_peer");

// A service name of its own for each test, so tests running in parallel never meet.
std::string uniqueService(const char* test) {
    return std::string("VIDO Rivevuve ") + test + " " + std::to_string(::getpid());
}

// Runs the event loop (so a server in this process can answer) until `done` or 20 s.
template <typename Done> bool pumpUntil(Done done) {
    QDeadlineTimer deadline(20000);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

std::optional<std::string> table(std::string_view topic, std::string_view item) {
    if (topic == "Screen_View" && item == "Count")
        return std::string("2 \0", 3);
    if (topic == "Data" && item == "bandwidth:0,0")
        return std::string("1000000.000000 \0", 16);
    return std::nullopt;
}

TEST(RequestService, ServerHereAnswersClientInAnotherProcess) {
    const std::string service = uniqueService("answers");
    ipc::RequestServer server;
    ASSERT_TRUE(server.registerService(service, table)) << server.error();
    QProcess peer;
    peer.start(kPeer, {"client", QString::fromStdString(service), "Screen_View|Count", "Screen_View|X Data",
                       "Nowhere|Count", "Data|bandwidth:0,0"});
    ASSERT_TRUE(pumpUntil([&] { return peer.state() == QProcess::NotRunning; }));
    EXPECT_EQ(peer.exitCode(), 0);
    EXPECT_EQ(peer.readAllStandardOutput().toStdString(),
              "OK 2 \\0\nNOREPLY\nNOREPLY\nOK 1000000.000000 \\0\n");
}

// Runs the peer client against `service` with the given requests; returns what it printed.
std::string askFromPeer(const std::string& service, const QStringList& requests) {
    QProcess peer;
    peer.start(kPeer, QStringList{"client", QString::fromStdString(service)} + requests);
    EXPECT_TRUE(pumpUntil([&] { return peer.state() == QProcess::NotRunning; }));
    return peer.readAllStandardOutput().toStdString();
}

TEST(RequestService, AFailingHandlerOrABusyProgramGivesNoReply) {
    ui::ScopedScriptedResponder popups;
    const std::string service = uniqueService("fails");
    ipc::RequestServer server;
    ASSERT_TRUE(server.registerService(service, [](std::string_view topic, std::string_view item) {
        if (item == "Boom")
            throw std::runtime_error("no such array");
        return table(topic, item);
    })) << server.error();
    EXPECT_EQ(askFromPeer(service, {"Screen_View|Boom", "Screen_View|Count"}), "NOREPLY\nOK 2 \\0\n");
    EXPECT_TRUE(
        popups->shown("Program Error", "This command was stopped by an unexpected error:\nno such array"));
    {
        ui::BusyGuard busy;
        EXPECT_EQ(askFromPeer(service, {"Screen_View|Count"}), "NOREPLY\n");
    }
    EXPECT_EQ(askFromPeer(service, {"Screen_View|Count"}), "OK 2 \\0\n");
}

TEST(RequestService, ClientHereAsksServerInAnotherProcess) {
    const std::string service = uniqueService("asks");
    QProcess peer;
    peer.start(kPeer, {"server", QString::fromStdString(service)});
    ASSERT_TRUE(peer.waitForReadyRead(10000));
    ASSERT_EQ(peer.readLine().trimmed().toStdString(), "ready");

    ipc::RequestClient client;
    ASSERT_TRUE(client.connectToService(service, "Screen_View", 5000));
    auto count = client.request("Count", 5000);
    EXPECT_EQ(count.status, ipc::RequestStatus::Ok);
    EXPECT_EQ(count.data, std::string("2 \0", 3));
    EXPECT_EQ(client.request("Y Data", 5000).status, ipc::RequestStatus::NoReply);
    EXPECT_EQ(client.request("Quit", 5000).data, "bye");
    ASSERT_TRUE(peer.waitForFinished(10000));
    EXPECT_EQ(client.request("Count", 2000).status, ipc::RequestStatus::Failed); // server gone
}

TEST(RequestService, NoServerFailsCleanly) {
    ipc::RequestClient client;
    EXPECT_FALSE(client.connectToService(uniqueService("nobody"), "Screen_View", 1000));
    EXPECT_EQ(client.request("Count", 1000).status, ipc::RequestStatus::Failed);

    QProcess peer;
    peer.start(kPeer, {"client", QString::fromStdString(uniqueService("nobody")), "Screen_View|Count"});
    ASSERT_TRUE(peer.waitForFinished(10000));
    EXPECT_EQ(peer.exitCode(), 2);
}

TEST(RequestService, OneServerPerNameLeftoverSocketReplacedUnregisterFrees) {
    const std::string service = uniqueService("registry");
    // A socket file left behind by a program that ended.
    const std::string path = ipc::socketPathFor(service);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    ASSERT_LT(path.size(), sizeof addr.sun_path);
    path.copy(addr.sun_path, path.size());
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ::close(fd);

    ipc::RequestServer first, second;
    ASSERT_TRUE(first.registerService(service, table)) << first.error();
    EXPECT_FALSE(second.registerService(service, table)); // the name is in use
    EXPECT_FALSE(second.error().empty());
    first.unregisterService();
    EXPECT_FALSE(first.isRegistered());
    EXPECT_TRUE(second.registerService(service, table)) << second.error();
}

TEST(RequestService, PeerCredentialsAndFraming) {
    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    EXPECT_TRUE(ipc::peerIsCurrentUser(pair[0]));
    ::close(pair[0]);
    ::close(pair[1]);
    EXPECT_FALSE(ipc::peerIsCurrentUser(-1));

    std::string buffer = ipc::makeFrame(ipc::requestPayload("Data", "y:10,12"));
    std::string whole = buffer, payload, topic, item;
    buffer.pop_back();
    EXPECT_EQ(ipc::takeFrame(buffer, payload, 100), ipc::FrameResult::Incomplete);
    EXPECT_EQ(ipc::takeFrame(whole, payload, 100), ipc::FrameResult::Complete);
    EXPECT_TRUE(whole.empty());
    ASSERT_TRUE(ipc::parseRequest(payload, topic, item));
    EXPECT_EQ(topic, "Data");
    EXPECT_EQ(item, "y:10,12");
    std::string huge = ipc::makeFrame(std::string(200, 'x'));
    EXPECT_EQ(ipc::takeFrame(huge, payload, 100), ipc::FrameResult::TooLarge);
}

} // namespace
