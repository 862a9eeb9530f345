/*
 * Turns the Kendrick arrays into error-plot points and writes them as CSV; SaveErrorCsv chains the
 * collecting, formatting and writing.
 */
#include "analysis/petro/error_plots.h"

#include "platform/text/file_output.h"

#include <cstdio>

ErrorPoints CollectErrorPoints(const KendrickArrays& arrays, ErrorPlotKind kind) {
    ErrorPoints points;
    for (const bool odd : {true, false}) {
        for (const KendrickPeak& p : arrays.array(odd)) {
            if (p.hits == 0)
                continue;
            points.x.push_back(kind == ErrorPlotKind::Mass ? p.mz : static_cast<double>(p.sn));
            // x and y grow together, so they always have equal length, which ErrorCsvText relies
            // on.
            points.y.push_back(p.ppm_error);
        }
    }
    return points;
}

std::string ErrorCsvText(const ErrorPoints& points, ErrorPlotKind kind) {
    std::string out =
        kind == ErrorPlotKind::Mass ? "Mass to charge, ppm error\n" : "Signal to noise, ppm error\n";
    for (std::size_t i = 0; i < points.x.size(); ++i) {
        // "%f" of a huge value runs to hundreds of digits: size the line first.
        const int n = std::snprintf(nullptr, 0, "%f, %f\n", points.x[i], points.y[i]);
        if (n <= 0)
            continue;
        const std::size_t at = out.size();
        // One extra byte lets snprintf write its terminator inside the string; the next resize
        // cuts it off.
        out.resize(at + static_cast<std::size_t>(n) + 1);
        std::snprintf(out.data() + at, static_cast<std::size_t>(n) + 1, "%f, %f\n", points.x[i], points.y[i]);
        out.resize(at + static_cast<std::size_t>(n));
    }
    return out;
}

int SaveErrorCsv(const std::string& path, const KendrickArrays& arrays, ErrorPlotKind kind,
                 std::string& error) {
    return text::writeTextFile(path, ErrorCsvText(CollectErrorPoints(arrays, kind), kind), error);
}
