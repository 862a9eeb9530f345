#include "analysis/phase/phasing_run.h"

#include "analysis/phase/absorption.h"
#include "analysis/phase/angle_trials.h"
#include "analysis/phase/baseline_roll.h"
#include "analysis/phase/chirp_model.h"
#include "analysis/phase/half_apodisation.h"
#include "analysis/phase/line_fit.h"
#include "analysis/phase/line_noise.h"
#include "analysis/phase/line_phases.h"
#include "analysis/phase/phased_transform.h"
#include "analysis/phase/search_copy.h"
#include "analysis/phase/transfer_function.h"
#include "analysis/phase/zero_order_search.h"
#include "analysis/workbench/processing/apodisation.h"
#include "analysis/workbench/processing/fourier_transform.h"
#include "analysis/workbench/processing/processing_chain.h"
#include "platform/runtime/popups.h"
#include "platform/text/replacing_file.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <tuple>

namespace {

constexpr double kPi = std::numbers::pi;
// The most maxima whose lines a run fits: a spectrum of more is dense, and its lines stand apart
// in the search copy.
constexpr std::size_t kMostFittedLines = 64;

std::string fmt(const char* f, double a) {
    char buf[256];
    std::snprintf(buf, sizeof buf, f, a);
    return buf;
}

void console(const std::string& s) {
    ui::consoleWrite(s);
}

// Points of the excitation event's time, ceil(time x bandwidth x 2); nullopt after a failure.
std::optional<long long> excitePoints(const SpectrumSlot& slot, ReadReport& report,
                                      const ManualExcite* manual) {
    const double t = GetExciteTime(slot, {}, 0, report, manual);
    if (t < 0)
        return std::nullopt;
    return static_cast<long long>(std::ceil(t * slot.spectrum.bandwidth * 2));
}

std::size_t count(const SpectrumRecord& r) {
    return static_cast<std::size_t>(
        std::max(0, std::min<int>(r.point_count, static_cast<int>(r.data.size()))));
}

void apodise(SpectrumRecord& r, int apod, bool halfHann, long long start) {
    switch (apod) {
    case 1:
        if (halfHann)
            HalfApod(r, 1, 0);
        else
            HannWin(r.data.data(), count(r));
        break;
    case 2:
    case 3:
        HalfApod(r, apod, static_cast<int>(std::min<long long>(start, INT32_MAX)));
        break;
    default:
        break;
    }
    r.apodisation = apod;
}

// Asks the five chirp parameters; false when one prompt was cancelled.
bool promptChirp(double& I, double& F, double& SR, double& D, bool& extraPoint) {
    const char* title = "Please provide the necessary phasing parameters";
    const char* questions[] = {"Start frequency (KHz)", "End frequency (KHz)", "Chrip rate (Hz/us)",
                               "Delay (ms)", "Extra Point (T/F)"};
    double values[5] = {};
    for (int i = 0; i < 5; ++i) {
        std::string answer;
        if (ui::promptPopup(title, questions[i], answer, 64) != 0)
            return false;
        values[i] = std::atof(answer.c_str());
        if (!std::isfinite(values[i]))
            values[i] = 0;
    }
    I = values[0] * 1000;
    F = values[1] * 1000;
    SR = values[2];
    D = values[3] / 1000;
    extraPoint = static_cast<int>(values[4]) != 0;
    return true;
}

PhasingOutcome missingChirp(PhasingOutcome& out) {
    out.report.fail("Insufficient information to phase data.",
                    "Phasing can not continue with current information. Exiting.");
    out.status = -15;
    return std::move(out);
}

// The record's data array becomes n values that the caller writes next. The transient's memory
// is reused (as the processing chain's transform does): taking fresh memory for a spectrum of
// millions of points costs more than filling it.
void replaceData(SpectrumRecord& r, std::size_t n) {
    resizeForOverwrite(r.data, n);
    r.point_count = static_cast<int32_t>(n);
    r.domain = DOMAIN_FREQUENCY;
}

// The phased transforms of both transients, which keep their samples; false (with the reason)
// when either cannot be transformed.
bool transformBoth(SpectrumRecord& p, SpectrumRecord& q, bool unscaled, PhasingOutcome& out) {
    if (Fourier_Transform_Phased(p, unscaled) == 0 && Fourier_Transform_Phased(q, unscaled) == 0)
        return true;
    out.report.fail("Operator Error", "The transient's point count is not a power of two.");
    out.status = -1;
    return false;
}

// The complex-division path: the phased spectrum divided by the second's, point by point; a
// zero divisor gives 0.
void divisionPath(const PhasingSettings& s, SpectrumRecord& p, SpectrumRecord& q, PhasingOutcome& out) {
    if (!transformBoth(p, q, s.inverse, out))
        return;
    const std::size_t n = static_cast<std::size_t>(p.point_count);
    replaceData(p, n);
    std::vector<float> imag(n);
    for (std::size_t k = 0; k < n; ++k) {
        const double xr = p.phase_re[k], xi = p.phase_im[k];
        const double yr = q.phase_re[k], yi = q.phase_im[k];
        const double den = yr * yr + yi * yi;
        if (den == 0) {
            p.data[k] = 0;
            imag[k] = 0;
            continue;
        }
        p.data[k] = static_cast<float>((xr * yr + xi * yi) / den);
        imag[k] = static_cast<float>((xi * yr - xr * yi) / den);
    }
    replaceData(q, n);
    std::copy(imag.begin(), imag.end(), q.data.begin());
    const double limit = 2 * p.bandwidth / static_cast<double>(n) < 0.25 ? 0.06 : 0.45;
    if (s.rollcorrect)
        console("correctroll for phased data.\n");
    CorrectDivisionBaseline(p.data.data(), n, limit, s.rollcorrect);
    out.transformed = true;
}

// The transfer-function path: the magnitude of the response's spectrum over the stimulus's into
// the phased slot, its phase into the second, shown against frequency like a magnitude spectrum.
// Both keep their complex spectra, so that the optimisation panel's Apply can re-process them.
void transferPath(SpectrumRecord& p, SpectrumRecord& q, PhasingOutcome& out) {
    const std::size_t N = count(p);
    if (!transformBoth(p, q, false, out))
        return;
    if (TryNIAA(p, q, N, 1 / (2 * p.bandwidth)) != 0) {
        out.report.fail("Operator Error", "The transfer function could not be computed.");
        out.status = -1;
        return;
    }
    p.domain = q.domain = DOMAIN_FREQUENCY;
    out.transformed = out.magnitude = true;
}

// Whether the run with these settings searches the zero-order constant: an absorption run that
// neither stops after the transform, nor goes the inverse or the manual way, nor takes the
// record's stored block, nor (on a transient not already corrected) the analytical model.
bool searchesConstant(const PhasingSettings& s, const SpectrumRecord& p) {
    const bool block = p.has_phase_block != 0 && !s.test && !s.test2;
    return s.process == PHASE_PROCESS_ABSORPTION && !s.batch && !s.inverse && !s.manual && !block &&
           (p.storage_mode == 1 || !s.analytical);
}

// The points [d, e) of the band [lo, hi] Hz on a spectrum of n points, hzppt apart.
std::pair<std::size_t, std::size_t> bandWindow(double lo, double hi, double hzppt, std::size_t n) {
    const double first = std::floor(lo / hzppt), last = std::ceil(hi / hzppt);
    const std::size_t d = first > 0 ? std::min(static_cast<std::size_t>(std::min(first, 1e15)), n) : 0;
    const std::size_t e = last > 0 ? std::min(static_cast<std::size_t>(std::min(last, 1e15)), n) : 0;
    return {d, std::max(e, d)};
}

// The window of the copy's spectrum over the band [lo, hi] Hz (the whole spectrum for the fixed
// model), its values in the copy's own memory. Its threshold is the search threshold of the
// copy's band and its level that threshold squared; `weak` says the noise set the threshold (no
// line of the copy stands 80 times clear of it).
RotationWindow copyWindow(SearchSpectrum& copy, const ChirpModel& model, double bandwidth, double lo, double hi,
                          bool fixed, bool& weak) {
    const std::size_t nc = copy.points;
    const double hzc = bandwidth / static_cast<double>(nc);
    const auto [dc, ec] = fixed ? std::pair<std::size_t, std::size_t>{0, nc} : bandWindow(lo, hi, hzc, nc);
    const SearchThresholdParts tc = fixed ? SearchThresholdParts{} : SearchThreshold(copy.re(), copy.im(), dc, ec);
    weak = tc.setByNoise();
    RotationWindow w = BuildRotationWindow(copy.re(), copy.im(), model, hzc, dc, ec, tc.value(), copy.absorption(),
                                           copy.dispersion());
    w.level = w.threshold * w.threshold;
    return w;
}

// The constant from the lines of the spectrum shown among the points of its search window that
// stand above `mark` (four times its noise level), in degrees; nothing when there are none, or
// too many to be a few lines (a dense spectrum, whose lines the copy resolves).
std::optional<double> lineConstant(const float* re, const float* im, std::size_t n, const RotationWindow& window,
                                   double mark, const ChirpModel& model, double hzppt) {
    if (window.overMarked)
        return std::nullopt;
    const std::vector<std::size_t> lines = LinesAmong(re, im, n, window.marked, mark);
    if (lines.empty())
        return std::nullopt;
    return ConstantFromLines(re, im, n, lines, model, hzppt);
}

ZeroOrderResult searchWindow(const RotationWindow& window, bool fullScan) {
    return SearchZeroOrder([&](const std::vector<int>& angles,
                               std::vector<PhaseScores>& sc) { ScoreAngles(window, angles, sc); },
                           fullScan);
}

} // namespace

std::string ProcessModeRefusal(const PhasingSettings& s, const SpectrumRecord& phased,
                               const SpectrumRecord* second) {
    if (s.process != PHASE_PROCESS_DIVISION && s.process != PHASE_PROCESS_TRANSFER)
        return {};
    const bool division = s.process == PHASE_PROCESS_DIVISION;
    if (!second || !s.dispersion)
        return division ? "\"FFT - Complex Division\" divides the spectrum by that of a second file (the "
                          "blank), and none takes part: open the data and the blank with File > Phase "
                          "Vantorix Data > SED, tick \"Display Dispersion Data\" and press Go again."
                        : "\"FFT - Transfer Function\" divides the spectrum by that of a second file (the "
                          "stimulus), and none takes part: open the response and the stimulus with File > "
                          "Phase Vantorix Data > SED, tick \"Display Dispersion Data\" and press Go again.";
    if (phased.domain == DOMAIN_TRANSIENT && second->domain == DOMAIN_TRANSIENT &&
        phased.point_count != second->point_count)
        return std::string(division ? "The complex division" : "The transfer function") +
               " needs two transients of the same length: the data have " +
               std::to_string(phased.point_count) + " points and the second file " +
               std::to_string(second->point_count) + ".";
    return {};
}

int SubtractFile(SpectrumSlot& phased, SpectrumSlot& background, ReadReport& report,
                 const ManualExcite* manual) {
    SpectrumRecord& a = phased.spectrum;
    const SpectrumRecord& b = background.spectrum;
    if (a.point_count != b.point_count)
        return -1;
    const auto k = excitePoints(phased, report, manual);
    if (!k)
        return -3;
    if (*k > a.point_count)
        return -2;
    const std::size_t m =
        std::min({static_cast<std::size_t>(std::max(0LL, *k)), a.data.size(), b.data.size()});
    for (std::size_t i = 0; i < m; ++i)
        a.data[i] -= b.data[i];
    return 1;
}

bool WritePhaseScores(const std::string& path, const std::vector<ScanRow>& rows) {
    text::ReplacingFile file(path);
    file.write("Degrees, Score, NegScore, Drop\n");
    char line[160];
    for (const ScanRow& r : rows) {
        std::snprintf(line, sizeof line, "%i, %f, %f, %f\n", r.degrees, r.scores.positive, r.scores.negative,
                      r.drop);
        file.write(line);
    }
    return file.commit();
}

PhasingOutcome RunPhasing(const PhasingSettings& s, const PhasingSlots& slots, const std::string& csvPath,
                          const ManualExcite* manual) {
    PhasingOutcome out;
    if (!slots.phased || !slots.phased->in_use) {
        out.report.fail("Operator Error", "No data are loaded for phasing.");
        out.status = -1;
        return out;
    }
    SpectrumSlot& ps = *slots.phased;
    SpectrumRecord& p = ps.spectrum;
    SpectrumSlot* ss = s.dispersion && slots.second && slots.second->in_use ? slots.second : nullptr;
    if (s.dispersion && !ss) {
        out.report.fail("Operator Error", "\"Display Dispersion Data\" needs a second slot; none is loaded.");
        out.status = -1;
        return out;
    }
    if (p.domain != DOMAIN_TRANSIENT) {
        out.report.fail("Operator Error", "Transform of Frequency Domain\n Spectrum Not Allowed");
        out.status = -1;
        return out;
    }
    if (const std::string why = ProcessModeRefusal(s, p, ss ? &ss->spectrum : nullptr); !why.empty()) {
        out.report.fail("Operator Error", why);
        out.status = -1;
        return out;
    }

    // 1. The transient.
    if (s.basefile && slots.background && slots.background->in_use) {
        const int r = SubtractFile(ps, *slots.background, out.report, manual);
        if (r == 1)
            out.background_used = true;
        else if (r == -1)
            out.report.warn("Warning",
                            "The background file has another point count; nothing was subtracted.");
        else if (r == -2)
            out.report.warn("Warning",
                            "The excitation is longer than the transient; nothing was subtracted.");
    }
    double E = 0;
    if (s.autozero_det || s.autozero_ex) {
        E = GetExciteTime2(ps, {}, out.report);
        if (E < 0) {
            out.status = -1;
            return out;
        }
        if (s.autozero_det)
            Zeroout(p, 0, std::ceil(p.bandwidth * (s.xtra_data + E) * 2));
        if (s.autozero_ex && ss)
            Zeroout(ss->spectrum, std::ceil((E - s.xtra_excite) * p.bandwidth * 2), ss->spectrum.point_count);
    }
    if (s.trunc > 0 && !s.inverse) {
        Truncate(p, s.trunc);
        if (ss)
            Truncate(ss->spectrum, s.trunc);
    }
    p.truncations = s.trunc;
    if (s.baseline) {
        Baseline_Correct(p.data.data(), count(p));
        p.baseline_done = 1;
    }
    if (s.apod_first && !s.inverse) {
        long long start = 0;
        if (s.eswitch && (s.apod == 2 || s.apod == 3))
            start = excitePoints(ps, out.report, manual).value_or(0);
        const bool halfHann = s.process == PHASE_PROCESS_ABSORPTION || s.process == PHASE_PROCESS_DIVISION ||
                              s.process == PHASE_PROCESS_TRANSFER || s.baseline;
        console(s.apod == 0   ? "No Apod\n"
                : s.apod == 1 ? (halfHann ? "Half Han Apod4\n" : "Full Han Apod5\n")
                              : "Half Hamming Apod3\n");
        apodise(p, s.apod, halfHann, start);
        if (ss)
            apodise(ss->spectrum, s.apod, halfHann, start);
        if (s.fills > 0) {
            if (Zerofill(p, s.fills) != 0 || (ss && Zerofill(ss->spectrum, s.fills) != 0)) {
                out.report.fail("Operator Error", "The zero-filled transient would be too long.");
                out.status = -1;
                return out;
            }
        }
    }
    p.zero_fills = s.apod_first ? s.fills : 0;

    // 2. The transform.
    if (s.process == PHASE_PROCESS_NONE)
        return out;
    if (s.process == PHASE_PROCESS_MAGNITUDE) {
        if (Fourier_Transform(p) != 0) {
            out.report.fail("Operator Error", "The transient cannot be transformed.");
            out.status = -1;
            return out;
        }
        p.domain = DOMAIN_FREQUENCY;
        if (ss && Fourier_Transform(ss->spectrum) == 0)
            ss->spectrum.domain = DOMAIN_FREQUENCY;
        out.transformed = out.magnitude = true;
        return out;
    }
    if (s.process == PHASE_PROCESS_DIVISION) {
        divisionPath(s, p, ss->spectrum, out);
        return out;
    }
    if (s.process == PHASE_PROCESS_TRANSFER) {
        transferPath(p, ss->spectrum, out);
        return out;
    }
    // The spectrum of the copy the zero-order search scores, made from the record's own samples
    // (the zeros of its zero fills left out, so that the constant does not depend on them) and
    // transformed before the transient, whose memory is the transform's working space.
    std::optional<SearchSpectrum> searchCopy;
    bool copyPartial = false; // the copy takes only the first part of the record's samples
    std::size_t own = 0;      // the record's own samples, without the zeros of its zero fills
    const bool apodised = s.apod_first && !s.inverse && s.apod >= 1 && s.apod <= 3;
    if (searchesConstant(s, p)) {
        const int fills = s.apod_first && !s.inverse ? std::clamp(s.fills, 0, 30) : 0;
        own = count(p) >> fills;
        searchCopy = SearchCopySpectrum(p, own, apodised);
        copyPartial = SearchCopyShapeFor(own).used < own;
    }
    // The lines of the spectrum shown can be fitted where the transform of a damped line is known
    // for it: the record's own samples, with no window or the half Hann, and none zeroed at its
    // start.
    const bool fittable = searchCopy && !s.autozero_det && (!apodised || s.apod == 1);
    // The transient's memory is the transform's working space: the data are replaced below.
    if (Fourier_Transform_Phased_InPlace(p, s.inverse) != 0) {
        out.report.fail("Operator Error", "The transient's point count is not a power of two.");
        out.status = -1;
        return out;
    }
    const std::size_t n = static_cast<std::size_t>(p.point_count);
    const std::size_t N = 2 * n;
    if (s.batch) {
        // The batch seekers take the complex spectrum; the data show its real part meanwhile.
        replaceData(p, n);
        std::copy(p.phase_re.begin(), p.phase_re.end(), p.data.begin());
        out.transformed = true;
        out.status = 1;
        return out;
    }

    // 3. Chirp parameters.
    const double hzppt = p.bandwidth / static_cast<double>(n);
    double F = -1, I = -1, SR = 1, D = 0, Einit = 0, Cinit = 0, Copt = 0;
    bool extraPoint = s.extra_point;
    bool stored = false, fixed = false;
    int shownDegrees = 0;
    std::size_t d = 0, e = n;
    if (p.has_phase_block != 0 && !s.test && !s.test2) {
        I = p.initial_frequency;
        F = p.final_frequency;
        SR = p.sweep_rate;
        extraPoint = p.use_delay_f != 0;
        D = p.total_delay;
        Cinit = p.initial_constant;
        Copt = p.optimized_constant;
        console(fmt("InitC = %f\n", Cinit));
        shownDegrees = WrappedWholeDegrees(Copt * 180 / kPi);
        if (Copt == 360) {
            fixed = true;
            d = 0;
            e = std::min<std::size_t>(1, n);
        } else {
            stored = true;
        }
    } else if (p.storage_mode == 1) {
        console("datacollection mode = 1");
        extraPoint = false;
        fixed = true;
    } else {
        ExciteOutputs o{&F, &I, &SR, &D, nullptr};
        Einit = GetExciteTime(ps, o, 1, out.report, manual);
        if (Einit < 0)
            Einit = 0;
        if (s.plus_one)
            D += 1e-6;
        if (s.plus_ten)
            D += 1e-5;
        for (double frac : {0.3, 0.5, 0.7})
            console(fmt("targetfreq = %f.\n", I + frac * (F - I)));
        if (s.test2 && !promptChirp(I, F, SR, D, extraPoint))
            return missingChirp(out);
        if (F == 0 || I == 0 || SR == 0 || D == 0 || F < 0 || I < 0) {
            if (s.test && !s.manual) {
                if (!promptChirp(I, F, SR, D, extraPoint))
                    return missingChirp(out);
            } else if (!s.manual) {
                return missingChirp(out);
            }
        }
        if (SR == 0 && !s.manual) {
            out.report.fail("Insufficient information to phase data.",
                            "The chirp's sweep rate is 0: phasing can not continue.");
            out.status = -15;
            return out;
        }
    }
    double lo = I, hi = F;
    if (!fixed) {
        if (!(F > I)) {
            SR = -SR;
            lo = F;
            hi = I;
        }
        std::tie(d, e) = bandWindow(lo, hi, hzppt, n);
    }
    if (s.manual) {
        d = 0;
        e = std::min(n, N / 16);
    }
    out.window_first = d;
    out.window_end = e;
    const double delta = DelayFTime(p.relative_x, s.special, extraPoint, p.bandwidth);

    ChirpTerms terms;
    terms.final_frequency = F;
    terms.initial_frequency = I;
    terms.sweep_rate = SR == 0 ? 1 : SR;
    terms.total_delay = D;
    terms.excite_length = Einit;
    terms.delta = delta;

    // 4. The inverse path: phase, transform back, mark the transient as corrected.
    if (s.inverse) {
        terms.delta = p.relative_x != -1 ? p.relative_x : (extraPoint ? 0.75 / p.bandwidth : 0.0);
        const ChirpModel model = MakeChirpModel(terms, ChirpVariant::Inverse);
        SampleArray re, im;
        resizeForOverwrite(re, n);
        resizeForOverwrite(im, n);
        ApplyChirpPhase(p.phase_re.data(), p.phase_im.data(), 0, n, model, hzppt, 0.0, re.data(), im.data());
        p.phase_re = std::move(re);
        p.phase_im = std::move(im);
        if (InvFourier_Transform_Phased(p) != 0) {
            out.report.fail("Operator Error", "The phased spectrum cannot be transformed back.");
            out.status = -1;
            return out;
        }
        p.domain = DOMAIN_TRANSIENT;
        p.storage_mode = 1;
        out.inverse_done = true;
        return out;
    }

    // 5. Model, threshold and the paths without search.
    const float* re = p.phase_re.data();
    const float* im = p.phase_im.data();
    const double t = fixed ? 0.0 : ScoreThreshold(re, im, d, e);
    if (!fixed)
        p.score_threshold = t;
    replaceData(p, n);
    float* disp = nullptr;
    if (ss) {
        replaceData(ss->spectrum, n);
        disp = ss->spectrum.data.data();
    }
    const std::size_t scoredEnd = e < n ? e + 1 : e;
    double M = 0;
    double Pos = 0, Neg = 0;
    ChirpModel model;
    std::optional<RotationWindow> shownWindow; // lives until the baseline pass turns its points
    std::optional<PendingRotation> pendingWindow;
    if (stored) {
        terms.constant = Cinit + Copt;
        model = MakeChirpModel(terms, ChirpVariant::StoredBlock);
        ApplyChirpPhase(re, im, 0, n, model, hzppt, 0.0, p.data.data(), disp);
        const PhaseScores sc = ScoreValues(p.data.data(), d, scoredEnd, t);
        Pos = sc.positive;
        Neg = sc.negative;
    } else if (s.analytical && !fixed) {
        model = MakeChirpModel(terms, s.pelk ? ChirpVariant::PelkAnalytical : ChirpVariant::Analytical,
                               s.pelk_polarity);
        ApplyChirpPhase(re, im, 0, n, model, hzppt, 0.0, p.data.data(), disp);
        const PhaseScores sc = ScoreValues(p.data.data(), d, scoredEnd, t);
        Pos = sc.positive;
        Neg = sc.negative;
        shownDegrees = 0;
        Cinit = kPi / 4;
    } else if (s.manual) {
        // The manual panels phase from here; meanwhile the slot shows the unphased real part.
        std::copy(re, re + n, p.data.begin());
        if (disp)
            std::copy(im, im + n, disp);
        out.manual_requested = true;
        if (fixed) {
            out.transformed = true;
            return out;
        }
        Pos = -1;
        Neg = 0;
        shownDegrees = -1;
    } else {
        model = MakeChirpModel(terms, fixed ? ChirpVariant::Fixed
                                            : (s.pelk ? ChirpVariant::PelkStandard : ChirpVariant::Standard));
        // 6. Zero-order search.
        // The window of the spectrum shown, its values in the output arrays.
        // The points that stand above four times the noise are listed as the window is filled,
        // for the lines read from the spectrum shown.
        // Lines that decay within the record are broad and fill the band with their flanks, whose
        // median power is not the noise's; the lines fitted stand above the threshold as well.
        const double medianMark = copyPartial || fittable ? NoiseThreshold(re, im, d, e) : 0.0;
        const double mark =
            fittable ? std::min(medianMark, 4 * SecondDifferenceNoise(re, im, n, own, apodised, d, e)) : medianMark;
        const RotationWindow& window = shownWindow.emplace(BuildRotationWindow(
            re, im, model, hzppt, d, e, t, p.data.data(), disp, fittable ? std::max(mark, t) : mark));
        std::optional<double> applied; // degrees, when the constant was fitted
        if (searchCopy) {
            // The constant from the tapered spectrum, scored by the energy above the threshold
            // level (smooth in the angle: the few values near the threshold do not pull the best
            // angle a degree or two aside). The spectrum shown, which has every point of the
            // record, is the finer where its own search is right (lines on its points, or lines
            // that die away within the record), and there its best lies within the tapered
            // spectrum's degree or two: its best within a degree is taken, and one at two
            // degrees is met halfway; a best three or more degrees away is the shown spectrum's
            // fault (cut-off lines between its points), and the tapered spectrum's angle stands.
            bool weak = false;
            out.search = searchWindow(copyWindow(*searchCopy, model, p.bandwidth, lo, hi, fixed, weak), s.nspeedy);
            searchCopy.reset();
            // The constant from the lines of the spectrum shown, which keep the whole record's
            // signal to noise, fitted as damped lines and then jointly with them: the copy's
            // search spends the noise of its part of the record and of its taper, the points
            // above its threshold turn its best by their noise, and lines one point apart merge
            // in it and bias it by degrees. The joint fit is the least-squares constant of the
            // lines found, and whenever the lines were fitted their constant is applied as fitted,
            // unrounded (the C Term shows it in whole degrees): the copy's search, refined by whole
            // degrees, is a degree or more off on lines that decay within the record. A partial
            // copy whose lines cannot be fitted reads them at their apexes where it is weak.
            std::optional<double> fromLines;
            bool fitted = false;
            if (fittable && !window.overMarked) {
                const std::optional<FittedConstant> fit =
                    ConstantFromFittedLines({re, im, n, own, apodised, s.baseline}, window.marked,
                                            std::max(mark, t), mark / 4, model, hzppt, kMostFittedLines);
                fitted = fit.has_value();
                if (fit)
                    fromLines = fit->degrees;
            }
            if (!fitted && weak && copyPartial)
                fromLines = lineConstant(re, im, n, window, mark, model, hzppt);
            if (fromLines) {
                const int c = WrappedDegrees(std::llround(*fromLines));
                std::vector<PhaseScores> sc;
                ScoreAngles(window, {c}, sc);
                out.search.best_degrees = c;
                out.search.best = sc[0];
                applied = *fromLines;
            } else {
                const int c = out.search.best_degrees;
                const std::vector<int> near = AngleSteps(c - 3, c + 3, 1);
                std::vector<PhaseScores> sc;
                ScoreAngles(window, near, sc);
                std::size_t best = 3; // c itself unless another is strictly better
                for (std::size_t i = 0; i < near.size(); ++i)
                    if (sc[i].positive > sc[best].positive)
                        best = i;
                const int off = near[best] - c;
                const int chosen = std::abs(off) <= 1 ? near[best] : std::abs(off) == 2 ? c + off / 2 : c;
                out.search.best_degrees = chosen;
                out.search.best = sc[static_cast<std::size_t>(chosen - c + 3)];
            }
        } else {
            out.search = searchWindow(window, s.nspeedy);
        }
        M = applied.value_or(out.search.best_degrees) * kPi / 180;
        Pos = out.search.best.positive;
        Neg = out.search.best.negative;
        // The window's points from the trial identity (without a dispersion slot, turned by the
        // baseline correction in its pass over the absorption), the others from the model.
        if (disp || window.count == 0)
            ApplyWindowAngle(window, M, p.data.data(), disp);
        else
            pendingWindow = PendingRotation{window.d0, window.first, window.first + window.count, std::cos(M),
                                            std::sin(M)};
        const std::size_t w0 = window.count == 0 ? n : window.first, w1 = window.first + window.count;
        ApplyChirpPhase(re, im, 0, w0, model, hzppt, M, p.data.data(), disp);
        if (w1 < n && window.count != 0)
            ApplyChirpPhase(re, im, w1, n - w1, model, hzppt, M, p.data.data() + w1,
                            disp ? disp + w1 : nullptr);
        if (s.nspeedy && !csvPath.empty() && !WritePhaseScores(csvPath, out.search.scan))
            out.report.warn("File Output Error", "Could not write " + csvPath);
        shownDegrees = WrappedDegrees(out.search.best_degrees);
    }

    if (!fixed) {
        ChirpSolution& sol = out.solution.emplace();
        sol.initial_frequency = I;
        sol.final_frequency = F;
        sol.sweep_rate = SR;
        sol.total_delay = D;
        sol.extra_point = extraPoint;
        sol.bandwidth = p.bandwidth;
        if (s.manual)
            model = MakeChirpModel(terms, s.pelk ? ChirpVariant::PelkStandard : ChirpVariant::Standard);
        sol.model = model;
        sol.model.c += M;
    }

    // 8. Result texts and baseline.
    out.texts = true;
    out.score = Pos;
    out.drop = Pos != 0 ? Neg / Pos : 0;
    out.text_a = SR;
    out.text_b = D;
    out.c_degrees = shownDegrees;
    out.c_shift = Cinit != 0;
    if (p.has_phase_block == 0) {
        p.phase_c = kPi * (shownDegrees + 45) / 180;
        p.phase_degrees = shownDegrees + 45;
    }
    CorrectAbsorptionBaseline(p.data.data(), n, s.rollcorrect && !s.manual,
                              pendingWindow ? &*pendingWindow : nullptr);
    out.transformed = true;

    // 9. Zoom.
    if (s.test) {
        out.zoom_frequencies = std::make_pair(std::min(I, F), std::max(I, F));
    } else if (s.process_excite && p.source_kind == SOURCE_QUARN) {
        if (stored)
            out.zoom_frequencies = std::make_pair(std::min(I, F), std::max(I, F));
        else
            out.zoom_from_script = true;
    }
    return out;
}
