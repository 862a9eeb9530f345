// Second process for the request-service tests.
//   ipc_peer server <service>                 serves a small fixed table until asked "Quit"
//   ipc_peer client <service> <topic|item>... requests each item and prints one line per reply:
//                                             "OK <bytes, NUL written as \0>", "NOREPLY" or "FAILED"
// The client exits with 2 when no server answers.
#include "platform/ipc/request_client.h"
#include "platform/ipc/request_server.h"

#include <QCoreApplication>
#include <QTimer>
#include <cstdio>
#include <string>

namespace {

std::optional<std::string> peerTable(std::string_view topic, std::string_view item) {
    if (topic == "Screen_View" && item == "Count")
        return std::string("2 \0", 3);
    if (topic == "Screen_View" && item == "Quit") {
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        return std::string("bye");
    }
    return std::nullopt;
}

int runServer(const std::string& service) {
    ipc::RequestServer server;
    if (!server.registerService(service, peerTable)) {
        std::printf("error %s\n", server.error().c_str());
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    QTimer::singleShot(30000, qApp, &QCoreApplication::quit); // never outlive a broken test
    return QCoreApplication::exec();
}

int runClient(const std::string& service, int count, char** requests) {
    ipc::RequestClient client;
    std::string topic;
    for (int i = 0; i < count; ++i) {
        const std::string request = requests[i];
        const auto bar = request.find('|');
        const std::string wanted = request.substr(0, bar), item = request.substr(bar + 1);
        if (wanted != topic || !client.isConnected()) {
            topic = wanted;
            if (!client.connectToService(service, topic, 5000)) {
                std::printf("noserver\n");
                return 2;
            }
        }
        const ipc::RequestResult r = client.request(item, 5000);
        if (r.status == ipc::RequestStatus::Ok) {
            std::string shown;
            for (char c : r.data)
                shown += c == '\0' ? std::string("\\0") : std::string(1, c);
            std::printf("OK %s\n", shown.c_str());
        } else {
            std::printf(r.status == ipc::RequestStatus::NoReply ? "NOREPLY\n" : "FAILED\n");
        }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const std::string mode = argc > 2 ? argv[1] : "";
    if (mode == "server")
        return runServer(argv[2]);
    if (mode == "client")
        return runClient(argv[2], argc - 3, argv + 3);
    std::fprintf(stderr, "usage: ipc_peer server|client <service> [topic|item ...]\n");
    return 64;
}
