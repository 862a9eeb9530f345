#include "analysis/workbench/trace_service/trace_requests.h"

#include "analysis/workbench/calibration/conversions.h"
#include "analysis/workbench/trace_service/trace_replies.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

struct DataItem {
    std::string name;
    int first = 0, last = 0;
};

// Skips blanks as a scan of "%d" does.
std::string_view skipBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\n' || s.front() == '\r'))
        s.remove_prefix(1);
    return s;
}

// Reads a "%d" value off the front of `s`; false when there is none or it does not fit.
bool takeInt(std::string_view& s, int& value) {
    s = skipBlanks(s);
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc())
        return false;
    s.remove_prefix(static_cast<std::size_t>(end - s.data()));
    return true;
}

// "name:first,last": the name runs to the colon (a scan of "%s:" stops at a blank, so a name
// holding one has another form), then the first and the last index.
std::optional<DataItem> parseDataItem(std::string_view item) {
    item = skipBlanks(item);
    const auto colon = item.find(':');
    if (colon == std::string_view::npos || colon == 0)
        return std::nullopt;
    DataItem d;
    d.name = std::string(item.substr(0, colon));
    if (d.name.find_first_of(" \t\r\n") != std::string::npos)
        return std::nullopt;
    std::string_view rest = item.substr(colon + 1);
    if (!takeInt(rest, d.first))
        return std::nullopt;
    if (rest.empty() || rest.front() != ',')
        return std::nullopt;
    rest.remove_prefix(1);
    if (!takeInt(rest, d.last))
        return std::nullopt;
    return d;
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) !=
            std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

// The samples of the current spectrum that the requests may read.
std::size_t sampleCount(const SpectrumRecord& r) {
    return std::min<std::size_t>(r.data.size(), static_cast<std::size_t>(std::max(r.point_count, 0)));
}

// The screen-view values in their sending order: forward when the trace's x falls (or stays
// level) from its first to its last point, so the largest x always comes first.
bool screenForward(const TraceSources& s) {
    if (!s.screenX || s.screenX->empty())
        return true;
    return s.screenX->back() <= s.screenX->front();
}

std::string finished(std::string reply) {
    FinishReply(reply);
    return reply;
}

std::optional<std::string> screenView(std::string_view item, const TraceSources& s) {
    std::string reply;
    if (item == "Count") {
        DDE_Send_Int(reply, &s.screenCount, 1);
        return finished(std::move(reply));
    }
    const std::size_t count = static_cast<std::size_t>(std::max(s.screenCount, 0));
    if (item == "X Data" && s.screenX) {
        DDE_Send_Data_Double(reply, s.screenX->data(), std::min(count, s.screenX->size()), screenForward(s));
        return finished(std::move(reply));
    }
    if (item == "Y Data" && s.screenY) {
        DDE_Send_Data_Single(reply, s.screenY->data(), std::min(count, s.screenY->size()), screenForward(s));
        return finished(std::move(reply));
    }
    return std::nullopt;
}

std::optional<std::string> screenData(std::string_view item, const TraceSources& s) {
    const SpectrumRecord& r = *s.current;
    const std::size_t available = sampleCount(r);
    // The shown range, clamped to the samples the spectrum holds.
    const double a = std::min(s.shownFirst, s.shownLast), b = std::max(s.shownFirst, s.shownLast);
    if (!(b >= 0) || available == 0)
        return std::nullopt;
    const auto lo = static_cast<std::size_t>(std::clamp(a, 0.0, static_cast<double>(available - 1)));
    const auto hi = static_cast<std::size_t>(std::clamp(b, 0.0, static_cast<double>(available - 1)));
    const std::size_t n = hi + 1 - lo;
    std::string reply;
    if (item == "Count") {
        const int count = static_cast<int>(n);
        DDE_Send_Int(reply, &count, 1);
    } else if (item == "X Data") {
        std::vector<double> points(n), mz(n);
        for (std::size_t i = 0; i < n; ++i)
            points[i] = static_cast<double>(lo + i);
        Pt_tomass(points.data(), mz.data(), static_cast<int>(n), r);
        DDE_Send_Data_Double(reply, mz.data(), n, screenForward(s));
    } else if (item == "Y Data") {
        DDE_Send_Relative(reply, r.data.data() + lo, n);
    } else {
        return std::nullopt;
    }
    return finished(std::move(reply));
}

std::optional<std::string> dataItem(std::string_view item, const TraceSources& s) {
    const auto d = parseDataItem(item);
    if (!d)
        return std::nullopt;
    const SpectrumRecord& r = *s.current;
    std::string reply;
    if (startsWithNoCase(d->name, "y")) {
        const std::size_t available = sampleCount(r);
        if (d->first < 0 || d->last < d->first || static_cast<std::size_t>(d->last) >= available)
            return std::nullopt;
        DDE_Send_Relative(reply, r.data.data() + d->first, static_cast<std::size_t>(d->last - d->first) + 1);
    } else if (startsWithNoCase(d->name, "bandwidth")) {
        DDE_Send_Data_Double(reply, &r.bandwidth, 1, true);
    } else {
        return std::nullopt;
    }
    return finished(std::move(reply));
}

} // namespace

std::optional<std::string> DDE_Callback(std::string_view topic, std::string_view item,
                                        const TraceSources& sources) {
    if (topic == "Screen_View")
        return screenView(item, sources);
    if (!sources.current)
        return std::nullopt;
    if (topic == "Screen_Data")
        return screenData(item, sources);
    if (topic == "Data")
        return dataItem(item, sources);
    return std::nullopt;
}
