/*
 * Checks the text report KendrickCsv writes from the odd and even Kendrick arrays, a
 * SpectrumRecord and the report settings, in relative, full and absolute layouts. The expected
 * reports are compared character for character, so column widths, trailing blanks and separator
 * lines are all fixed here. KendrickCsvPathBeside builds the file name for a report kind from a
 * data file path.
 */
#include "analysis/formula/kendrick_csv.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Sets every field a report row prints; series is always 0, so all rows of one array print series
// fit 0.
KendrickPeak KendrickCsvEntry(double mz, double abundance, double rel, int peakIndex, int zStar, int kmd, double dbe,
                   const char* classText, const char* formula, double frequency, float sn, double theor,
                   double error) {
    KendrickPeak p;
    p.mz = mz;
    p.abundance = abundance;
    p.rel_abundance = rel;
    p.peak_index = peakIndex;
    p.z_star = zStar;
    p.kmd = kmd;
    p.series = 0;
    p.dbe = dbe;
    p.class_text = classText;
    p.formula = formula;
    p.frequency = frequency;
    p.sn = sn;
    p.theor_mz = theor;
    p.ppm_error = error;
    return p;
}

// Two odd entries of one series (peaks 1 and 3) and one even entry (peak 2).
struct CsvFixture {
    KendrickArrays arrays;
    SpectrumRecord record;
    KendrickCsvSettings settings;

    CsvFixture() {
        arrays.odd = {
            KendrickCsvEntry(300.2, 1000, 50, 0, -8, 135, 5, ",N1", ",C,20,H,30", 150000.5, 12.5f, 300.19985, 0.5),
            KendrickCsvEntry(314.2157, 500, 25, 2, -8, 135, 5, ",N1", ",C,21,H,32", 140000.25, 6.25f, 314.2155, 0.6)};
        // The even entry has no class or formula; its theoretical m/z of -1 and error of 1000 are
        // printed as given, as the full report shows.
        arrays.even = {KendrickCsvEntry(301.21, 250, 12.5, 1, -7, 126, 0, "", "", 149000.0, 3.0f, -1.0, 1000.0)};
        record.peak_count = 3;
        record.trap_voltage = 1.5;
        record.detection_delay = 0;
        record.cal_a = 1e8;
        record.cal_b = -5;
        // The walking calibration used peaks 1 and 2, in that order.
        record.segments.resize(2);
        record.segments[0].peak_number = 1;
        record.segments[1].peak_number = 2;
        settings.searchLowMz = 200;
        settings.searchHighMz = 1000;
        settings.noiseThreshold = 1.5;
        settings.peakThreshold = 2.25;
        settings.mzDecimals = 4;
        // RP is m/z divided by the width at the entry's peak_index: 300.2/0.001 = 300200.00,
        // 301.21/0.002 = 150605.00 and 314.2157/0.004 = 78553.93, as both reports show.
        settings.widths = {0.001, 0.002, 0.004};
    }
};

// Header counts come from peak_count and the array sizes; rows are numbered from 1 again in each
// array, and two asterisk lines separate odd from even. The padding and the trailing blanks of the
// even row are part of the match.
const char* const kRelativeReport = R"(There were 3 Peaks found from m/z=   200.00    to m/z=  1000.00.
POSITIVE ION MODE
Noise threshold: 1.500000        Peak threshold: 2.250000

Calibration parameters: A = 100000000.000000 , B = -5.000000 and Trap Plate Voltage = 1.500000
Center of Mass for the Assigned Window is     0.0000

 There were ,2 odd peaks, and ,1 even peaks

Peak Number,Mass,Rel. Abundance,RP,Kendrick Mass,Nom. Mass,Odd/Even,Nom. Z,KMD,Series Fit,DBE,Group,,Molecular Formula
       1,   300.2000, 50.0000,  300200.00,  299.8648,  300,   1,  -8, 135,   0,5.000000,                                               ,N1,                                                                                          ,C,20,H,30
       2,   314.2157, 25.0000,   78553.93,  313.8649,  314,   1,  -8, 135,   0,5.000000,                                               ,N1,                                                                                          ,C,21,H,32
     ********************************************************************************************************************
     ********************************************************************************************************************
       1,   301.2100, 12.5000,  150605.00,  300.8737,  301,   0,  -7, 126,   0,0.000000,                                                  ,                                                                                                    
)";

// The full layout adds the calibrant flag, absolute abundance, frequency, SN, theoretical mass and
// error, with six decimals of m/z in place of four.
const char* const kFullReport = R"(There were 3 Peaks found from m/z=   200.00    to m/z=  1000.00.
POSITIVE ION MODE
Noise threshold: 1.500000        Peak threshold: 2.250000

Calibration parameters: A = 100000000.000000 , B = -5.000000 and Trap Plate Voltage = 1.500000
Center of Mass for the Assigned Window is     0.0000

 There were ,2 odd peaks, and ,1 even peaks

Peak Number, Calibrant, Mass,Abs. Abundance, Frequency, SN, Theor Mass, Error, RP, Kendrick Mass, Nom. Mass, Odd/Even, Nom. Z, KMD,Series Fit, DBE,Group, , Molecular Formula
       1,       1,     300.200000,1000.00000,  150000.500000,    12.5000,     300.19985000,     0.5000,  300200.00,  299.8648,  300,   1,  -8, 135,   0,5.000000,                                               ,N1,                                                                                          ,C,20,H,30
       2,       0,     314.215700, 500.00000,  140000.250000,     6.2500,     314.21550000,     0.6000,   78553.93,  313.8649,  314,   1,  -8, 135,   0,5.000000,                                               ,N1,                                                                                          ,C,21,H,32
     ********************************************************************************************************************
     ********************************************************************************************************************
       1,       1,     301.210000, 250.00000,  149000.000000,     3.0000,      -1.00000000,  1000.0000,  150605.00,  300.8737,  301,   0,  -7, 126,   0,0.000000,                                                  ,                                                                                                    
)";

} // namespace

TEST(KendrickCsv, ReportsMatchTheLayoutCharacterForCharacter) {
    const CsvFixture f;
    EXPECT_EQ(KendrickCsv(f.arrays, f.record, f.settings, KENDRICK_CSV_RELATIVE), kRelativeReport);
    // Calibrants: the rows whose peaks follow the walking calibration's segments in order.
    EXPECT_EQ(KendrickCsv(f.arrays, f.record, f.settings, KENDRICK_CSV_FULL), kFullReport);
}

TEST(KendrickCsv, AbsoluteReportIonModeAndDetectionDelay) {
    CsvFixture f;
    // A negative trap voltage switches the header to negative mode, and a nonzero delay adds the
    // detection line; the fixture's 1.5 and 0 produce neither.
    f.record.trap_voltage = -2;
    f.record.detection_delay = 0.25;
    const std::string text = KendrickCsv(f.arrays, f.record, f.settings, KENDRICK_CSV_ABSOLUTE);
    EXPECT_NE(text.find("\nNEGATIVE ION MODE\n"), std::string::npos);
    EXPECT_NE(text.find("\nData Detected at (seconds): 0.250000\n"), std::string::npos);
    EXPECT_NE(text.find("\nPeak Number,Mass,Abs. Abundance,RP,"), std::string::npos);
    // Heights in place of the relative abundances.
    EXPECT_NE(text.find("       1,   300.2000,1000.0000,  300200.00,"), std::string::npos);
}

TEST(KendrickCsv, NominalMassIsTheCeilingOfTheKendrickMass) {
    CsvFixture f;
    f.arrays.odd.resize(1);
    f.arrays.even.clear();
    // Dividing by the same factor brings the Kendrick mass back to 500.3, which prints as 500.3000
    // with nominal mass 501, the ceiling rather than the rounded value.
    f.arrays.odd[0].mz = 500.3 * 1.0011177; // Kendrick mass 500.3
    const std::string text = KendrickCsv(f.arrays, f.record, f.settings, KENDRICK_CSV_RELATIVE);
    EXPECT_NE(text.find(",  500.3000,  501,   1,"), std::string::npos);
}

TEST(KendrickCsv, DerivedNamesKeepTheWholeFileName) {
    struct Case {
        int type;
        const char* base;
        const char* expected;
    };
    // Only an extension in the last path component is replaced: names without a dot, with a dot
    // only in a folder, or starting with one keep their whole text. Type 0 gives an empty name.
    const Case cases[] = {
        {1, "/data/run1.dat", "/data/run1_preprocessed.csv"},
        {2, "/data/run1.dat", "/data/run1_processed.csv"},
        {3, "/data/run1.dat", "/data/run1_save3.csv"},
        {2, "/data/run1.Z", "/data/run1_processed.csv"},
        {2, "/data/longname", "/data/longname_processed.csv"}, // no extension: nothing is cut
        {2, "/da.ta/run", "/da.ta/run_processed.csv"},         // a dot in a folder is no extension
        {2, "/data/.hidden", "/data/.hidden_processed.csv"},
        {0, "/data/run1.dat", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KendrickCsvPathBeside(c.type, c.base), c.expected) << c.base << " type " << c.type;
}
