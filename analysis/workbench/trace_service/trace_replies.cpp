#include "analysis/workbench/trace_service/trace_replies.h"

#include <algorithm>
#include <charconv>

namespace {

// One real as "%f" of its single-precision value and a blank. std::to_chars with a precision
// writes the value exactly as printf would (correctly rounded), without the locale and the
// format parsing that make printf slow on long replies.
void appendReal(std::string& reply, float value) {
    char text[64];
    auto [end, ec] = std::to_chars(text, text + sizeof text - 1, value, std::chars_format::fixed, 6);
    if (ec != std::errc())
        end = std::copy_n("nan", 3, text); // not reached for finite floats, which fit
    *end++ = ' ';
    reply.append(text, end);
}

template <typename T> void appendReals(std::string& reply, const T* values, std::size_t n, bool forward) {
    reply.reserve(reply.size() + n * 12);
    if (forward)
        for (std::size_t i = 0; i < n; ++i)
            appendReal(reply, static_cast<float>(values[i]));
    else
        for (std::size_t i = n; i-- > 0;)
            appendReal(reply, static_cast<float>(values[i]));
}

} // namespace

void DDE_Send_Int(std::string& reply, const int* values, std::size_t n) {
    for (std::size_t i = n; i-- > 0;) {
        char text[16];
        auto [end, ec] = std::to_chars(text, text + sizeof text - 1, values[i]);
        (void)ec;
        *end++ = ' ';
        reply.append(text, end);
    }
}

void DDE_Send_Data_Single(std::string& reply, const float* values, std::size_t n, bool forward) {
    appendReals(reply, values, n, forward);
}

void DDE_Send_Data_Double(std::string& reply, const double* values, std::size_t n, bool forward) {
    appendReals(reply, values, n, forward);
}

void DDE_Send_Relative(std::string& reply, const float* values, std::size_t n) {
    float top = 0;
    for (std::size_t i = 0; i < n; ++i)
        top = std::max(top, values[i]);
    reply.reserve(reply.size() + n * 12);
    for (std::size_t i = n; i-- > 0;)
        appendReal(reply, top > 0 ? static_cast<float>(values[i] * 100.0 / top) : 0.0f);
}

void FinishReply(std::string& reply) {
    reply.push_back('\0');
}
