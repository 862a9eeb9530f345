// The range run on a spectrum of eight clusters (charges 1 to 10) on 262 144 points, where a 3+
// cluster's monoisotopic peak (m/z 714.65) lies between the third and fourth isotopes of a 1+
// cluster (m/z 712.4). Negative ions: the neutral masses add protons. The samples are made here
// by the rule of the spectrum's generator script (reproducible integer noise plus Gaussian peaks in
// points, rounded half up) and checked against its checksum before the run.
#include "analysis/tools/thrash/thrash_run.h"
#include "tests/support/cluster_spectrum.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace {

// Peaks: m/z and height; every peak is 1.7 points wide (Gaussian sigma).
struct OverlapPeak {
    // Peak centre in m/z and height added at the centre point.
    double mz, height;
};
// Each cluster is a run of peaks spaced 1.00235 / z apart in m/z. For example, 712.4 then
// 713.40235 is the 1+ cluster, and 714.65 then 714.98412 is the 3+ cluster.
const OverlapPeak kOverlapPeaks[] = {
    {712.4, 18000.0},
    {713.40235, 6842.991848644439},
    {714.4046999999999, 1776.2951500318795},
    {715.40705, 360.6506554204799},
    {714.65, 10416.439375336078},
    {714.9841166666666, 12000.0},
    {715.3182333333333, 7999.652733915601},
    {715.65235, 3912.6506687628003},
    {715.9864666666666, 1539.7409339378403},
    {716.3205833333333, 512.1023521111201},
    {716.6546999999999, 148.48828498464002},
    {790.33, 10858.18869223616},
    {790.831175, 9329.06558280048},
    {791.33235, 4967.7780535944},
    {791.833525, 1977.0157476651998},
    {792.3347, 637.5465236755999},
    {792.835875, 174.29698522632},
    {791.7, 2573.717830226639},
    {791.8670583333334, 6594.062492828879},
    {792.0341166666667, 8999.4465137808},
    {792.201175, 8629.242158405163},
    {792.3682333333334, 6488.258594751363},
    {792.5352916666667, 4055.8242868081225},
    {792.70235, 2185.1633014038016},
    {792.8694083333334, 1039.711687484041},
    {793.0364666666667, 444.59135633052045},
    {793.203525, 173.1158285968802},
    {888.8, 7536.6769057908},
    {889.0505875, 14497.398461960402},
    {889.301175, 15000.0},
    {889.5517625, 10981.573174819201},
    {889.8023499999999, 6339.00458052},
    {890.0529375, 3055.905948567599},
    {890.3035249999999, 1274.8576635227994},
    {890.5541125, 471.49047626519973},
    {890.8046999999999, 157.31909206679987},
    {930.07, 463.8350155967996},
    {930.1813722222223, 2099.3069454197985},
    {930.2927444444445, 4911.6810274291975},
    {930.4041166666667, 7895.519859814199},
    {930.515488888889, 9783.824203883798},
    {930.6268611111111, 9945.810009489202},
    {930.7382333333334, 8622.566698684002},
    {930.8496055555556, 6545.992109386602},
    {930.9609777777779, 4435.531977559003},
    {931.07235, 2721.4343536748015},
    {931.1837222222223, 1528.9883846712014},
    {931.2950944444445, 793.7078064348009},
    {931.4064666666667, 383.4827305968004},
    {931.517838888889, 173.51049727680024},
    {931.11, 1095.4265057663397},
    {931.2531928571428, 3861.991145880359},
    {931.3963857142858, 7084.186024522859},
    {931.5395785714286, 8974.791556623539},
    {931.6827714285714, 8801.92443907116},
    {931.8259642857143, 7106.415974997301},
    {931.9691571428572, 4907.3960832458415},
    {932.11235, 2974.7934115637418},
    {932.2555428571429, 1612.8738142277411},
    {932.3987357142857, 793.2491844804007},
    {932.5419285714286, 357.81806204208044},
    {932.6851214285714, 149.34402643986022},
    {1010.52, 221.03327435759977},
    {1010.620235, 1207.242707824799},
    {1010.72047, 3392.666553621598},
    {1010.820705, 6525.503504227197},
    {1010.92094, 9644.433679557596},
    {1011.021175, 11662.278528827997},
    {1011.12141, 12000.0},
    {1011.221645, 10791.979934212803},
    {1011.32188, 8648.8865401176},
    {1011.422115, 6267.796668876003},
    {1011.52235, 4154.568231686403},
    {1011.622585, 2541.942917102402},
    {1011.72282, 1446.3860654016014},
    {1011.823055, 770.1539305464009},
    {1011.92329, 385.7755388712006},
    {1012.023525, 182.5962724560003},
};

SpectrumRecord OverlapSpectrum() {
    SpectrumRecord r;
    r.domain = DOMAIN_FREQUENCY_MZ;
    r.point_count = 262144;
    r.bandwidth = 100000.0;
    r.detect_mode = DETECT_DIRECT;
    r.cal_law = CAL_STANDARD;
    r.cal_a = 47536770.867829;
    r.cal_b = -3379711463.376564;
    r.trap_voltage = -1.0;
    r.source_kind = SOURCE_QUARN;
    const int n = r.point_count;
    std::vector<double> y(static_cast<std::size_t>(n));
    // A 64-bit linear congruential generator seeded with 2024. Each sample starts at 50 and adds
    // four draws of 0 to 9, so the noise lies in the range 50 to 86.
    std::uint64_t state = 2024;
    for (double& v : y) {
        v = 50;
        for (int t = 0; t < 4; ++t) {
            state = 6364136223846793005ULL * state + 1442695040888963407ULL;
            // Only bits 48 to 63 of the state feed each draw.
            v += static_cast<double>((state >> 48) % 10);
        }
    }
    // The absolute trap voltage is used, so the -1 V of negative ions does not change the point
    // positions. perPoint is 100000 / 262144, about 0.381 Hz per point.
    const double A = r.cal_a, B = r.cal_b, V = std::fabs(r.trap_voltage), perPoint = r.bandwidth / n;
    constexpr double kSigma = 1.7;
    for (const OverlapPeak& pk : kOverlapPeaks) {
        // This is the positive root of mz f^2 - A f - B V = 0. It inverts the calibration mz = A /
        // f + B V / f^2 to get a frequency. max(0, ...) keeps the square root real.
        const double f = (A + std::sqrt(std::max(0.0, A * A + 4 * pk.mz * V * B))) / (2 * pk.mz);
        // The peak centre in points, generally fractional.
        const double c = f / perPoint;
        // Only points within 6 sigma (about 10 points each side) receive the peak, clamped to the
        // data range.
        const long long from = std::max(0LL, static_cast<long long>(std::ceil(c - 6 * kSigma)));
        const long long to = std::min<long long>(n - 1, static_cast<long long>(std::floor(c + 6 * kSigma)));
        for (long long p = from; p <= to; ++p) {
            const double u = (static_cast<double>(p) - c) / kSigma;
            // Contributions add up, so where clusters overlap their peaks sum on the same points.
            y[static_cast<std::size_t>(p)] += pk.height * std::exp(-0.5 * u * u);
        }
    }
    resizeForOverwrite(r.data, static_cast<std::size_t>(n));
    for (int p = 0; p < n; ++p)
        r.data[static_cast<std::size_t>(p)] =
            static_cast<float>(std::floor(y[static_cast<std::size_t>(p)] + 0.5));
    return r;
}

// The generator's checksum: sum of (p + 1) x sample p modulo 2^61 - 1.
std::uint64_t OverlapChecksum(const SpectrumRecord& r) {
    // The modulus 2^61 - 1 is applied with 128-bit arithmetic. The running sum stays below the
    // modulus, so adding a product of (p + 1) up to 262144 and a sample cannot overflow.
    constexpr unsigned __int128 kPrime = (static_cast<unsigned __int128>(1) << 61) - 1;
    unsigned __int128 sum = 0;
    for (std::size_t p = 0; p < r.data.size(); ++p)
        sum = (sum + static_cast<unsigned __int128>(p + 1) * static_cast<std::uint64_t>(r.data[p])) % kPrime;
    return static_cast<std::uint64_t>(sum);
}

// Every injected cluster is found once at its charge, its monoisotopic m/z and mass within the
// case's tolerances (a few data points), with the panel settings the case runs with.
TEST(ThrashRun, EveryClusterOfTheOverlapSpectrumIsFound) {
    const SpectrumRecord record = OverlapSpectrum();
    // Any change to the peaks, the noise rule or the calibration changes this sum and stops the
    // test before the run.
    ASSERT_EQ(OverlapChecksum(record), 2569742181688ULL);
    // The first sample, 50 plus four noise draws, guards the noise sequence itself.
    ASSERT_EQ(record.data[0], 72.0f);

    struct Expected {
        double monoMz;
        int charge;
        double monoMass, mzTol;
    };
    // The mass is z x (mz + proton) because the ions are negative. For example, 3 x 714.65 + 3 x
    // 1.00727 = 2146.97181.
    const Expected expected[] = {
        {712.4, 1, 713.40727, 0.012218},   {714.65, 3, 2146.97181, 0.012295},
        {790.33, 2, 1582.67454, 0.015037}, {791.7, 6, 4756.24362, 0.015090},
        {888.8, 4, 3559.22908, 0.019018},  {930.07, 9, 8379.69543, 0.020825},
        {931.11, 7, 6524.82089, 0.020872}, {1010.52, 10, 10115.2727, 0.024584},
    };
    ClusterModelSettings settings;
    // The charge limit of 20 is above the run's end charge of 12.
    settings.max_charge = 20;
    ThrashParameters p;
    p.beginMz = 680;
    p.endMz = 1030;
    p.beginCharge = 1;
    p.endCharge = 12;
    p.maximumMass = 20000;
    p.peakLevel = 10;
    p.minFit = 0.3;
    p.profile = 1.0;
    std::vector<ThrashClusterRecord> found;
    RunThrash(record, ShippedAveragineTable(), settings, p, found);
    for (const Expected& e : expected) {
        int times = 0;
        for (const ThrashClusterRecord& c : found) {
            // Each match adds one. The mass tolerance is the m/z tolerance scaled by the charge.
            times += c.charge == e.charge && std::fabs(c.monoisotopicMz - e.monoMz) < e.mzTol &&
                     std::fabs(c.monoMass - e.monoMass) < e.mzTol * e.charge;
        }
        // Exactly one match is required, so a missed cluster and a duplicate report both fail.
        EXPECT_EQ(times, 1) << "charge " << e.charge << " at m/z " << e.monoMz;
    }
}

} // namespace
