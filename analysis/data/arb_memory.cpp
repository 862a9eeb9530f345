/*
 * Lays the excitation waveforms of a script into the arb's 16 pages, in script order.
 * WaveformPoints turns each excitation into a point count, and pagesOf turns that count into
 * pages. Layout carries the placement state across every loop and table of one check: single-page
 * waveforms take pages from the top down, and at most one longer waveform takes a power-of-two
 * block from page 0. Check_Total_Mem_Use walks the tree, places each excite, and turns the final
 * layout state into the lights and its return value.
 */
#include "analysis/data/arb_memory.h"

#include <cmath>

namespace {

constexpr double kTwoPi = 6.2834; // as the acquisition program computed chirp lengths
// Beyond any memory, and far inside the range of the integer it is kept in.
constexpr double kTooLong = double(kArbPages) * kArbPagePoints * 1024;

// Truncates towards zero. NaN, infinity and any magnitude above kTooLong become kTooLong, which
// pagesOf turns into more than 16 pages, so place reports the 1MB error for them.
long long wholePart(double points) {
    if (!std::isfinite(points) || std::abs(points) > kTooLong)
        return static_cast<long long>(kTooLong);
    return static_cast<long long>(points);
}

long long pagesOf(long long points) {
    // 65536 points give 65535 / 65536 + 1 = 1 page, and 65537 points give 1 + 1 = 2 pages.
    return (points - 1) / kArbPagePoints + 1; // truncates towards zero: 0 points take one page
}

// One Layout serves the whole check, so the counts and the big/error flags accumulate over every
// table and are never reset between them.
struct Layout {
    int top = kArbPages; // next single page, counted downwards
    int next_low = 1;    // first page above the block of a big waveform
    int used = 0;
    bool big = false;
    bool error = false;
    ReadReport& report;

    void memoryError(const char* text) {
        report.warn("Arb Memory Error!", text);
        error = true;
    }

    // The cases are tried in a fixed order. A second multi-page waveform is refused first, then
    // any size outside 1 to 16 pages, then single pages, then blocks. Each refusal sets error, and
    // the waveform keeps its old arb_page.
    void place(ExciteRecord& x) {
        const long long pages = pagesOf(WaveformPoints(x));
        constexpr const char* overrun =
            "Current waveform config overruns waveform memory. Some waveforms not created.";
        if (big && pages >= 2) {
            memoryError(
                "Sequence can not contain two or more waveforms with greater than 64K data points each.");
        } else if (pages < 1 || pages > kArbPages) {
            memoryError("Current waveform exceeds the 1MB limit of the arb and can not be created.");
        } else if (pages == 1) {
            // With a 4-page block, next_low is 5, so single pages can take pages 16 down to 5; the
            // thirteenth single then finds top 4 below next_low and overruns. With no block,
            // singles take pages 16 down to 1.
            if (next_low > top) {
                memoryError(overrun);
            } else {
                x.arb_page = static_cast<int16_t>(top);
                ++used;
                --top;
            }
        } else {
            // Longer waveforms take a block from page 0 of 2, 4, 8 or 16 pages.
            const int block = pages == 2 ? 2 : pages <= 4 ? 4 : pages <= 8 ? 8 : 16;
            // The test counts pages already used by single waveforms. After four singles, an
            // 8-page block still fits (4 + 8 = 12), but a 16-page block does not.
            if (used + block <= kArbPages) {
                x.arb_page = 0;
                big = true;
                next_low = block + 1;
                used += block;
            } else {
                memoryError(overrun);
            }
        }
        if (used > kArbPages)
            error = true;
    }
};

} // namespace

long long WaveformPoints(const ExciteRecord& x) {
    switch (x.mode) {
    case EXCITE_CHIRP:
        // kTwoPi appears in both the numerator and the denominator, so it cancels except for
        // rounding. For example, a band of 900000, clock_rate 2e6 and sweep_rate 100 give 900000 *
        // 2e6 / (100 * 1e6) = 18000 points.
        return wholePart(std::abs(kTwoPi * x.high_frequency - kTwoPi * x.low_frequency) * x.clock_rate /
                         (double(x.sweep_rate) * kTwoPi * 1000000.0));
    case EXCITE_SWIFT:
        // A missing SWIFT or MS/MS record counts as 0 points, which pagesOf still places as one
        // page.
        return x.swift ? x.swift->point_count : 0;
    case EXCITE_SINGLE_FREQ:
        return wholePart(x.clock_rate * x.length);
    case EXCITE_MSMS:
        return x.msms ? x.msms->data_count : 0;
    default:
        return 0;
    }
}

long long Compute_Wave_Size(const EventRecord& event) {
    return event.excite ? WaveformPoints(*event.excite) : -1;
}

int Check_Total_Mem_Use(ExperimentRecord& root, ArbMemoryLights& lights, ReadReport& report) {
    lights = ArbMemoryLights{};
    // The warning below does not stop placement: both adjacent excites are still laid out.
    Layout layout{.report = report};
    for (LoopRecord& loop : root.loops)
        for (TableRecord& table : loop.tables) {
            auto& events = table.events;
            for (std::size_t i = 0; i < events.size(); ++i) {
                if (!events[i].excite)
                    continue;
                if (i + 1 < events.size() && events[i + 1].excite)
                    report.warn("Warning!", "You have two adjacent excite events. Unless there is a delay of "
                                            "at least 50 ms between them, the second will not transmit.");
                layout.place(*events[i].excite);
            }
            // The lights are ORed after each table, so a flag once raised stays raised for the
            // rest of the walk.
            lights.page0_warning = lights.page0_warning || layout.big;
            lights.total_warning = lights.total_warning || layout.error;
        }
    // On error no page count is given, even though pages were placed before the failure.
    lights.waves_avail = layout.error ? -1 : kArbPages - layout.used;
    return layout.error ? -1 : 0;
}
