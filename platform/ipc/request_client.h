#pragma once
// The client side of a request service (request_server.h): a conversation with one topic of a
// service, in which items are requested one at a time. Requests block until the reply comes or
// the time-out passes; the server must be in another thread or process.
#include <memory>
#include <string>

class QLocalSocket;

namespace ipc {

enum class RequestStatus {
    Ok,      // data holds the reply bytes
    NoReply, // the server has no reply for this topic and item
    Failed,  // not connected, the connection broke, or the time-out passed
};

struct RequestResult {
    RequestStatus status = RequestStatus::Failed;
    std::string data;
};

class RequestClient {
public:
    RequestClient();
    ~RequestClient();
    RequestClient(const RequestClient&) = delete;
    RequestClient& operator=(const RequestClient&) = delete;

    // Opens a conversation with `topic` of `serviceName`. False when no program of this user
    // serves the name.
    bool connectToService(const std::string& serviceName, const std::string& topic, int timeoutMs = 10000);
    bool isConnected() const;
    void disconnect();

    RequestResult request(const std::string& item, int timeoutMs = 10000);

private:
    std::unique_ptr<QLocalSocket> socket_;
    std::string topic_;
    std::string buffer_;
};

} // namespace ipc
