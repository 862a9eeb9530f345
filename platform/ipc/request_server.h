#pragma once
// A request service over a local socket: other programs of the same user connect by service
// name and ask for items of a topic; a handler produces the reply bytes. Requests are answered
// on the thread that owns the server (the user-interface thread), between events.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class QLocalServer;

namespace ipc {

// Returns the reply bytes for (topic, item), or nullopt when there is no reply. While the
// program is busy (BusyGuard) requests get no reply; an exception from the handler is shown
// to the user and the request gets no reply.
using RequestHandler =
    std::function<std::optional<std::string>(std::string_view topic, std::string_view item)>;

class RequestServer {
public:
    RequestServer();
    ~RequestServer(); // unregisters
    RequestServer(const RequestServer&) = delete;
    RequestServer& operator=(const RequestServer&) = delete;

    // Starts serving `serviceName` with `handler`. False (with the reason in error()) when the
    // name is already served by a running program or the socket cannot be made. A socket left
    // behind by a program that ended is replaced.
    bool registerService(const std::string& serviceName, RequestHandler handler);
    void unregisterService();
    bool isRegistered() const;
    const std::string& error() const { return error_; }

private:
    void acceptConnections();

    std::unique_ptr<QLocalServer> server_;
    std::shared_ptr<RequestHandler> handler_;
    std::string error_;
};

} // namespace ipc
