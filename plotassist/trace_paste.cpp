/*
 * Turns the text replies of a paste into plot points. ParseCount reads the point count, and
 * ParseNumbers reads the blank-terminated x and y values. BuildPastedTrace then trims both lists
 * to count - 1 pairs and, when x rises, shifts alternate x values by half a step.
 */
#include "plotassist/trace_paste.h"

#include <algorithm>
#include <charconv>
#include <string>

int ParseCount(std::string_view reply) {
    const auto blank = reply.find(' ');
    std::string_view text = reply.substr(0, blank);
    // Leading tabs and newlines are skipped, and the rest of the token must then be a whole
    // number: "12 " gives 12, but "12a " or an empty reply gives 0.
    while (!text.empty() && (text.front() == '\t' || text.front() == '\n'))
        text.remove_prefix(1);
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() ? value : 0;
}

std::vector<float> ParseNumbers(std::string_view reply, int wanted) {
    std::vector<float> values;
    if (wanted <= 0)
        return values;
    values.reserve(std::min<std::size_t>(static_cast<std::size_t>(wanted), reply.size() / 2 + 1));
    std::size_t at = 0;
    while (values.size() < static_cast<std::size_t>(wanted)) {
        const auto blank = reply.find(' ', at);
        // A final number with no blank after it is never read.
        if (blank == std::string_view::npos)
            break;
        const std::string_view token = reply.substr(at, std::min<std::size_t>(blank - at, 31));
        float value = 0;
        auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), value);
        // Characters after a readable prefix are ignored, so a token "1.5x" gives 1.5.
        values.push_back(ec == std::errc() ? value : 0.0f);
        (void)end;
        at = blank + 1;
    }
    return values;
}

PastedTrace BuildPastedTrace(int count, const std::vector<float>& x, const std::vector<float>& y) {
    PastedTrace t;
    if (count < 2)
        return t;
    const std::size_t n = std::min({static_cast<std::size_t>(count - 1), x.size(), y.size()});
    t.x.assign(x.begin(), x.begin() + static_cast<std::ptrdiff_t>(n));
    t.y.assign(y.begin(), y.begin() + static_cast<std::ptrdiff_t>(n));
    // Example: x = 100, 101, 102, 103 gives half = 1, and the list becomes 100, 102, 102, 104.
    if (n >= 3 && t.x[1] > t.x[0]) {
        const float half = (t.x[2] - t.x[0]) * 0.5f;
        for (std::size_t k = 1; k < n; k += 2)
            t.x[k] += half;
    }
    return t;
}
