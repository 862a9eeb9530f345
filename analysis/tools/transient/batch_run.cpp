/*
 * Simulates a batch study of transients and measures the peaks they give. For each experiment of
 * the expanded grid and each test mass, RunBatchStudy builds the transient of one or two decaying
 * ions and optionally writes it. It then turns the transient into a magnitude or absorbance
 * spectrum, searches peaks between the ions' m/z values, writes the peak list beside the record
 * and collects one result row. CheckBatchStudy must pass before anything is written. Failed paths
 * are gathered in the outcome's problems instead of ending the run.
 */
#include "analysis/tools/transient/batch_run.h"

#include "analysis/phase/phased_transform.h"
#include "analysis/phase/phasing_run.h"
#include "analysis/tools/transient/transient_builder.h"
#include "analysis/tools/transient/transient_file.h"
#include "analysis/workbench/peaks/peak_list_file.h"
#include "analysis/workbench/peaks/peak_picking.h"
#include "analysis/workbench/processing/processing_chain.h"
#include "analysis/workbench/processing/processing_settings.h"
#include "platform/text/number_format.h"
#include "platform/text/paths.h"
#include "platform/text/replacing_file.h"

#include <algorithm>
#include <filesystem>
#include <new>

namespace {

// Returns the peak-list path when opening, writing or committing fails, and an empty string on
// success.
std::string writePeakList(const SpectrumRecord& record, const PeakSearchSettings& s) {
    PeakListFileSettings f;
    f.searchLowMz = s.SearchLowMz;
    f.searchHighMz = s.SearchHighMz;
    f.noiseThreshold = s.NoiseThreshold;
    f.peakThreshold = s.PeakThreshold;
    f.mzDecimals = 4;
    f.scale = s.PeakScaleFactor;
    float top = 0;
    for (float v : record.data)
        top = std::max(top, v);
    // percentBase is one percent of the largest sample: a top of 5000 gives 50. When the data are
    // empty or not positive, top stays 0 and so does percentBase.
    f.percentBase = top / 100.0;
    const std::string path = PeakListPathBeside(record.path);
    text::ReplacingFile file(path);
    // The calls short-circuit, so the file is written only when it opened and committed only when
    // the write succeeded. Any failure leaves the path as the result.
    if (!file.ok() || !file.write(FormatPeakListFile(record, f, false)) || !file.commit())
        return path;
    return {};
}

// The absorbance spectrum of a built transient. The builder's cosines start with phase 0, so
// the phase block that the study gives the record (a constant of 360) makes the phasing run
// keep the real part of the transform as the absorption. The transient is weighted by the half
// Hann window and zero-filled once more than the magnitude chain does (AbsorptionZeroFills):
// without that the absorption lines, half as wide as the magnitude ones, are only two points
// wide and the peak search's parabola puts their apex several ppm off.
int absorbanceSpectrum(SpectrumRecord& record, const BatchIons& ions, ReadReport& report) {
    record.has_phase_block = 2;
    record.optimized_constant = 360;
    // The phase block's frequency range runs from 100 above f1 to 100 below f2.
    record.initial_frequency = ions.f1 + 100;
    record.final_frequency = ions.f2 - 100;
    record.sweep_rate = 100;
    record.total_delay = 0;
    record.initial_constant = 0;
    record.use_delay_f = 0;
    PhasingSettings s;
    s.process = PHASE_PROCESS_ABSORPTION;
    s.apod = 1;
    s.baseline = true;
    s.apod_first = true;
    s.fills = AbsorptionZeroFills(processingSettings.ZeroFillCount);
    SpectrumSlot slot;
    slot.in_use = 1;
    // RunPhasing works on a slot, so the record is moved in here and moved back after the call.
    // The caller reads the transformed record through the reference.
    slot.spectrum = std::move(record);
    PhasingOutcome o = RunPhasing(s, {&slot, nullptr, nullptr});
    record = std::move(slot.spectrum);
    for (ReaderMessage& m : o.report.messages)
        report.messages.push_back(std::move(m));
    // Success (0) needs both a zero status and a completed transform; anything else gives -1.
    return o.status == 0 && o.transformed ? 0 : -1;
}

} // namespace

// mz1 is the test mass and mz2 the test mass plus the spacing, both at the experiment's charge.
// Their frequencies use the magnet coefficient and the trap voltage. A second ion exists only when
// ratio is at least 1, so a ratio of 0.5 gives a single ion.
BatchIons BatchIonsFor(const Experiment& e, double testMass, double trapVoltage) {
    BatchIons ions;
    const double a = MagnetCoefficient(e.magnet);
    ions.mz1 = IonMz(testMass, e.charge);
    ions.mz2 = IonMz(testMass + e.spacing, e.charge);
    ions.f1 = BatchFrequency(a, trapVoltage, ions.mz1);
    ions.f2 = BatchFrequency(a, trapVoltage, ions.mz2);
    ions.twoIons = e.ratio >= 1;
    return ions;
}

// Returns the first problem found, or an empty string when the study can run. The !(x > 0) form
// also rejects NaN values.
std::string CheckBatchStudy(const BatchStudyParams& p) {
    if (!(p.bandwidth > 0))
        return "The bandwidth must be above 0.";
    if (!(p.trapVoltage > 0))
        return "The trap voltage must be above 0.";
    if (!(p.massIncrement >= 1))
        return "The mass increment must be at least 1.";
    if (!(p.lowMass > 0) || !(p.highMass > 0))
        return "The test masses must be above 0.";
    const std::vector<double> masses = TestMasses(p.lowMass, p.highMass, p.massIncrement);
    if (masses.empty())
        return "No test masses: HiMass minus LoMass is below the mass increment.";
    const std::vector<Experiment> grid = ExpandGrid(p.grid);
    if (grid.empty())
        return "Choose at least one value of every dimension (magnet, damping, mode, points, spacing, "
               "charge and ratio).";
    for (const Experiment& e : grid) {
        if (e.charge < 0)
            return "The charge state must not be negative.";
        // The extremes of the mass range decide whether every ion lies inside the bandwidth.
        for (double m : {masses.front(), masses.back()}) {
            const BatchIons ions = BatchIonsFor(e, m, p.trapVoltage);
            // The message names the first experiment whose ions fail the bandwidth check.
            if (std::string why =
                    CheckBatchFrequencies(ions.mz1, ions.f1, ions.mz2, ions.f2, ions.twoIons, p.bandwidth);
                !why.empty())
                return e.name + ": " + why;
        }
    }
    return {};
}

BatchStudyOutcome RunBatchStudy(const BatchStudyParams& p, const BatchStudyHooks& hooks) {
    BatchStudyOutcome out;
    // An invalid study returns status -1 before any folder or file is created.
    if (std::string why = CheckBatchStudy(p); !why.empty()) {
        out.status = -1;
        out.title = "Batch TTB";
        out.message = why;
        return out;
    }
    const std::vector<double> masses = TestMasses(p.lowMass, p.highMass, p.massIncrement);
    for (const Experiment& e : ExpandGrid(p.grid)) {
        const std::string folder = text::joinPath(p.directory, e.name);
        std::error_code ec;
        // The error code swallows failures, and is_directory then decides. An experiment whose
        // folder is missing is recorded and skipped.
        std::filesystem::create_directories(folder, ec);
        if (!std::filesystem::is_directory(folder)) {
            out.problems.push_back(folder);
            continue;
        }
        std::vector<BatchResultRow> rows;
        const double a = MagnetCoefficient(e.magnet);
        for (double mass : masses) {
            // Stop is polled before each mass. The break ends only this experiment's mass loop, so
            // the rows done so far still get their summary before the outer loop ends.
            if (hooks.stopRequested && hooks.stopRequested()) {
                out.stopped = true;
                break;
            }
            if (hooks.progress)
                hooks.progress(e.name + ": " + text::format("%f", {mass}));
            const BatchIons ions = BatchIonsFor(e, mass, p.trapVoltage);
            // The damping time depends only on the experiment, so every mass of one experiment
            // decays at the same rate.
            const double tau = DampingTimeFor(e.samples, p.bandwidth, e.damping);
            TransientScan scan{e.samples, p.bandwidth, 0, {{p.amplitude, tau, 0, 0, 0, ions.f1, 0}}};
            if (ions.twoIons)
                scan.ions.push_back({p.amplitude / e.ratio, tau, 0, 0, 0, ions.f2, 0});

            SpectrumRecord record;
            Set_Default_Parameters(record);
            record.path = text::joinPath(folder, text::format("%f.dat", {mass}));
            record.point_count = e.samples;
            record.bandwidth = p.bandwidth;
            record.cal_law = 0;
            record.cal_a = a;
            record.cal_b = kBatchCoefficientB;
            record.trap_voltage = p.trapVoltage;
            record.data.assign(static_cast<std::size_t>(e.samples), 0.0f);
            AddTransientScan(scan, record.data.data());
            // In silent mode no transient file is written. Otherwise the header's frequency range
            // extends 50 beyond the lower and higher ion frequencies.
            if (!p.silent) {
                const double lo = std::min(ions.f1, ions.twoIons ? ions.f2 : ions.f1);
                const double hi = std::max(ions.f1, ions.twoIons ? ions.f2 : ions.f1);
                const WriteResult w = WriteTransientFile(
                    record.path,
                    TransientHeader(e.samples, p.bandwidth, a, kBatchCoefficientB, lo - 50, hi + 50),
                    record.data.data(), e.samples);
                if (!w.ok())
                    out.problems.push_back(record.path);
            }

            BatchResultRow row;
            row.testMass = mass;
            row.spacing = e.spacing;
            row.ratio = e.ratio;
            row.magnet = e.magnet;
            row.damping = e.damping;
            row.mode = e.mode;
            row.samples = e.samples;
            ReadReport report;
            std::vector<BatchPeak> peaks;
            // Mode 1 takes the absorbance path; every other mode runs the normal processing chain.
            const int processed =
                e.mode == 1 ? absorbanceSpectrum(record, ions, report) : Process_Data(record, report);
            // When processing fails, no search runs and the row is still added with an empty peak
            // list.
            if (processed == 0) {
                PeakSearchSettings s = p.search;
                // The search window reaches 1 m/z beyond both ions. The S/N settings here override
                // those in p.search.
                s.SearchLowMz = std::min(ions.mz1, ions.mz2) - 1;
                s.SearchHighMz = std::max(ions.mz1, ions.mz2) + 1;
                s.SnModeFlag = 1;
                s.SnRatio = 25;
                s.ShoulderSnRatio = 15;
                const PeakSearchOutcome found = SearchPeaks(record, s, {});
                record.peaks.clear();
                for (const FoundPeak& f : found.peaks) {
                    record.peaks.push_back(f.entry);
                    peaks.push_back({f.entry.mz, f.entry.height, f.entry.apex, f.entry.fwhm});
                }
                record.peak_count = static_cast<int32_t>(record.peaks.size());
                if (std::string failed = writePeakList(record, s); !failed.empty())
                    out.problems.push_back(failed);
            }
            FillBatchPeaks(row, peaks);
            rows.push_back(row);
            ++out.massesDone;
            // The hook gets the ions' m/z span; with a single ion both ends are mz1.
            if (hooks.spectrumDone)
                hooks.spectrumDone(record, std::min(ions.mz1, ions.twoIons ? ions.mz2 : ions.mz1),
                                   std::max(ions.mz1, ions.twoIons ? ions.mz2 : ions.mz1));
        }
        // A summary is written only when the experiment produced rows. experimentsDone counts only
        // summaries that were written successfully.
        if (!rows.empty()) {
            if (WriteBatchSummary(folder, rows).ok())
                ++out.experimentsDone;
            else
                out.problems.push_back(text::joinPath(folder, "finaloutput.csv"));
        }
        if (out.stopped)
            break;
    }
    return out;
}
