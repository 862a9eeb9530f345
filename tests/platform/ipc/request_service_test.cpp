/*
 * Checks the local request service. A RequestServer registers a service name and answers topic and
 * item requests through a handler. A RequestClient connects to a service and topic and sends
 * items, while the ipc_peer program plays the other side in a second process. A server in this
 * process answers only while the Qt event loop runs, so tests with a peer client wait with
 * pumpUntil rather than blocking. Further tests cover the socket's private folder, peer
 * credentials and the framing of requests.
 */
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
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

const QString kPeer = QStringLiteral(VANTORIX_BINARY_DIR "/tests/ipc_peer");

// A service name of its own for each test, so tests running in parallel never meet.
std::string uniqueService(const char* test) {
    // The process id keeps test processes apart, and the test's own word keeps the tests of one
    // process apart.
    return std::string("VIDO Rivevuve ") + test + " " + std::to_string(::getpid());
}

// Runs the event loop (so a server in this process can answer) until `done` or 20 s.
template <typename Done> bool pumpUntil(Done done) {
    QDeadlineTimer deadline(20000);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // done is asked once more, so a condition met during the last round still counts.
    return done();
}

// Replies carry their closing NUL: the length argument keeps it, where a string built from the
// pointer alone would stop before it.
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
    // X Data and the topic Nowhere are not in the table; the peer connects again whenever the
    // topic changes.
    peer.start(kPeer, {"client", QString::fromStdString(service), "Screen_View|Count", "Screen_View|X Data",
                       "Nowhere|Count", "Data|bandwidth:0,0"});
    // pumpUntil is used instead of waitForFinished, since the server here can answer only while
    // events are processed.
    ASSERT_TRUE(pumpUntil([&] { return peer.state() == QProcess::NotRunning; }));
    EXPECT_EQ(peer.exitCode(), 0);
    // The peer prints each NUL as a backslash followed by 0.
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
    // A throwing handler gives that request no reply and shows an error box with the exception's
    // text; the next request is served as usual.
    EXPECT_EQ(askFromPeer(service, {"Screen_View|Boom", "Screen_View|Count"}), "NOREPLY\nOK 2 \\0\n");
    EXPECT_TRUE(
        popups->shown("Program Error", "This command was stopped by an unexpected error:\nno such array"));
    {
        // While a BusyGuard lives, the service gives no reply; once it ends, the same request is
        // answered again.
        ui::BusyGuard busy;
        EXPECT_EQ(askFromPeer(service, {"Screen_View|Count"}), "NOREPLY\n");
    }
    EXPECT_EQ(askFromPeer(service, {"Screen_View|Count"}), "OK 2 \\0\n");
}

TEST(RequestService, ClientHereAsksServerInAnotherProcess) {
    const std::string service = uniqueService("asks");
    QProcess peer;
    peer.start(kPeer, {"server", QString::fromStdString(service)});
    // The peer prints its ready line only after registering, so connecting waits for it.
    ASSERT_TRUE(peer.waitForReadyRead(10000));
    ASSERT_EQ(peer.readLine().trimmed().toStdString(), "ready");

    ipc::RequestClient client;
    ASSERT_TRUE(client.connectToService(service, "Screen_View", 5000));
    auto count = client.request("Count", 5000);
    EXPECT_EQ(count.status, ipc::RequestStatus::Ok);
    EXPECT_EQ(count.data, std::string("2 \0", 3));
    EXPECT_EQ(client.request("Y Data", 5000).status, ipc::RequestStatus::NoReply);
    // Quit is answered, then the peer ends its event loop, so a later request fails instead of
    // going unanswered.
    EXPECT_EQ(client.request("Quit", 5000).data, "bye");
    ASSERT_TRUE(peer.waitForFinished(10000));
    EXPECT_EQ(client.request("Count", 2000).status, ipc::RequestStatus::Failed); // server gone
}

TEST(RequestService, NoServerFailsCleanly) {
    ipc::RequestClient client;
    // With nobody serving the name, connecting fails within the timeout, a request on the
    // unconnected client fails, and the peer client exits with 2.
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
    std::string folderError;
    const std::string path = ipc::socketPathFor(service, folderError);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // The path must fit in sun_path with room for the zero that addr's zero start leaves after it.
    ASSERT_LT(path.size(), sizeof addr.sun_path);
    path.copy(addr.sun_path, path.size());
    // Binding makes the socket file, and closing the descriptor leaves that file at the path, as a
    // program that ended would.
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ::close(fd);

    ipc::RequestServer first, second;
    ASSERT_TRUE(first.registerService(service, table)) << first.error();
    // While the first server holds the name, a second registration fails with a reason; after
    // unregistering, the name is free again.
    EXPECT_FALSE(second.registerService(service, table)); // the name is in use
    EXPECT_FALSE(second.error().empty());
    first.unregisterService();
    EXPECT_FALSE(first.isRegistered());
    EXPECT_TRUE(second.registerService(service, table)) << second.error();
}

// Without a private runtime folder the sockets go into a folder of the user's own under the
// temporary folder, created private; a folder of that name that another user owns, that is
// open to others or that is a link is refused, and the service says why.
TEST(RequestService, SocketFolderMustBePrivateToTheUser) {
    struct Env {
        const char* name;
        std::optional<std::string> old;
        // Sets a variable for the test's scope; on leaving, it puts back the old value or removes
        // the variable.
        Env(const char* n, const std::string& value) : name(n) {
            if (const char* v = std::getenv(n))
                old = v;
            ::setenv(n, value.c_str(), 1);
        }
        ~Env() {
            if (old)
                ::setenv(name, old->c_str(), 1);
            else
                ::unsetenv(name);
        }
    };
    const std::filesystem::path tmp =
        std::filesystem::temp_directory_path() / ("vantorix-socket-test-" + std::to_string(::getpid()));
    std::filesystem::remove_all(tmp);
    std::filesystem::create_directories(tmp);
    // An empty XDG_RUNTIME_DIR leaves the temporary folder, here TMPDIR, to hold the sockets,
    // inside a folder named with the user id.
    Env runtime("XDG_RUNTIME_DIR", ""), tmpdir("TMPDIR", tmp.string());
    const std::string folder = (tmp / ("vantorix-" + std::to_string(::getuid()))).string();
    const std::string service = uniqueService("private folder");

    std::string error;
    const std::string path = ipc::socketPathFor(service, error);
    // rfind from position 0 is a prefix test.
    EXPECT_EQ(path.rfind(folder + "/", 0), 0u) << path;
    struct stat st {};
    ASSERT_EQ(::lstat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    {
        ipc::RequestServer server;
        EXPECT_TRUE(server.registerService(service, table)) << server.error();
    }

    // A refused folder makes socketPathFor return an empty path with a reason naming the folder,
    // and both registering and connecting fail.
    const auto refused = [&](const char* why) {
        SCOPED_TRACE(why);
        std::string reason;
        EXPECT_EQ(ipc::socketPathFor(service, reason), "");
        EXPECT_NE(reason.find(folder), std::string::npos) << reason;
        ipc::RequestServer server;
        EXPECT_FALSE(server.registerService(service, table));
        EXPECT_NE(server.error().find("not a private folder"), std::string::npos) << server.error();
        ipc::RequestClient client;
        EXPECT_FALSE(client.connectToService(service, "Screen_View", 1000));
    };
    ::chmod(folder.c_str(), 0755);
    refused("open to others");
    ::chmod(folder.c_str(), 0700);
    if (::getuid() == 0) { // another user's folder can only be made by a privileged test
        ASSERT_EQ(::chown(folder.c_str(), 12345, 12345), 0);
        refused("owned by another user");
    }
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(tmp / "elsewhere");
    ::chmod((tmp / "elsewhere").c_str(), 0700);
    // A link is refused even when it points to a folder that is itself private to the user.
    std::filesystem::create_directory_symlink(tmp / "elsewhere", folder);
    refused("a link");
    std::filesystem::remove_all(tmp);
}

TEST(RequestService, PeerCredentialsAndFraming) {
    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    // Both ends of a socket pair belong to this process, so the peer is the current user; an
    // invalid descriptor is not.
    EXPECT_TRUE(ipc::peerIsCurrentUser(pair[0]));
    ::close(pair[0]);
    ::close(pair[1]);
    EXPECT_FALSE(ipc::peerIsCurrentUser(-1));

    std::string buffer = ipc::makeFrame(ipc::requestPayload("Data", "y:10,12"));
    std::string whole = buffer, payload, topic, item;
    buffer.pop_back();
    // Without its last byte the frame is Incomplete; the whole frame is Complete and is taken out
    // of its buffer.
    EXPECT_EQ(ipc::takeFrame(buffer, payload, 100), ipc::FrameResult::Incomplete);
    EXPECT_EQ(ipc::takeFrame(whole, payload, 100), ipc::FrameResult::Complete);
    EXPECT_TRUE(whole.empty());
    ASSERT_TRUE(ipc::parseRequest(payload, topic, item));
    EXPECT_EQ(topic, "Data");
    EXPECT_EQ(item, "y:10,12");
    std::string huge = ipc::makeFrame(std::string(200, 'x'));
    // A 200-byte payload against a limit of 100 is TooLarge.
    EXPECT_EQ(ipc::takeFrame(huge, payload, 100), ipc::FrameResult::TooLarge);
}

} // namespace
