// The phasing of an unattended job: the phased transform with the job's settings, the
// every-point phase over the job's m/z window, and the band filter that takes the baseline off.
#include "analysis/data/quarn_reader.h"
#include "analysis/phase/band_filter.h"
#include "analysis/phase/unattended_phase.h"
#include "platform/runtime/popups.h"
#include "support/chirp_transient.h"
#include "support/quarn_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

using namespace testsupport;

namespace {

// A chirp-excited transient with a zero-order error of 75 degrees, read into the phasing slot
// (its script gives the excitation conditions) and again into the dispersion slot. The samples
// carry a DC offset and the ring-down of the excitation over their first points, which rolls
// the baseline of the phased spectrum.
struct Job {
    ChirpExperiment x;
    ScratchDir dir;
    SpectrumSlot phased, dispersion;
    Job() {
        x.decay = 0.05;
        x.constant_deg = 75;
        const auto path = writeChirpFile(dir / "chirp.dat", x);
        for (SpectrumSlot* s : {&phased, &dispersion}) {
            s->in_use = 1;
            EXPECT_EQ(ReadQuarnFile(path.string(), s->spectrum, false).status, 0);
            s->spectrum.path = path.string();
            s->spectrum.cal_law = CAL_STANDARD; // m/z = 1e6 / f
            s->spectrum.cal_a = 1e6;
            s->spectrum.cal_b = 0;
            for (std::size_t j = 0; j < s->spectrum.data.size(); ++j)
                s->spectrum.data[j] += static_cast<float>(0.25 + 200 * std::exp(-static_cast<double>(j) / 3));
        }
    }
    int transform(int apodisation = 2, bool removeOffset = true) {
        JobTransformSettings t;
        t.zero_fills = 1;
        t.apodisation = apodisation;
        t.remove_offset = removeOffset;
        ReadReport report;
        return JobPhasedTransform(phased.spectrum, &dispersion.spectrum, t, report);
    }
    // The job's defaults: 0 to 359 degrees in 360 steps, the shortcut, the squares score.
    JobPhaseRequest request() const {
        JobPhaseRequest q;
        q.search.mz_begin = std::floor(1e6 / x.high_freq);
        q.search.mz_end = std::ceil(1e6 / x.low_freq);
        q.search.settings = {0, 359 * std::numbers::pi / 180, 359 * std::numbers::pi / 180 / 360, 360, 0.05, true, 1};
        ReadReport report;
        const auto delay = ExcitationDelayOf(phased, nullptr, true, report);
        EXPECT_TRUE(delay);
        if (delay)
            q.search.delay = *delay;
        q.low_filter = 50; // a five-hundredth of the window, as the default is of a real one
        return q;
    }
};

struct Baseline {
    float top = 0, low = 0, high = 0, median = 0;
};
// The tallest point of the window, and the values away from the lines and from the ends of the
// window (where the filter, which treats the window as periodic, leaves its own edge).
Baseline baselineOf(const Job& job, const JobPhaseOutcome& o) {
    const SpectrumRecord& p = job.phased.spectrum;
    const double hz = p.bandwidth / p.point_count;
    const std::size_t edge = (o.filter_end - o.filter_start) / 10;
    Baseline b;
    std::vector<float> base;
    for (std::size_t k = o.filter_start; k < o.filter_end; ++k) {
        b.top = std::max(b.top, p.data[k]);
        bool away = k >= o.filter_start + edge && k + edge < o.filter_end;
        for (double f : job.x.lines)
            away = away && std::fabs(static_cast<double>(k) * hz - f) > 500;
        if (away)
            base.push_back(p.data[k]);
    }
    std::sort(base.begin(), base.end());
    b.low = base.front();
    b.high = base.back();
    b.median = base[base.size() / 2];
    return b;
}

TEST(UnattendedPhase, LinesComeOutPositiveOnAFlatBaseline) {
    ui::ScopedScriptedResponder popups;
    Job job;
    ASSERT_EQ(job.transform(), 0);
    SpectrumRecord& p = job.phased.spectrum;
    const std::size_t n = static_cast<std::size_t>(p.point_count);
    EXPECT_EQ(n, static_cast<std::size_t>(job.x.points)); // N/2 of the zero-filled transient
    EXPECT_EQ(p.domain, DOMAIN_FREQUENCY);
    EXPECT_EQ(job.dispersion.spectrum.point_count, p.point_count);
    EXPECT_EQ(p.data[100], p.phase_re[100]);
    EXPECT_EQ(job.dispersion.spectrum.data[100], p.phase_im[100]);
    // The DC offset is gone from the zero-frequency bin.
    Job kept;
    ASSERT_EQ(kept.transform(2, false), 0);
    EXPECT_LT(std::fabs(p.phase_re[0]), 0.1 * std::fabs(kept.phased.spectrum.phase_re[0]));

    const JobPhaseOutcome o = ApplyJobPhase(p, &job.dispersion.spectrum, job.request());
    ASSERT_EQ(o.status, 0) << o.message;
    const Baseline b = baselineOf(job, o);
    const double hz = p.bandwidth / static_cast<double>(n);
    for (double f : job.x.lines) {
        const std::size_t k = static_cast<std::size_t>(std::lround(f / hz));
        EXPECT_GT(p.data[k], 0.8 * b.top) << f;
        EXPECT_GT(p.data[k], 0.95 * std::hypot(p.data[k], job.dispersion.spectrum.data[k])) << f;
    }
    EXPECT_LT(std::fabs(b.median), 0.002 * b.top);
    EXPECT_GT(b.low, -0.02 * b.top);
    EXPECT_LT(b.high, 0.02 * b.top);

    // Without the filter (or with no section to filter) the ring-down rolls the baseline.
    for (auto unfiltered :
         {+[](JobPhaseRequest& q) { q.filter = false; }, +[](JobPhaseRequest& q) { q.sections = 0; }}) {
        Job raw;
        ASSERT_EQ(raw.transform(), 0);
        JobPhaseRequest q = raw.request();
        unfiltered(q);
        const Baseline r = baselineOf(raw, ApplyJobPhase(raw.phased.spectrum, &raw.dispersion.spectrum, q));
        EXPECT_GT(std::max(r.high, -r.low), 0.05 * r.top);
    }
}

TEST(UnattendedPhase, AFullHannWindowIsAppliedAsTheHalfOne) {
    ui::ScopedScriptedResponder popups;
    Job full, half;
    ASSERT_EQ(full.transform(2), 0);
    ASSERT_EQ(half.transform(1), 0);
    EXPECT_TRUE(std::equal(full.phased.spectrum.data.begin(), full.phased.spectrum.data.end(),
                           half.phased.spectrum.data.begin()));
}

// Points 0 .. n-1 of exp(2 pi i b k / n): the component that the window's transform puts in bin b.
std::vector<std::complex<double>> binTone(std::size_t n, std::size_t bin) {
    std::vector<std::complex<double>> z(n);
    for (std::size_t k = 0; k < n; ++k)
        z[k] = std::polar(1.0, 2 * std::numbers::pi * static_cast<double>(bin * k) / static_cast<double>(n));
    return z;
}

TEST(BandFilter, SubtractsTheKeptBinsFromTheWindow) {
    const std::size_t n = 64, start = 8;
    struct Case {
        std::size_t cut;
        bool flip;
        std::size_t left; // the bin of the two tones that stays (n: none)
    };
    // Tones in bins 1 (the early part of the window's transform) and n - 1.
    for (const Case& c : {Case{2, true, 1}, Case{2, false, n - 1}, Case{n, true, n}, Case{1000, false, n}}) {
        SCOPED_TRACE(::testing::Message() << "cut " << c.cut << " flip " << c.flip);
        std::vector<std::complex<double>> z(n);
        const auto a = binTone(n, 1), b = binTone(n, n - 1);
        for (std::size_t k = 0; k < n; ++k)
            z[k] = a[k] + b[k];
        std::vector<float> re(n + 2 * start, 7.0f), im(re.size(), 7.0f);
        for (std::size_t k = 0; k < n; ++k) {
            re[start + k] = static_cast<float>(z[k].real());
            im[start + k] = static_cast<float>(z[k].imag());
        }
        FilterBandBaseline(re.data(), im.data(), start, start + n, c.cut, c.flip);
        const auto kept = c.left < n ? binTone(n, c.left) : std::vector<std::complex<double>>(n);
        for (std::size_t k = 0; k < n; ++k) {
            EXPECT_NEAR(re[start + k], kept[k].real(), 1e-5) << k;
            EXPECT_NEAR(im[start + k], kept[k].imag(), 1e-5) << k;
        }
        EXPECT_EQ(re[start - 1], 7.0f); // outside the window nothing changes
        EXPECT_EQ(im[start + n], 7.0f);
    }
    EXPECT_EQ(ZeroedBand(10, 3, true).end, 7u);
    EXPECT_EQ(ZeroedBand(10, 30, false).first, 10u);
}

} // namespace
