/*
 * Builds and takes apart the frames of the request protocol. makeFrame puts the payload's length
 * in front of it, and takeFrame takes whole frames off the front of a receive buffer.
 * requestPayload and parseRequest pack and unpack the topic and item.
 */
#include "platform/ipc/framing.h"

#include <cstdint>

namespace ipc {

std::string makeFrame(std::string_view payload) {
    const auto n = std::uint32_t(payload.size());
    std::string frame;
    frame.reserve(4 + payload.size());
    // Low byte first: a payload of 5 bytes gives the header 05 00 00 00.
    for (int shift = 0; shift < 32; shift += 8)
        frame.push_back(char((n >> shift) & 0xff));
    frame.append(payload);
    return frame;
}

FrameResult takeFrame(std::string& buffer, std::string& payload, std::size_t maxPayload) {
    if (buffer.size() < 4)
        return FrameResult::Incomplete;
    std::size_t n = 0;
    // Rebuilds the length from byte 3 down to byte 0, the reverse of makeFrame's order.
    for (int i = 3; i >= 0; --i)
        n = (n << 8) | static_cast<unsigned char>(buffer[std::size_t(i)]);
    // The claimed length is checked before the payload arrives, so an oversized frame is refused
    // without buffering it.
    if (n > maxPayload)
        return FrameResult::TooLarge;
    if (buffer.size() < 4 + n)
        return FrameResult::Incomplete;
    payload.assign(buffer, 4, n);
    // Bytes of the next frame stay in the buffer for the next call.
    buffer.erase(0, 4 + n);
    return FrameResult::Complete;
}

std::string requestPayload(std::string_view topic, std::string_view item) {
    std::string p = "R";
    p.append(topic);
    p.push_back('\0');
    p.append(item);
    return p;
}

bool parseRequest(std::string_view payload, std::string& topic, std::string& item) {
    if (payload.empty() || payload[0] != 'R')
        return false;
    payload.remove_prefix(1);
    // The first NUL ends the topic, and any later NULs stay in the item.
    const auto nul = payload.find('\0');
    if (nul == std::string_view::npos)
        return false;
    topic.assign(payload.substr(0, nul));
    item.assign(payload.substr(nul + 1));
    return true;
}

} // namespace ipc
