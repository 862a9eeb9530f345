/*
 * Exercises CoAddSum, which folds several spectra into a base record. The tests call start with
 * the base, then add once per further file, then finish to write the result, file count and
 * description into the base. Records travel as {record, imaginary part, 64-bit imaginary part}
 * groups. The three weightings differ: ScanMean weights each file by its exp_count, Sum adds
 * plainly, and Mean averages without weights. A refused add writes its text into the ReaderMessage
 * and leaves the running sum unchanged.
 */
#include "analysis/batch/co_add.h"

#include <gtest/gtest.h>

namespace {

// point_count follows the sample count, and exp_count carries the scan number that ScanMean uses
// as a weight.
SpectrumRecord record(std::vector<float> samples, int scans) {
    SpectrumRecord r;
    r.point_count = static_cast<int32_t>(samples.size());
    r.data.assign(samples.begin(), samples.end());
    r.exp_count = scans;
    return r;
}

std::vector<float> values(const SampleArray& a) {
    return {a.begin(), a.end()};
}

} // namespace

// Worked numbers: (4·1 + 12·5) / 16 = 4, (4·2 + 12·6) / 16 = 5 and (4·4 + 12·8) / 16 = 7. After
// finish, exp_count holds the file count (2), while scans() keeps the scan total (16).
TEST(CoAdd, QuarnFilesGiveTheMeanWeightedByTheirScans) {
    SpectrumRecord a = record({1, 2, 4}, 4), b = record({5, 6, 8}, 12);
    CoAddSum sum(CoAddWeighting::ScanMean);
    sum.start({&a});
    ReaderMessage refusal;
    ASSERT_TRUE(sum.add({&a}, {&b}, "b.dat", refusal));
    sum.finish({&a}, SOURCE_QUARN);
    // (4·a + 12·b) / 16
    EXPECT_EQ(values(a.data), (std::vector<float>{4, 5, 7}));
    EXPECT_EQ(a.description, "Sum of 2 Files");
    EXPECT_EQ(a.exp_count, 2);
    EXPECT_EQ(sum.scans(), 16);
}

// Sum ignores the scan counts: 1 + 10 = 11 and 2 + 20 = 22. A base with nothing added keeps its
// data.
TEST(CoAdd, OdysseyFilesArePlainlySummedAndOneFileStaysAsItWas) {
    SpectrumRecord a = record({1, 2}, 3), b = record({10, 20}, 5);
    CoAddSum sum(CoAddWeighting::Sum);
    sum.start({&a});
    ReaderMessage refusal;
    ASSERT_TRUE(sum.add({&a}, {&b}, "b", refusal));
    sum.finish({&a}, SOURCE_ODYSSEY);
    EXPECT_EQ(values(a.data), (std::vector<float>{11, 22}));
    EXPECT_EQ(a.source_kind, SOURCE_ODYSSEY);

    // Stopped after the base: its own spectrum, one file.
    SpectrumRecord c = record({2, 4}, 4);
    CoAddSum alone(CoAddWeighting::ScanMean);
    alone.start({&c});
    alone.finish({&c}, SOURCE_QUARN);
    EXPECT_EQ(values(c.data), (std::vector<float>{2, 4}));
    EXPECT_EQ(c.description, "Sum of 1 Files");
}

// The shorter file is refused without touching the base or the file count. Worked values for the
// longer file: (1 + 3) / 4 = 1, (2 + 3) / 4 = 1.25 and (3 + 15) / 4 = 4.5.
TEST(CoAdd, AShorterFileIsRefusedByNameALongerOneAddsItsFirstValues) {
    SpectrumRecord a = record({1, 2, 3}, 1), shorter = record({1, 1}, 1), longer = record({1, 1, 5, 7}, 3);
    CoAddSum sum(CoAddWeighting::ScanMean);
    sum.start({&a});
    ReaderMessage refusal;
    EXPECT_FALSE(sum.add({&a}, {&shorter}, "/d/short.dat", refusal));
    EXPECT_NE(refusal.text.find("/d/short.dat"), std::string::npos);
    EXPECT_EQ(values(a.data), (std::vector<float>{1, 2, 3}));
    EXPECT_EQ(sum.files(), 1);

    ASSERT_TRUE(sum.add({&a}, {&longer}, "/d/long.dat", refusal));
    sum.finish({&a}, SOURCE_QUARN);
    // (1·a + 3·longer[0..2]) / 4; the longer file's fourth value is left out.
    EXPECT_EQ(values(a.data), (std::vector<float>{1, 1.25f, 4.5f}));
    EXPECT_EQ(a.point_count, 3);
    EXPECT_EQ(sum.files(), 2);
}

// Mean ignores the base's 7 scans: (2 + 4 + 6) / 3 = 4 and (4 + 8 + 12) / 3 = 8. The imaginary
// part gives (1 + 3 + 5) / 3 = 3.
TEST(CoAdd, SedPairsAverageTheImaginaryPartLikeTheRealPart) {
    SpectrumRecord a = record({2, 4}, 7), b = record({4, 8}, 1), longer = record({6, 12, 99}, 1);
    a.data64 = {2, 4};
    b.data64 = {4, 8};
    longer.data64 = {6, 12, 99};
    SampleArray ia(2), ib(2), il(3);
    ia[0] = 1, ia[1] = -1, ib[0] = 3, ib[1] = -3, il[0] = 5, il[1] = -5, il[2] = 99;
    std::vector<double> ia64{1, -1}, ib64{3, -3}, il64{5, -5, 99};
    CoAddSum sum(CoAddWeighting::Mean);
    sum.start({&a, &ia, &ia64});
    ReaderMessage refusal;
    ASSERT_TRUE(sum.add({&a, &ia, &ia64}, {&b, &ib, &ib64}, "b", refusal));
    // A longer pair adds the first two values of both parts.
    ASSERT_TRUE(sum.add({&a, &ia, &ia64}, {&longer, &il, &il64}, "longer", refusal)) << refusal.text;
    sum.finish({&a, &ia, &ia64}, SOURCE_QUARN);
    EXPECT_EQ(values(a.data), (std::vector<float>{4, 8})); // no scan weighting
    EXPECT_EQ(a.data64, (std::vector<double>{4, 8}));
    EXPECT_EQ(values(ia), (std::vector<float>{3, -3}));
    EXPECT_EQ(ia64, (std::vector<double>{3, -3}));
    // A file without its imaginary part is refused.
    SpectrumRecord c = record({1, 1}, 1);
    EXPECT_FALSE(sum.add({&a, &ia, &ia64}, {&c}, "c.dat", refusal));
}
