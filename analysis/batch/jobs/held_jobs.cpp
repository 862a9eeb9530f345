/*
 * Stores the daemon's held-jobs list as text and reads it back from any of the forms it has been
 * written in. HeldJobsText always writes the current form. That form is a header line, then one
 * line per job with nine space-separated numbers and three tab-separated escaped fields: path,
 * reason and fail stem. ParseHeldJobs picks a reader from the first line. A record a reader cannot
 * read is skipped and, when `refused` is given, named there, and the other records are still read.
 * A later record with the same path overwrites the earlier one.
 */
#include "analysis/batch/jobs/held_jobs.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <optional>
#include <vector>

namespace {

// Each form is told apart only by its exact first line. Any other first line makes the text be
// read as the earlier form, which has no header.
constexpr std::string_view kHeader = "held jobs 4";
constexpr std::string_view kHeaderNul = "held jobs 3";
constexpr std::string_view kHeaderBefore = "held jobs 2";

// Whole-number fields separated by single spaces, exactly `count` of them.
template <class... T> bool parseNumbers(std::string_view text, T&... values) {
    // The fold runs `one` once per value, from left to right. After a failure the remaining calls
    // do nothing. "7 8" fills two values, but "7  8", " 7 8" and "7 8 9" fail for two values.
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

// The next line of `text` (without its LF, nor a CR before it), taken off `text`.
std::string_view takeLine(std::string_view& text) {
    const std::size_t eol = text.find('\n');
    std::string_view line = text.substr(0, eol);
    // When there is no LF, the whole rest is the line and `text` becomes empty, so each caller's
    // loop ends. A text ending in LF gives no extra empty line.
    text.remove_prefix(eol == std::string_view::npos ? text.size() : eol + 1);
    if (line.ends_with('\r'))
        line.remove_suffix(1);
    return line;
}

// Tabs and line breaks are escaped so that no field can split a record's tab-separated fields or
// its line. The backslash is escaped so an escape can be told apart from the text.
std::string escapeField(std::string_view field) {
    std::string out;
    for (const char c : field) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// The field written by escapeField; nothing when it holds an escape that was never written.
std::optional<std::string> unescapeField(std::string_view field) {
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] != '\\') {
            out += field[i];
            continue;
        }
        // A lone backslash at the end of the field is refused, like an unknown escape.
        if (++i == field.size())
            return std::nullopt;
        switch (field[i]) {
        case '\\':
            out += '\\';
            break;
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        case 't':
            out += '\t';
            break;
        default:
            return std::nullopt;
        }
    }
    return out;
}

// A job of the list from its fields: the numbers (with the count of tries unless `withTries`
// is false), the path, the reason and, when given, the fail stem. False when they cannot be read.
bool readRecord(std::string_view numbers, std::string path, std::string reason, std::optional<std::string> failBase,
                bool withTries, HeldJobs& jobs) {
    HeldJob h;
    int passing = 0;
    // `passing` is read as a number and then checked to be 0 or 1. Without tries, eight numbers
    // are read and `tries` keeps HeldJob's default.
    const bool read = withTries ? parseNumbers(numbers, h.dataSize, h.dataTime, h.dataChanged, h.paramSize,
                                               h.paramTime, h.paramChanged, passing, h.since, h.tries)
                                : parseNumbers(numbers, h.dataSize, h.dataTime, h.dataChanged, h.paramSize,
                                               h.paramTime, h.paramChanged, passing, h.since);
    // An empty path, an unreadable number list, a passing value other than 0 or 1, or a count of
    // tries below 1 each refuses the record.
    if (path.empty() || !read || (passing != 0 && passing != 1) || h.tries < 1)
        return false;
    h.passing = passing == 1;
    h.reason = std::move(reason);
    // A form without a fail stem stores an empty one.
    h.failBase = failBase.value_or("");
    jobs[std::move(path)] = std::move(h);
    return true;
}

// The current form: a line a job.
HeldJobs parseLines(std::string_view text, std::vector<std::string>* refused) {
    HeldJobs jobs;
    for (int number = 2; !text.empty(); ++number) {
        const std::string_view line = takeLine(text);
        std::vector<std::string_view> fields;
        for (std::string_view rest = line;;) {
            const std::size_t tab = rest.find('\t');
            fields.push_back(rest.substr(0, tab));
            if (tab == std::string_view::npos)
                break;
            rest.remove_prefix(tab + 1);
        }
        std::optional<std::string> path, reason, failBase;
        // A line needs exactly four fields. More or fewer tabs leave the optionals empty, and the
        // line is refused just as when a field holds a bad escape.
        if (fields.size() == 4) {
            path = unescapeField(fields[1]);
            reason = unescapeField(fields[2]);
            failBase = unescapeField(fields[3]);
        }
        if (!path || !reason || !failBase ||
            !readRecord(fields[0], std::move(*path), std::move(*reason), std::move(failBase), true, jobs)) {
            if (refused)
                refused->push_back("line " + std::to_string(number));
        }
    }
    return jobs;
}

// The forms of NUL-ended fields. A record begins at a field of numbers (no path, reason or stem
// is one), so a record that lost or gained a field is left out alone and the next one read.
HeldJobs parseNulFields(std::string_view text, bool withTries, std::vector<std::string>* refused) {
    std::vector<std::string_view> fields;
    for (std::size_t end; (end = text.find('\0')) != std::string_view::npos;) {
        fields.push_back(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    // Text after the last NUL is a record cut off while being written. It is kept as a field only
    // so that its record can be refused below.
    if (!text.empty())
        fields.push_back(text); // a last field cut short
    auto numbersAt = [&](std::size_t i) {
        HeldJob h;
        int passing = 0;
        return withTries ? parseNumbers(fields[i], h.dataSize, h.dataTime, h.dataChanged, h.paramSize, h.paramTime,
                                        h.paramChanged, passing, h.since, h.tries)
                         : parseNumbers(fields[i], h.dataSize, h.dataTime, h.dataChanged, h.paramSize, h.paramTime,
                                        h.paramChanged, passing, h.since);
    };
    const std::size_t perJob = withTries ? 4 : 3;
    HeldJobs jobs;
    int record = 0;
    for (std::size_t i = 0; i < fields.size();) {
        std::size_t next = i + 1;
        // The next field that parses as a full number list starts the next record. For example,
        // with tries, [numbers, path, numbers, path, reason, stem] makes the first record two
        // fields long, so it is refused, and the second is read whole.
        while (next < fields.size() && !numbersAt(next))
            ++next;
        ++record;
        // A record is whole only with the exact field count of its form (four with a stem, three
        // without) and not ending in the cut-off field.
        const bool whole = next - i == perJob && !(next == fields.size() && !text.empty());
        if (!whole || !readRecord(fields[i], std::string(fields[i + 1]), std::string(fields[i + 2]),
                                  withTries ? std::optional<std::string>(fields[i + 3]) : std::nullopt,
                                  withTries, jobs)) {
            if (refused)
                refused->push_back("record " + std::to_string(record));
        }
        i = next;
    }
    return jobs;
}

HeldJobs parseEarlierForm(std::string_view text, std::vector<std::string>* refused) {
    HeldJobs jobs;
    // This form has no header, so numbering starts at 1. A line holds four numbers, a tab, and the
    // path as the rest of the line. The change times, passing flag, since and tries keep HeldJob's
    // defaults.
    for (int number = 1; !text.empty(); ++number) {
        const std::string_view line = takeLine(text);
        const std::size_t tab = line.find('\t');
        HeldJob h;
        // An empty path, or a NUL anywhere from the tab onward, refuses the line.
        if (tab != std::string_view::npos && tab + 1 < line.size() &&
            line.find('\0', tab) == std::string_view::npos &&
            parseNumbers(line.substr(0, tab), h.dataSize, h.dataTime, h.paramSize, h.paramTime))
            jobs[std::string(line.substr(tab + 1))] = h;
        else if (refused)
            refused->push_back("line " + std::to_string(number));
    }
    return jobs;
}

} // namespace

std::string HeldJobsText(const HeldJobs& jobs) {
    std::string text = std::string(kHeader) + "\n";
    for (const auto& [path, h] : jobs) {
        text += std::to_string(h.dataSize) + " " + std::to_string(h.dataTime) + " " +
                std::to_string(h.dataChanged) + " " + std::to_string(h.paramSize) + " " +
                std::to_string(h.paramTime) + " " + std::to_string(h.paramChanged) + " " +
                (h.passing ? "1" : "0") + " " + std::to_string(h.since) + " " + std::to_string(h.tries);
        text += '\t' + escapeField(path) + '\t' + escapeField(h.reason) + '\t' + escapeField(h.failBase) + '\n';
    }
    return text;
}

HeldJobs ParseHeldJobs(std::string_view text, std::vector<std::string>* refused) {
    std::string_view body = text;
    const std::string_view header = takeLine(body);
    if (header == kHeader)
        return parseLines(body, refused);
    if (header == kHeaderNul || header == kHeaderBefore)
        return parseNulFields(body, header == kHeaderNul, refused);
    // Passes `text` and not `body`, so the first line, which is no header here, is read as a job.
    return parseEarlierForm(text, refused);
}

std::int64_t HeldJobRetryDelay(int tries) {
    // The delay doubles with each try: kHeldJobRetrySeconds shifted left by tries - 1. Tries are
    // clamped to 1..kHeldJobTries, so 0 acts as 1 and anything above the maximum gives the largest
    // delay. For example, 3 tries give four times the base.
    return kHeldJobRetrySeconds << (std::clamp(tries, 1, kHeldJobTries) - 1);
}

bool HeldFilesUnchanged(const HeldJob& held, const HeldJob& now) {
    if (held.dataSize != now.dataSize || held.paramSize != now.paramSize || held.dataTime != now.dataTime ||
        held.paramTime != now.paramTime)
        return false;
    // A negative change time means it is not known. Only when all four are known do the change
    // times also have to agree; otherwise sizes and modification times alone decide.
    const bool changesKnown =
        held.dataChanged >= 0 && held.paramChanged >= 0 && now.dataChanged >= 0 && now.paramChanged >= 0;
    return !changesKnown || (held.dataChanged == now.dataChanged && held.paramChanged == now.paramChanged);
}

// True only for the nine errno values listed below; any other error, including 0, gives false.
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
