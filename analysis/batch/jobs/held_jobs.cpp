#include "analysis/batch/jobs/held_jobs.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <vector>

namespace {

constexpr std::string_view kHeader = "held jobs 3\n";
constexpr std::string_view kHeaderBefore = "held jobs 2\n";

// Whole-number fields separated by single spaces, exactly `count` of them.
template <class... T> bool parseNumbers(std::string_view text, T&... values) {
    bool ok = true;
    bool first = true;
    auto one = [&](auto& value) {
        if (!ok)
            return;
        if (!first) {
            if (text.empty() || text.front() != ' ') {
                ok = false;
                return;
            }
            text.remove_prefix(1);
        }
        first = false;
        const auto [next, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (ec != std::errc() || next == text.data()) {
            ok = false;
            return;
        }
        text.remove_prefix(static_cast<std::size_t>(next - text.data()));
    };
    (one(values), ...);
    return ok && text.empty();
}

HeldJobs parseEarlierForm(std::string_view text) {
    HeldJobs jobs;
    while (!text.empty()) {
        const std::size_t eol = text.find('\n');
        const std::string_view line = text.substr(0, eol);
        text.remove_prefix(eol == std::string_view::npos ? text.size() : eol + 1);
        const std::size_t tab = line.find('\t');
        if (tab == std::string_view::npos || tab + 1 == line.size() ||
            line.find('\0', tab) != std::string_view::npos)
            continue;
        HeldJob h;
        if (parseNumbers(line.substr(0, tab), h.dataSize, h.dataTime, h.paramSize, h.paramTime))
            jobs[std::string(line.substr(tab + 1))] = h;
    }
    return jobs;
}

} // namespace

std::string HeldJobsText(const HeldJobs& jobs) {
    std::string text(kHeader);
    for (const auto& [path, h] : jobs) {
        text += std::to_string(h.dataSize) + " " + std::to_string(h.dataTime) + " " +
                std::to_string(h.dataChanged) + " " + std::to_string(h.paramSize) + " " +
                std::to_string(h.paramTime) + " " + std::to_string(h.paramChanged) + " " +
                (h.passing ? "1" : "0") + " " + std::to_string(h.since) + " " + std::to_string(h.tries) +
                '\0';
        text += path + '\0' + h.reason + '\0' + h.failBase + '\0';
    }
    return text;
}

HeldJobs ParseHeldJobs(std::string_view text) {
    const bool current = text.starts_with(kHeader);
    if (!current && !text.starts_with(kHeaderBefore))
        return parseEarlierForm(text);
    text.remove_prefix(kHeader.size());
    std::vector<std::string_view> fields;
    for (std::size_t end; (end = text.find('\0')) != std::string_view::npos;) {
        fields.push_back(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    const std::size_t perJob = current ? 4 : 3;
    HeldJobs jobs;
    for (std::size_t i = 0; i + perJob <= fields.size(); i += perJob) {
        HeldJob h;
        int passing = 0;
        const bool numbers = current
                                 ? parseNumbers(fields[i], h.dataSize, h.dataTime, h.dataChanged, h.paramSize,
                                                h.paramTime, h.paramChanged, passing, h.since, h.tries)
                                 : parseNumbers(fields[i], h.dataSize, h.dataTime, h.dataChanged, h.paramSize,
                                                h.paramTime, h.paramChanged, passing, h.since);
        if (fields[i + 1].empty() || !numbers || (passing != 0 && passing != 1) || h.tries < 1)
            continue;
        h.passing = passing == 1;
        h.reason = std::string(fields[i + 2]);
        if (current)
            h.failBase = std::string(fields[i + 3]);
        jobs[std::string(fields[i + 1])] = h;
    }
    return jobs;
}

std::int64_t HeldJobRetryDelay(int tries) {
    return kHeldJobRetrySeconds << (std::clamp(tries, 1, kHeldJobTries) - 1);
}

bool HeldFilesUnchanged(const HeldJob& held, const HeldJob& now) {
    if (held.dataSize != now.dataSize || held.paramSize != now.paramSize || held.dataTime != now.dataTime ||
        held.paramTime != now.paramTime)
        return false;
    const bool changesKnown =
        held.dataChanged >= 0 && held.paramChanged >= 0 && now.dataChanged >= 0 && now.paramChanged >= 0;
    return !changesKnown || (held.dataChanged == now.dataChanged && held.paramChanged == now.paramChanged);
}

bool IsPassingError(int error) {
    switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EIO:
    case EFBIG:
    case EAGAIN:
    case EBUSY:
    case EINTR:
    case ENOMEM:
    case ETIMEDOUT:
        return true;
    default:
        return false;
    }
}
