/*
 * Keeps at most one connection to a request service and answers each request synchronously.
 * connectToService connects to the service's socket path and accepts only a peer of this user.
 * request sends one frame, then reads until a whole reply frame arrives or the deadline passes. A
 * late, oversized or malformed reply drops the connection.
 */
#include "platform/ipc/request_client.h"

#include "platform/ipc/framing.h"
#include "platform/ipc/peer_credentials.h"
#include "platform/ipc/socket_name.h"

#include <QDeadlineTimer>
#include <QLocalSocket>

namespace ipc {

RequestClient::RequestClient() = default;

RequestClient::~RequestClient() = default;

bool RequestClient::connectToService(const std::string& serviceName, const std::string& topic,
                                     int timeoutMs) {
    // Any earlier connection is dropped first, so a failed call leaves the client disconnected.
    disconnect();
    std::string folderError;
    const std::string path = socketPathFor(serviceName, folderError);
    if (path.empty())
        return false; // no private folder: nothing found there could be trusted
    auto socket = std::make_unique<QLocalSocket>();
    socket->connectToServer(QString::fromStdString(path));
    if (!socket->waitForConnected(timeoutMs))
        return false;
    // The socket may have been put there by another user; talk only to our own programs.
    if (!peerIsCurrentUser(int(socket->socketDescriptor())))
        return false;
    // The socket is kept only after every check passes; otherwise it is destroyed on return.
    socket_ = std::move(socket);
    topic_ = topic;
    buffer_.clear();
    return true;
}

bool RequestClient::isConnected() const {
    return socket_ && socket_->state() == QLocalSocket::ConnectedState;
}

void RequestClient::disconnect() {
    if (socket_)
        socket_->abort();
    socket_.reset();
    buffer_.clear();
}

RequestResult RequestClient::request(const std::string& item, int timeoutMs) {
    RequestResult result;
    if (!isConnected())
        return result;
    const std::string frame = makeFrame(requestPayload(topic_, item));
    socket_->write(frame.data(), qint64(frame.size()));
    socket_->flush();
    // One deadline covers every wait, so many small reads cannot stretch the time-out.
    QDeadlineTimer deadline(timeoutMs);
    std::string payload;
    for (;;) {
        const FrameResult r = takeFrame(buffer_, payload, kMaxReplyPayload);
        if (r == FrameResult::Complete)
            break;
        if (r == FrameResult::TooLarge || !socket_->waitForReadyRead(int(deadline.remainingTime()))) {
            disconnect(); // a reply that is late or broken would answer the next request
            return result;
        }
        const QByteArray bytes = socket_->readAll();
        buffer_.append(bytes.constData(), std::size_t(bytes.size()));
    }
    if (!payload.empty() && payload[0] == 'D') {
        result.status = RequestStatus::Ok;
        // Drops the 'D' tag and keeps the reply bytes.
        result.data.assign(payload, 1);
    } else if (payload == "N") {
        result.status = RequestStatus::NoReply;
    } else {
        // Any other payload is not a reply of this protocol; the status stays Failed.
        disconnect();
    }
    return result;
}

} // namespace ipc
