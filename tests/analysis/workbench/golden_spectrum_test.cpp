// End to end on a byte-exact file: the version 3 fixture is read, processed with the default
// settings and searched for peaks; the peaks must match the stored peak table. The table's m/z
// column sits on the tones that tests/fixtures/make_fixtures.py put in the transient.
#include "analysis/data/quarn_reader.h"
#include "analysis/workbench/peaks/peak_picking.h"
#include "analysis/workbench/processing/processing_chain.h"
#include "analysis/workbench/processing/processing_settings.h"
#include "platform/runtime/popups.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

const fs::path kFixtures = VANTORIX_FIXTURES;

struct TableRow {
    double mz, apex, height, fwhm, frequency;
};

// The rows of a peak table: a header line, then "mz,apex,height,fwhm,frequency" per peak.
std::vector<TableRow> readTable(const fs::path& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    std::vector<TableRow> rows;
    while (std::getline(in, line)) {
        std::istringstream s(line);
        TableRow r{};
        char c1, c2, c3, c4;
        if (s >> r.mz >> c1 >> r.apex >> c2 >> r.height >> c3 >> r.fwhm >> c4 >> r.frequency)
            rows.push_back(r);
    }
    return rows;
}

TEST(GoldenSpectrum, Version3FixtureProcessedAndSearchedMatchesTheStoredPeakTable) {
    ui::ScopedScriptedResponder popups;
    processingSettings = ProcessingSettings{}; // Hanning, one zero-fill, FFT magnitude
    SpectrumRecord record;
    ASSERT_EQ(ReadQuarnFile((kFixtures / "v3_int16_crlf.dat").string(), record, false).status, 0);
    ReadReport report;
    ASSERT_EQ(Process_Data(record, report), 0);
    EXPECT_TRUE(report.messages.empty());
    ASSERT_EQ(record.point_count, 1024);

    PeakSearchSettings s;
    s.SearchLowMz = 200;
    s.SearchHighMz = 1000;
    s.PeakThreshold = 1.0e6f;
    s.NoiseThreshold = 1.0e5f;
    s.MinPeakWidth = 3;
    const PeakSearchOutcome found = SearchPeaks(record, s, {});
    EXPECT_TRUE(popups->records.empty());

    if (std::getenv("VANTORIX_PRINT_GOLDEN")) {
        std::printf("mz,apex,height,fwhm,frequency\n");
        for (const FoundPeak& p : found.peaks)
            std::printf("%.6f,%.6f,%.3f,%.6f,%.3f\n", p.entry.mz, p.entry.apex, p.entry.height, p.entry.fwhm,
                        p.frequency);
    }

    const std::vector<TableRow> table = readTable(kFixtures / "v3_int16_crlf.peaks.csv");
    ASSERT_EQ(found.result, static_cast<int>(table.size()));
    ASSERT_EQ(found.peaks.size(), table.size());
    for (std::size_t i = 0; i < table.size(); ++i) {
        SCOPED_TRACE(i);
        const PeakEntry& got = found.peaks[i].entry;
        const TableRow& want = table[i];
        // Transforms may round differently between FFT builds; positions to a thousandth of a
        // point, heights and widths to 1e-4 relative.
        EXPECT_NEAR(got.apex, want.apex, 1e-3);
        EXPECT_NEAR(got.mz, want.mz, want.mz * 1e-5);
        EXPECT_NEAR(got.height, want.height, want.height * 1e-4);
        EXPECT_NEAR(got.fwhm, want.fwhm, want.fwhm * 1e-4);
        EXPECT_NEAR(found.peaks[i].frequency, want.frequency, 1.0);
        EXPECT_EQ(got.origin, 0);
    }

    // Independently of the table: the peaks sit on the tones of the transient (1 kHz a point).
    const double tones[] = {150.0, 250.0, 333.3};
    ASSERT_EQ(found.peaks.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(found.peaks[i].entry.apex, tones[i], 0.02);
    processingSettings = ProcessingSettings{};
}

} // namespace
