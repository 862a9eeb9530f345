/*
 * Holds the fixed layouts of the shared phasing cases and rebuilds their samples and bound inputs.
 * A layout lists its lines, its noise and quantisation, and its sweep. CaseSamples rebuilds the
 * record from a layout's lines and quant together with a size, noise and seed given by the caller.
 * CaseBoundInput turns a layout into the bound's input with the same 500 kHz bandwidth.
 */
#include "support/case_file_samples.h"

#include <cmath>
#include <numbers>

namespace testsupport {

namespace {

// Samples fall at t / (2 × 500000) seconds, which is 1 µs apart. At 2^17 points a record lasts
// 0.131072 s.
constexpr double kBandwidth = 500000;

} // namespace

const std::vector<CaseLayout>& NoiseCaseLayouts() {
    // Fields are given in declaration order: name, log2Points, lines {f, amp, phi}, noiseAmp,
    // quant, seed, apod, injected, bound, checksum. Every line keeps the default T2 of 100 s, and
    // the sweep fields keep their defaults. The table is built once, on the first call.
    static const std::vector<CaseLayout> layouts = {
        {"pairs-2p13-sn10-hanning",
         13,
         {{128784.1796875, 11.341, -151.65676404385363},
          {128906.25, 7.524, -152.01660125734077},
          {153198.2421875, 2.998, -221.76103427552923},
          {168823.2421875, 10.509, -264.6623543393232},
          {168945.3125, 2.308, -264.9914819764904},
          {216674.8046875, 7.312, -386.5052079538019}},
         58.1426,
         16384,
         12813,
         1,
         -150,
         5.0837,
         39031910},
        {"pairs-2p13-sn10",
         13,
         {{141479.4921875, 4.691, -184.84336473636597},
          {141601.5625, 7.502, -185.19346476711755},
          {163940.4296875, 8.433, -247.68547031256836},
          {277221.6796875, 3.338, -516.3198530599228},
          {277343.75, 9.238, -516.565840136809},
          {284057.6171875, 8.418, -529.950944159661}},
         62.3908,
         16384,
         12891,
         0,
         64,
         4.8366,
         14924050},
        {"pairs-2p20-sn10",
         20,
         {{159504.89044189453, 11.133, -237.88291418114753},
          {159505.84411621094, 8.964, -237.8855416902967},
          {183529.85382080078, 8.523, -302.2618729318534},
          {254017.82989501953, 4.977, -470.2169728020675},
          {254018.78356933594, 10.721, -470.21903397905527},
          {275311.4700317383, 5.792, -514.8145382350725}},
         771.331,
         1024,
         13177,
         0,
         -71,
         4.0771,
         -346304987},
        {"pairs-2p21-sn30-hanning",
         21,
         {{202552.31857299805, 10.496, -348.848096588995},
          {202552.79541015625, 2.367, -348.8492813717688},
          {219707.01217651367, 3.709, -390.5473484366342},
          {229053.02047729492, 8.139, -412.48732341265696},
          {229053.49731445312, 4.941, -412.48842879783786},
          {279777.05001831055, 4.959, -521.9907642946432}},
         204.778,
         4096,
         13242,
         1,
         33,
         1.114,
         205104974},
    };
    return layouts;
}

// The weak-lines case states a bound of 0 and keeps the default sweep and zero fills.
CaseLayout WeakLinesLayout() {
    return {"weak5",
            18,
            {{120112.33148824506, 11.639, -120.8802426644781},
             {138051.39205287286, 2.127, -173.7340888481523},
             {156595.86203076894, 3.393, -226.24615228588308},
             {169795.0236547309, 6.443, -262.3057022644222},
             {185617.06001746922, 9.934, -304.0882957542695}},
            285.312,
            4096,
            11042,
            0,
            135,
            0,
            15435145};
}

const std::vector<CaseLayout>& DecayAndEdgeCaseLayouts() {
    static const std::vector<CaseLayout> layouts = {
        [] {
            // Aggregate initialisation reaches only up to checksum, so each lambda sets the sweep
            // and fills afterwards. The fourth value of each line is T2. Here 0.0131072 s is a
            // tenth of the 0.131072 s record.
            CaseLayout c{"edge-full-decay-2p17-hann-2fills",
                         17,
                         {{150028.98963412052, 5.613, 105.12199655652798, 0.0131072},
                          {150043.02589703107, 5.422, 105.06486866893387, 0.0131072},
                          {324902.3538874929, 6.16, -510.5519321461679, 0.0131072},
                          {499719.9264477359, 3.86, -933.9772145516449, 0.0131072},
                          {499736.7195651198, 8.998, -934.008665366576, 0.0131072}},
                         1.75986,
                         131072.0,
                         15395,
                         1,
                         97,
                         0.1211,
                         -28510972};
            // 499800 Hz is 200 Hz under the 500 kHz Nyquist frequency of the 1 µs sampling.
            c.lowFreq = 150000.0;
            c.highFreq = 499800.0;
            c.sweepRate = 1000.0;
            c.delay = 0.0003;
            c.fills = 2;
            return c;
        }(),
        [] {
            // T2 of 0.00131072 s is a hundredth of the 2^17-point record.
            CaseLayout c{"five-lines-strong-decay-2p17-hann-2fills",
                         17,
                         {{141128.5400390625, 9.715, -183.27780025702182, 0.00131072},
                          {142066.95556640625, 11.059, -185.9688568579423, 0.00131072},
                          {142272.94921875, 5.018, -186.55883599733022, 0.00131072},
                          {251243.59130859375, 5.134, -461.28212182930986, 0.00131072},
                          {293327.33154296875, 5.665, -547.4075400263571, 0.00131072}},
                         0.177685,
                         131072.0,
                         15551,
                         1,
                         96,
                         0.0537,
                         -3280600};
            c.lowFreq = 100000.0;
            c.highFreq = 300000.0;
            c.sweepRate = 1000.0;
            c.delay = 0.0003;
            c.fills = 2;
            return c;
        }(),
        [] {
            // The first three lines are 122.0703125 Hz apart, which is 1e6 / 2^13, so they fall on
            // consecutive points.
            CaseLayout c{"triplet-on-points-2p13-hann",
                         13,
                         {{136596.6796875, 4.703, -171.72252065410095, 100.0},
                          {136718.75, 8.942, -172.07636575513544, 100.0},
                          {136840.8203125, 6.644, -172.43011722941282, 100.0},
                          {183471.6796875, 9.427, -300.7141022432113, 100.0},
                          {203002.9296875, 3.72, -350.3859581041861, 100.0}},
                         17.3587,
                         32768.0,
                         15464,
                         1,
                         9,
                         1.5815,
                         -7478309};
            c.lowFreq = 100000.0;
            c.highFreq = 300000.0;
            c.sweepRate = 1000.0;
            c.delay = 0.0003;
            c.fills = 0;
            return c;
        }(),
    };
    return layouts;
}

// The size, noise and seed come from the arguments, while the layout's own log2Points, noiseAmp
// and seed fields are not read here. Only c.lines and c.quant shape the result.
std::vector<double> CaseSamples(const CaseLayout& c, int log2Points, double noiseAmp, std::uint64_t seed,
                                double* checksum) {
    const std::size_t n = std::size_t(1) << log2Points;
    const double B = kBandwidth, Q = c.quant;
    std::uint64_t state = seed;
    std::vector<double> x(n);
    double sum = 0;
    for (std::size_t t = 0; t < n; ++t) {
        double v = 0;
        for (const CaseLine& l : c.lines)
            v += l.amp * std::cos(2 * std::numbers::pi * l.f * static_cast<double>(t) / (2 * B) - l.phi) *
                 std::exp(-static_cast<double>(t) / (2 * B * l.T2));
        // Each draw keeps the top 16 bits (0 to 65535, mean 32767.5), so four of them have mean
        // 131070. Subtracting that centres g on zero, and its standard deviation is about 65536 /
        // sqrt(3).
        std::int64_t g = -131070;
        for (int i = 0; i < 4; ++i) {
            // The generator state carries on from sample to sample, so a given seed always gives
            // the same noise sequence.
            state = 6364136223846793005ULL * state + 1442695040888963407ULL;
            g += static_cast<std::int64_t>(state >> 48);
        }
        v += noiseAmp * static_cast<double>(g) / 65536.0;
        // Rounds to the nearest multiple of 1/Q. For example, with Q = 4096 and v = 0.3,
        // floor(1228.8 + 0.5) = 1229, so the sample is 1229/4096.
        x[t] = std::floor(Q * v + 0.5) / Q;
        // x[t] × Q is a whole number, so the checksum is a sum of integers and can be compared
        // with the layout's stored checksum.
        sum += x[t] * Q;
    }
    if (checksum)
        *checksum = sum;
    return x;
}

// Unlike CaseSamples, this takes its size and noise from the layout itself.
BoundInput CaseBoundInput(const CaseLayout& c) {
    constexpr double pi = std::numbers::pi;
    BoundInput in;
    in.bandwidth = kBandwidth;
    in.samples = std::size_t(1) << c.log2Points;
    in.noise_sd = c.noiseAmp / std::sqrt(3.0);
    // 1 / 500000 is 2 µs.
    const double delta = 1 / kBandwidth; // GO, the extra point
    for (const CaseLine& l : c.lines)
        in.lines.push_back({l.f, l.amp, l.T2, l.phi,
                            2 * pi * (l.f - c.highFreq) / (c.sweepRate * 1e6) - 2 * pi * (c.delay - delta)});
    return in;
}

} // namespace testsupport
