/*
 * Tests batch peak picking and peak list files. Each test builds a frequency spectrum of Gaussian
 * peaks and sets search bounds as m/z values taken from point indexes through SPt_tomass. Results
 * are compared by apex point, rounded to a tenth. The cases cover ordering, fitted values,
 * thresholds, exclude and include tables, narrow segments, short windows, signal-to-noise mode,
 * profile data, list file names, and a written list read back through ReadPeakFileContents.
 */
#include "analysis/batch/batch_peak_list.h"
#include "analysis/batch/batch_peak_picker.h"
#include "analysis/data/peak_list_text.h"
#include "analysis/workbench/calibration/conversions.h"
#include "support/quarn_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

namespace {

// A magnitude spectrum of 4096 points (direct mode, 1 MHz) holding Gaussian peaks at the
// given points with the given heights, over a floor of 1.
SpectrumRecord spectrum(const std::vector<std::pair<double, double>>& peaks, double sigma = 2.0) {
    SpectrumRecord r;
    r.domain = DOMAIN_FREQUENCY_MZ;
    r.point_count = 4096;
    r.bandwidth = 1000000.0;
    r.data.assign(4096, 1.0f);
    // Every peak's Gaussian is added at every point. At the own point of a peak centred on a whole
    // point, the value is its height plus the floor, e.g. 1001 for a height of 1000.
    for (int i = 0; i < 4096; ++i)
        for (const auto& [at, height] : peaks)
            r.data[i] += static_cast<float>(height * std::exp(-0.5 * std::pow((i - at) / sigma, 2)));
    return r;
}

double mzAt(const SpectrumRecord& r, double point) {
    return SPt_tomass(point, r);
}

// Search settings spanning points [first, last] of the record.
BatchPeakSettings between(const SpectrumRecord& r, double first, double last) {
    BatchPeakSettings s;
    // Higher point indexes give lower m/z here, so the last point sets the low bound.
    s.searchLowMz = mzAt(r, last);
    s.searchHighMz = mzAt(r, first);
    s.minPeakWidth = 3;
    s.peakThreshold = 5;
    s.noiseThreshold = 1;
    s.relative = true;
    return s;
}

std::vector<double> apexes(const BatchPickResult& r) {
    std::vector<double> v;
    // Rounding to a tenth lets a fitted apex such as 2000.3 compare exactly.
    for (const BatchPickedPeak& p : r.peaks)
        v.push_back(std::round(p.apexPoint * 10) / 10);
    return v;
}

} // namespace

TEST(BatchPeakPicker, FindsEveryPeakFromHighToLowMzWithItsFittedValues) {
    const SpectrumRecord r = spectrum({{1000, 500}, {2000.3, 1000}, {3000, 250}});
    const BatchPickResult res = BatchFindPeaks(r, between(r, 100, 3900));
    ASSERT_EQ(res.peaks.size(), 3u);
    // Peaks come in rising point order, which is falling m/z.
    EXPECT_EQ(apexes(res), (std::vector<double>{1000, 2000.3, 3000}));
    EXPECT_NEAR(res.peaks[1].height, 1001, 10.0); // the three-point fit of a Gaussian
    EXPECT_FLOAT_EQ(res.maximum, r.data[2000]);   // the highest sample of the window
    EXPECT_DOUBLE_EQ(res.peaks[1].mz, mzAt(r, res.peaks[1].apexPoint));
    // The raw frequency is the apex point times bandwidth over point count, that is 1e6 / 4096 per
    // point.
    EXPECT_DOUBLE_EQ(res.peaks[1].rawFrequency, res.peaks[1].apexPoint * 1e6 / 4096);
    // FWHM of a Gaussian of σ = 2 points is 4.7 points; the search counts whole points.
    const double perPoint = std::fabs(mzAt(r, 2000) - mzAt(r, 2001));
    // A Gaussian's FWHM is about 2.355 sigma = 4.71 points; the tolerance accepts 4 to 6 whole
    // points.
    EXPECT_NEAR(res.peaks[1].fwhm / perPoint, 5, 1.01);
}

TEST(BatchPeakPicker, ThresholdsRelativeToTheWindowMaximumOrAbsolute) {
    const SpectrumRecord r = spectrum({{1000, 40}, {2000, 1000}, {3000, 100}});
    BatchPeakSettings s = between(r, 100, 3900);
    s.peakThreshold = 5; // 5 % of 1001: the peak of 41 stays out
    // 5 % of 1001 is about 50, which is above the 41 at point 1000 and below the 101 at point
    // 3000.
    EXPECT_EQ(apexes(BatchFindPeaks(r, s)), (std::vector<double>{2000, 3000}));
    s.relative = false;
    s.peakThreshold = 30; // absolute: 41 is above
    s.noiseThreshold = 1;
    EXPECT_EQ(apexes(BatchFindPeaks(r, s)), (std::vector<double>{1000, 2000, 3000}));
    s.peakThreshold = 200;
    // Only 1001 is above 200; 101 is not.
    EXPECT_EQ(apexes(BatchFindPeaks(r, s)), (std::vector<double>{2000}));
}

TEST(BatchPeakPicker, ReversedBoundsGiveTheSameList) {
    const SpectrumRecord r = spectrum({{1000, 500}, {2000, 1000}});
    BatchPeakSettings s = between(r, 100, 3900);
    const auto ordered = apexes(BatchFindPeaks(r, s));
    std::swap(s.searchLowMz, s.searchHighMz);
    EXPECT_EQ(apexes(BatchFindPeaks(r, s)), ordered);
}

TEST(BatchPeakPicker, ExclusionNotchesSkipExactlyTheNotchedRanges) {
    const SpectrumRecord r = spectrum({{800, 500}, {1500, 500}, {2500, 500}, {3200, 500}});
    BatchPeakSettings s = between(r, 100, 3900);
    s.useExclude = true;
    // Notches in ascending m/z around the peaks at points 2500 and 1500.
    s.exclude = {{mzAt(r, 2550), mzAt(r, 2450)}, {mzAt(r, 1550), mzAt(r, 1450)}};
    // Two notches split the search range into three windows. Window 0 runs from the high search
    // bound down to the notch edge at point 1450, so it comes first even though the notches were
    // given in ascending m/z.
    const auto windows = BatchSearchWindows(s);
    ASSERT_EQ(windows.size(), 3u);
    EXPECT_DOUBLE_EQ(windows[0].low, mzAt(r, 1450));
    EXPECT_DOUBLE_EQ(windows[0].high, s.searchHighMz);
    EXPECT_DOUBLE_EQ(windows[2].low, s.searchLowMz);
    // Points 1500 and 2500 sit inside notches, and 800 and 3200 sit in the outer windows. The
    // middle window, between points 1550 and 2450, holds no peak.
    EXPECT_EQ(apexes(BatchFindPeaks(r, s)), (std::vector<double>{800, 3200}));
}

TEST(BatchPeakPicker, IncludeRowsAreSearchedFromTheLastRowAndAnEmptyTableFindsNothing) {
    const SpectrumRecord r = spectrum({{800, 500}, {1500, 500}, {2500, 500}});
    BatchPeakSettings s = between(r, 100, 3900);
    s.useInclude = true;
    EXPECT_TRUE(BatchFindPeaks(r, s).peaks.empty());
    // The peak at point 1500 lies in neither row and so is not found.
    s.include = {{mzAt(r, 2600), mzAt(r, 2400)}, {mzAt(r, 900), mzAt(r, 700)}};
    // Row 2 (point 800, high m/z) first, then row 1.
    EXPECT_EQ(apexes(BatchFindPeaks(r, s)), (std::vector<double>{800, 2500}));
}

TEST(BatchPeakPicker, ANarrowSegmentIsDroppedUnlessItEndsAtTheWindowsLowMzEnd) {
    SpectrumRecord r = spectrum({{1000, 500}}, 2.0);
    r.data[2000] = 400; // a one-point spike: a segment of three points
    BatchPeakSettings s = between(r, 100, 3900);
    s.minPeakWidth = 8;
    EXPECT_EQ(apexes(BatchFindPeaks(r, s)), (std::vector<double>{1000}));
    s.searchLowMz = mzAt(r, 2003); // the spike's segment now ends within three points of the end
    EXPECT_EQ(apexes(BatchFindPeaks(r, s)), (std::vector<double>{1000, 2000}));
}

TEST(BatchPeakPicker, AWindowOfFewerThanThreePointsIsAnIncorrectRange) {
    const SpectrumRecord r = spectrum({{1000, 500}});
    // Points 1000 and 1001 give a window of only two points.
    BatchPeakSettings s = between(r, 1000, 1001);
    const BatchPickResult res = BatchFindPeaks(r, s);
    EXPECT_TRUE(res.badRange);
    EXPECT_TRUE(res.peaks.empty());
    // Bounds beyond the data are brought to its ends, never read past them.
    s = between(r, -500, 9000);
    // -500 and 9000 lie outside the points 0 to 4095.
    EXPECT_EQ(apexes(BatchFindPeaks(r, s)), (std::vector<double>{1000}));
}

TEST(BatchPeakPicker, SignalToNoiseModeSetsThresholdsFromTheNoise) {
    SpectrumRecord r = spectrum({{1000, 500}, {2000, 30}, {3000, 0.5}});
    // (i * 7919) % 13 adds a repeating pattern of values from 0 to 12/13.
    for (int i = 0; i < 4096; ++i)
        r.data[i] += static_cast<float>(((i * 7919) % 13) / 13.0); // noise of width ~1
    BatchPeakSettings s = between(r, 100, 3900);
    s.snMode = true;
    s.peakThreshold = 10;
    s.noiseThreshold = 3;
    const BatchPickResult res = BatchFindPeaks(r, s);
    // The peak of 0.5 stays under the thresholds, while the peak of 30 passes.
    ASSERT_EQ(apexes(res), (std::vector<double>{1000, 2000}));
    EXPECT_GT(res.peaks[0].sn, res.peaks[1].sn);
    EXPECT_GT(res.peaks[1].sn, 10); // above the level plus ten noise widths
}

TEST(BatchPeakPicker, ProfileSearchesStrictlyInsideWholeNumberBounds) {
    SpectrumRecord r;
    r.domain = DOMAIN_MASS_LIST;
    r.point_count = 2001;
    for (int i = 0; i <= 2000; ++i) {
        // x runs from 450 to 650 in steps of 0.1, so index i holds x = 450 + i / 10.
        const double x = 450 + i * 0.1;
        r.x_data.push_back(x);
        float y = 1;
        for (double at : {499.0, 550.0, 601.0})
            y += static_cast<float>(100 * std::exp(-0.5 * std::pow((x - at) / 0.05, 2)));
        r.data.push_back(y);
    }
    BatchPeakSettings s;
    s.searchLowMz = 500.9;
    s.searchHighMz = 600.9;
    s.peakThreshold = 10;
    s.noiseThreshold = 1;
    const BatchPickResult res = BatchFindPeaksProfile(r, s);
    ASSERT_EQ(res.peaks.size(), 1u); // from x = 500 up to x = 600: the peaks beyond are not searched
    EXPECT_NEAR(res.peaks[0].mz, 550, 1e-3);
    // Index 1001 is x = 550.1, and index 0 is x = 450, outside the window, so the reported maximum
    // is 500 rather than 900.
    r.data[1001] = 500; // x = 550.1: the maximum is taken strictly inside 500 < x < 600
    r.data[0] = 900;
    EXPECT_FLOAT_EQ(BatchFindPeaksProfile(r, s).maximum, 500);
}

TEST(BatchPeakList, NamesFollowTheFileNameOnly) {
    // The extension's dot becomes an underscore while the dot in the directory name stays.
    // Xcalibur scan 11 gets the suffix 0012, scan 10000 gets none, and a Bruker source gets no
    // path.
    EXPECT_EQ(*BatchPeakListPath("/d.x/sample.dat", SOURCE_QUARN, 0), "/d.x/sample_dat.pks");
    EXPECT_EQ(*BatchPeakListPath("/d/run.raw", SOURCE_XCALIBUR, 11), "/d/run_raw_0012.pks");
    EXPECT_EQ(*BatchPeakListPath("/d.x/plain", SOURCE_QUARN, 0), "/d.x/plain.pks");
    EXPECT_EQ(*BatchPeakListPath("/d/run.raw", SOURCE_XCALIBUR, 10000), "/d/run_raw.pks");
    EXPECT_FALSE(BatchPeakListPath("/d/a.fid", SOURCE_BRUKER, 0));
}

TEST(BatchPeakList, RowsCarryFiveColumnsOrTheSnAndReadBackAsTheSamePeaks) {
    SpectrumRecord r = spectrum({{1000, 500}, {2000, 1000}});
    r.detection_delay = 0.25;
    const BatchPeakSettings s = between(r, 100, 3900);
    const BatchPickResult res = BatchFindPeaks(r, s);
    const BatchListHeader h{s.searchLowMz, s.searchHighMz, s.noiseThreshold, s.peakThreshold};
    for (bool withSn : {false, true}) {
        const std::string text = FormatBatchPeakList(r, res.peaks, h, res.maximum, 2.0, 4, withSn);
        std::istringstream in(text);
        std::string line;
        std::vector<std::string> lines;
        while (std::getline(in, line))
            lines.push_back(line);
        ASSERT_GE(lines.size(), 10u);
        EXPECT_EQ(lines[1], "POSITIVE ION MODE");
        EXPECT_EQ(lines[3], "Data Detected at (seconds): 0.250000");
        // The centre line weighs each m/z by its (scaled) height.
        const BatchPickedPeak &a = res.peaks[0], &b = res.peaks[1];
        char centre[80];
        // The expected line uses unscaled heights; any common scale factor cancels out of the
        // ratio.
        std::snprintf(centre, sizeof centre, " Center of Mass for the Assigned Window is   %9.4f",
                      (a.mz * a.height + b.mz * b.height) / (a.height + b.height));
        EXPECT_EQ(lines[4], centre);
        const std::string& row = lines.back();
        std::istringstream fields(row);
        int count = 0;
        for (std::string f; fields >> f;)
            ++count;
        EXPECT_EQ(count, withSn ? 6 : 5) << row;

        testsupport::ScratchDir dir;
        const auto path = dir / "list.pks";
        // The text is written to a file so it is read back the same way a saved list would be.
        std::ofstream(path) << text;
        PeakFileContents c;
        ReadReport report;
        ASSERT_EQ(ReadPeakFileContents(path.string(), c, report), 0);
        ASSERT_EQ(c.rows.size(), 2u);
        // Ascending m/z: the last peak found comes first.
        EXPECT_NEAR(c.rows[0].mz, res.peaks[1].mz, 1e-4);
        // The height column reads back as a percentage of the window maximum, and the scaled
        // column as the height times the 2.0 passed to FormatBatchPeakList.
        EXPECT_NEAR(c.rows[1].height, 100 * res.peaks[0].height / res.maximum, 1e-4);
        EXPECT_NEAR(c.rows[1].scaled, 2 * res.peaks[0].height, 1e-4);
    }
}
