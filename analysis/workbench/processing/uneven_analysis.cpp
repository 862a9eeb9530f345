/*
 * Runs the Lomb periodogram on a record's unevenly sampled transient. It collects and shows the
 * samples, computes the periodogram while the interface keeps running, then shows the square roots
 * and stores them in the record. Each failure shows a popup and returns -1 before the record is
 * touched.
 */
#include "analysis/workbench/processing/uneven_analysis.h"

#include "analysis/workbench/processing/lomb_periodogram.h"
#include "platform/runtime/busy_guard.h"
#include "platform/runtime/event_pump.h"
#include "platform/runtime/popups.h"

#include <chrono>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// snprintf cuts off any text longer than the 63 characters the buffer holds.
std::string formatted(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

} // namespace

int Uneven_Analysis(SpectrumRecord& record) {
    UnevenSamples samples;
    std::string reason;
    if (!CollectUnevenSamples(record, samples, reason)) {
        ui::messagePopup("USD Error", reason +
                                          " The Lomb periodogram needs a transient with gaps; the data are "
                                          "unchanged.");
        return -1;
    }
    const int nz = static_cast<int>(samples.x.size());
    ui::xyGraphPopup(formatted("Total points:  %f", nz), samples.x, samples.y);

    // The reported time covers array allocation, the periodogram and the square roots.
    const auto started = std::chrono::steady_clock::now();
    // Both output arrays take the size the collector chose; a nonzero result from period is
    // reported as too small a period array.
    std::vector<double> px(static_cast<std::size_t>(samples.nout)),
        py(static_cast<std::size_t>(samples.nout));
    int nout = 0, jmax = 0;
    double prob = 0;
    int found = 0;
    {
        ui::BusyGuard busy; // the periodogram lets the interface run: nothing else may start meanwhile
        found = period(samples.x.data(), samples.y.data(), nz, 8.0, samples.meanStep, px.data(), py.data(),
                       samples.nout, nout, jmax, prob, [] { ui::pumpEvents(); });
    }
    if (found != 0) {
        ui::messagePopup("USD Error", "Period array too small");
        return -1;
    }
    // Every element of py is rooted, including any slots past the nout that period filled.
    for (double& v : py)
        v = std::sqrt(v);
    ui::messagePopup(
        "USD Complete",
        formatted("Total Time:  %f",
                  std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count()));
    ui::xyGraphPopup("", px, py);
    StorePeriodogram(record, py);
    return 0;
}
