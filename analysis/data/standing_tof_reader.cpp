#include "analysis/data/standing_tof_reader.h"

#include "analysis/data/header_text.h"
#include "analysis/data/text_fields.h"
#include "platform/text/line_reader.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <vector>

namespace {

constexpr const char* kInputError = "File Input Error";
constexpr std::size_t kLineMax = 99;
// The most bins a binned file may make (a 64 M-point spectrum); a width far below the file's
// m/z range is refused rather than filling the memory with empty bins.
constexpr double kMaxBins = 1 << 26;

struct TofPoint {
    double mz;
    float intensity;
};

// Bin k (from 2 on) sums the points above (k-1)w up to kw and sits at (k - 1/2)w; bin 0 takes
// everything up to w and bin 1 stays empty, both at w/2. The bin arithmetic is single
// precision, as the width is.
int binPoints(const std::vector<TofPoint>& points, double width, std::vector<double>& x, SampleArray& y,
              const std::string& path, ReadReport& report) {
    const float w = static_cast<float>(width);
    for (std::size_t i = 1; i < points.size(); ++i)
        if (points[i].mz < points[i - 1].mz)
            return report.fail(kInputError,
                               "The m/z values of " + path + " do not ascend, so they cannot be binned.");
    // A width too small for single precision becomes 0, and the count infinite or NaN (an m/z
    // of 0): both are refused with the counts too large to hold.
    const double bins = std::max(std::ceil(points.back().mz / static_cast<double>(w)) + 1, 1.0);
    if (!(w > 0) || !std::isfinite(bins) || bins > kMaxBins) {
        char widthText[32];
        std::snprintf(widthText, sizeof widthText, "%g", width);
        return report.fail(kInputError, std::string("A bin width of ") + widthText +
                                            " m/z makes too many bins for the m/z range of " + path + ".");
    }
    const int count = static_cast<int>(bins);
    x.assign(count, 0.0);
    y.assign(count, 0.0f);
    for (int k = 0; k < count; ++k)
        x[k] = k < 2 ? w / 2.0f : static_cast<float>(k) * w - w / 2.0f;
    auto upper = [w](int k) { return static_cast<double>(static_cast<float>(k < 1 ? 1 : k) * w); };
    int k = 0;
    for (const TofPoint& p : points) {
        while (p.mz > upper(k) && k < count - 1)
            ++k;
        y[k] += p.intensity;
    }
    return 0;
}

} // namespace

std::optional<double> StandingTofBinWidth(bool confirmed, const std::string& answer) {
    if (!confirmed)
        return std::nullopt;
    const auto w = parseReal(answer);
    if (!w || *w <= 0 || *w >= 100)
        return std::nullopt;
    return w;
}

int Get_Standing_TOF(const std::string& path, const std::optional<double>& binWidth, SpectrumRecord& record,
                     ReadReport& report) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return report.fail(kInputError, "Could not open the file " + path + ".");
    std::vector<TofPoint> points;
    std::string line;
    int lineNumber = 0;
    for (;;) {
        const int n = text::readLine(file, line, kLineMax);
        if (n == text::kLineReadError)
            return report.fail(kInputError, "The file " + path + " could not be read.");
        if (n == text::kLineEndOfFile)
            break;
        ++lineNumber;
        if (!line.empty() && static_cast<unsigned char>(line[0]) == 255)
            break;
        const auto fields = blankSeparatedFields(line);
        if (fields.empty())
            continue;
        const auto mz = wholeFieldNumber(fields[0]);
        const auto intensity = fields.size() >= 2 ? wholeFieldNumber(fields[1]) : std::nullopt;
        if (!mz || !intensity || std::fabs(*intensity) > FLT_MAX)
            return report.fail(kInputError, "Line " + std::to_string(lineNumber) + " of " + path +
                                                " does not hold an m/z and an intensity.");
        points.push_back({*mz, static_cast<float>(std::trunc(*intensity))});
    }
    if (points.empty())
        return report.fail(kInputError, "The file " + path + " holds no m/z and intensity lines.");

    std::vector<double> x;
    SampleArray y;
    if (binWidth) {
        if (binPoints(points, *binWidth, x, y, path, report) != 0)
            return -1;
    } else {
        x.reserve(points.size());
        y.reserve(points.size());
        for (const TofPoint& p : points) {
            x.push_back(p.mz);
            y.push_back(p.intensity);
        }
    }
    Set_Default_Parameters(record);
    setBoundedText(record.path, path, kPathMax);
    record.point_count = static_cast<int>(x.size());
    record.x_data = std::move(x);
    record.data = std::move(y);
    record.domain = DOMAIN_EXPLICIT_X;
    return 0;
}
