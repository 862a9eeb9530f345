#include "platform/ipc/request_server.h"

#include "platform/ipc/framing.h"
#include "platform/ipc/peer_credentials.h"
#include "platform/ipc/socket_name.h"
#include "platform/runtime/busy_guard.h"
#include "platform/runtime/command_barrier.h"

#include <QLocalServer>
#include <QLocalSocket>

namespace ipc {
namespace {

// True when a live server answers on `path`.
bool someoneServes(const QString& path) {
    QLocalSocket probe;
    probe.connectToServer(path);
    return probe.waitForConnected(1000);
}

// Answers every whole request frame in the connection's buffer.
void serveFrames(QLocalSocket* socket, std::string& buffer, const RequestHandler& handler) {
    std::string payload, topic, item;
    for (;;) {
        const FrameResult r = takeFrame(buffer, payload, kMaxRequestPayload);
        if (r == FrameResult::Incomplete)
            return;
        if (r == FrameResult::TooLarge || !parseRequest(payload, topic, item)) {
            socket->abort();
            return;
        }
        // No answer while a long operation runs; a handler that throws is reported and
        // gives no answer.
        std::optional<std::string> reply;
        if (handler && ui::busyAllows(0, 0))
            ui::runCommand(ui::CatchAt::EventLoop, [&] { reply = handler(topic, item); });
        const std::string frame = makeFrame(reply ? "D" + *reply : std::string("N"));
        socket->write(frame.data(), qint64(frame.size()));
    }
}

} // namespace

RequestServer::RequestServer() = default;

RequestServer::~RequestServer() {
    unregisterService();
}

bool RequestServer::registerService(const std::string& serviceName, RequestHandler handler) {
    unregisterService();
    const std::string failure = "The service \"" + serviceName + "\" could not be registered: ";
    std::string folderError;
    const std::string socketPath = socketPathFor(serviceName, folderError);
    if (socketPath.empty()) {
        error_ = failure + folderError;
        return false;
    }
    const QString path = QString::fromStdString(socketPath);
    // Listening with access options replaces whatever is at the path, so look first.
    if (someoneServes(path)) {
        error_ = failure + "another program serves it.";
        return false;
    }
    QLocalServer::removeServer(path); // a socket left behind by a program that ended
    auto server = std::make_unique<QLocalServer>();
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(path)) {
        error_ = failure + server->errorString().toStdString();
        return false;
    }
    handler_ = std::make_shared<RequestHandler>(std::move(handler));
    server_ = std::move(server);
    QObject::connect(server_.get(), &QLocalServer::newConnection, server_.get(),
                     [this] { acceptConnections(); });
    error_.clear();
    return true;
}

void RequestServer::acceptConnections() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!peerIsCurrentUser(int(socket->socketDescriptor()))) {
            socket->abort(); // only this user's programs may ask
            continue;
        }
        auto buffer = std::make_shared<std::string>();
        std::weak_ptr<RequestHandler> handler = handler_;
        QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket, buffer, handler] {
            const QByteArray bytes = socket->readAll();
            buffer->append(bytes.constData(), std::size_t(bytes.size()));
            if (auto h = handler.lock())
                serveFrames(socket, *buffer, *h);
        });
    }
}

void RequestServer::unregisterService() {
    if (!server_)
        return;
    server_->close();
    server_.reset(); // deletes the connections it still owns
    handler_.reset();
}

bool RequestServer::isRegistered() const {
    return server_ && server_->isListening();
}

} // namespace ipc
