#pragma once
// The wire format of the request protocol. Every message is one frame: a 4-byte little-endian
// payload length, then the payload.
//   request payload: 'R', topic, NUL, item
//   reply payload:   'D' followed by the reply bytes, or 'N' when the server has no reply
#include <cstddef>
#include <string>
#include <string_view>

namespace ipc {

constexpr std::size_t kMaxRequestPayload = 64 * 1024;
constexpr std::size_t kMaxReplyPayload = std::size_t(1) << 30;

std::string makeFrame(std::string_view payload);

enum class FrameResult { Incomplete, Complete, TooLarge };

// Takes the first whole frame off the front of `buffer` into `payload`.
FrameResult takeFrame(std::string& buffer, std::string& payload, std::size_t maxPayload);

std::string requestPayload(std::string_view topic, std::string_view item);

// Splits a request payload; false when it is not a well-formed request.
bool parseRequest(std::string_view payload, std::string& topic, std::string& item);

} // namespace ipc
