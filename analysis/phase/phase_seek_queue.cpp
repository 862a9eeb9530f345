/*
 * Runs one data file through the batch phase seeker and supplies the helpers around that run.
 * SeekQueueFile reads the transient into a slot of its own, runs the phasing in batch mode to get
 * the complex spectrum, and takes the point window from the grid's two excitation frequencies. It
 * turns any m/z scoring regions into point ranges, then runs the grid search or the task search,
 * builds the absorption at the optimum and writes the coefficients beside the data file. Each
 * failure returns early through skip with a reason, so no phase file is written for that file.
 */
#include "analysis/phase/phase_seek_queue.h"

#include "analysis/data/quarn_reader.h"
#include "analysis/data/slot_table.h"
#include "analysis/phase/excite_conditions.h"
#include "analysis/phase/phase_file.h"
#include "analysis/phase/phasing_run.h"
#include "analysis/workbench/calibration/conversions.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include <memory>

// The optimum is the front entry of the row index that MergePhaseScoreRows picks for the score
// mode; its delay in seconds is turned into ms. With no rows the default result is returned,
// best_score -1.
PhaseSeekResult TaskOptimum(const PhaseTaskResult& t, int scoreMode) {
    PhaseSeekResult r;
    if (t.rows.empty())
        return r;
    const PhaseScoreEntry& best =
        t.rows[static_cast<std::size_t>(MergePhaseScoreRows(t.rows, scoreMode))].front();
    r.opt_sweep = best.sweep;
    r.opt_delay_ms = best.delay * 1000;
    r.opt_cterm = best.radians;
    r.opt_cterm_deg = best.degrees;
    r.best_score = best.bestscore;
    r.points_done = t.tasks_done;
    r.stopped = t.stopped;
    return r;
}

std::string PhaseFileFor(const std::string& path) {
    return path + ".phd";
}

std::optional<ScriptFrequencies> ScriptExciteFrequencies(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    ExciteScript script;
    // The script is read only up to its detect part; a file that is not a chirp, or lacks a finite
    // initial or final frequency, gives nothing.
    if (!file || !ReadExciteScript(file, ScriptReading::UpToDetect, script) || !script.chirp() ||
        !script.has_low || !script.has_high || !std::isfinite(script.initial_frequency) ||
        !std::isfinite(script.final_frequency))
        return std::nullopt;
    ScriptFrequencies f{script.initial_frequency, script.final_frequency};
    // A sweep rate counts only when given, finite and nonzero; otherwise has_sweep is false and
    // the rate is 0. A non-finite total delay gives a delay of 0.
    f.has_sweep = script.has_sweep && std::isfinite(script.sweep_rate) && script.sweep_rate != 0;
    f.sweep_rate = f.has_sweep ? script.sweep_rate : 0;
    f.delay_ms = std::isfinite(script.total_delay) ? script.total_delay * 1000 : 0;
    return f;
}

bool SameExciteFrequencies(double initial, double final_, const ScriptFrequencies& script) {
    auto same = [](double a, double b) {
        // The tolerance is 1e-3 Hz plus 1e-9 of the larger magnitude: 100000 and 100000.0005
        // differ by 0.0005, within 0.0011, so they match.
        return std::fabs(a - b) <= 1e-3 + 1e-9 * std::max(std::fabs(a), std::fabs(b));
    };
    return (same(initial, script.initial) && same(final_, script.final_)) ||
           (same(initial, script.final_) && same(final_, script.initial));
}

namespace {

// floor(pt(highMz)) .. ceil(pt(lowMz)), ordered; false when a point cannot be taken.
bool pointRange(const SpectrumRecord& record, double highMz, double lowMz,
                std::pair<long long, long long>& out) {
    // Floor at one end and ceil at the other widen the range outward. The 9e15 bound keeps both
    // values inside the long long range before the casts. min/max order the pair whichever way the
    // calibration runs.
    const double a = std::floor(One_mass_topt(highMz, record)), b = std::ceil(One_mass_topt(lowMz, record));
    if (!std::isfinite(a) || !std::isfinite(b) || std::fabs(a) > 9e15 || std::fabs(b) > 9e15)
        return false;
    out = {static_cast<long long>(std::min(a, b)), static_cast<long long>(std::max(a, b))};
    return true;
}

} // namespace

std::vector<std::pair<long long, long long>> GetIndexArray(const SpectrumRecord& record,
                                                           const std::vector<double>& centres, double width) {
    std::vector<std::pair<long long, long long>> out;
    for (double c : centres)
        if (std::pair<long long, long long> p; pointRange(record, c + width, c - width, p))
            out.push_back(p);
    return out;
}

std::vector<std::pair<long long, long long>>
GetIndexArray2(const SpectrumRecord& record, const std::vector<std::pair<double, double>>& mzPairs) {
    std::vector<std::pair<long long, long long>> out;
    for (auto [low, high] : mzPairs)
        if (std::pair<long long, long long> p; pointRange(record, high, low, p))
            out.push_back(p);
    return out;
}

std::vector<std::pair<long long, long long>> RegionPointRanges(const SpectrumRecord& record,
                                                               const SeekQueueSettings& s) {
    std::vector<std::pair<long long, long long>> out =
        GetIndexArray(record, s.region_centres, s.region_width);
    for (auto p : GetIndexArray2(record, s.region_pairs))
        out.push_back(p);
    return out;
}

namespace {

// Every early exit goes through here, so a skipped outcome always carries a reason.
SeekFileOutcome skip(SeekFileOutcome o, std::string reason) {
    o.skipped = true;
    o.reason = std::move(reason);
    return o;
}

// The report's last message, or the fallback when the report holds none.
std::string lastMessage(const ReadReport& r, const char* fallback) {
    return r.messages.empty() ? fallback : r.messages.back().text;
}

} // namespace

SeekFileOutcome SeekQueueFile(const std::string& path, const SeekQueueSettings& s, SeekForm form,
                              const PhaseSeekHooks& hooks,
                              const std::function<void(const std::vector<double>&)>& bestTrace,
                              const PhaseTaskHooks& taskHooks) {
    SeekFileOutcome o;
    o.path = path;
    // A slot of its own, outside the table: the queue never takes one of the user's slots.
    auto slot = std::make_unique<SpectrumSlot>();
    SpectrumRecord& r = slot->spectrum;
    // A nonzero status is a read failure; the reader's messages are kept in the outcome.
    QuarnRead read = ReadQuarnFile(path, r, false);
    if (read.status != 0) {
        o.messages = read.report.messages;
        return skip(std::move(o), lastMessage(read.report, "The file could not be read."));
    }
    if (r.domain != DOMAIN_TRANSIENT)
        return skip(std::move(o), "The file holds no transient.");
    slot->in_use = 1;
    r.path = path;
    PhasingSettings ps;
    ps.batch = true;
    ps.process = s.process;
    ps.trunc = s.truncations;
    ps.fills = s.zero_fills;
    ps.apod = s.apodization;
    ps.baseline = s.baseline;
    ps.apod_first = s.apodise_first;
    const PhasingOutcome run = RunPhasing(ps, PhasingSlots{slot.get(), nullptr, nullptr});
    // A negative point count clamps to 0, and the check below then skips the file.
    const std::size_t count = static_cast<std::size_t>(std::max(0, r.point_count));
    if (run.status != 1 || r.phase_re.size() < count || r.phase_im.size() < count || count == 0) {
        for (const ReaderMessage& m : run.report.messages)
            o.messages.push_back(m);
        // A negative phasing status reports the phasing's last message. Any other failure is
        // reported as the process setting not keeping the complex spectrum. This covers a status
        // other than 1 or spectrum arrays shorter than the point count.
        return skip(std::move(o), run.status < 0
                                      ? lastMessage(run.report, "The transient could not be processed.")
                                      : "Only \"FFT (absorption)\" keeps the complex spectrum "
                                        "that the seeker searches.");
    }
    o.bandwidth = r.bandwidth;
    o.window = ExcitationWindow(s.grid.final_frequency, s.grid.initial_frequency, r.bandwidth, count);
    // Only this copy takes the file's window and regions; the caller's grid settings stay
    // unchanged for the next file.
    PhaseSeekSettings g = s.grid;
    g.centre = o.window.centre;
    g.lower = o.window.lower;
    g.upper = o.window.upper;
    if (!s.region_centres.empty() || !s.region_pairs.empty()) {
        g.regions = RegionPointRanges(r, s);
        o.regions = g.regions;
        // With regions requested but none converted, the file is skipped rather than scored over
        // the whole window, which empty regions would otherwise mean.
        if (g.regions.empty())
            return skip(std::move(o), "The m/z scoring regions do not convert to points of this spectrum.");
    }
    // Validation comes after the window and regions are set, since the check covers both.
    if (const std::string e = PhaseSeekSettingsError(g, count); !e.empty())
        return skip(std::move(o), e);
    PhaseSeekHooks h = hooks;
    if (bestTrace)
        h.gridPoint = [&](const PhaseSeekPoint& p, const PhaseSeekResult& res) {
            if (p.improved)
                bestTrace(PhaseSeekAbsorption(r.phase_re.data(), r.phase_im.data(), count, r.bandwidth, g,
                                              res.opt_sweep, res.opt_delay_ms, res.opt_cterm));
            if (hooks.gridPoint)
                hooks.gridPoint(p, res);
        };
    if (s.optimiser == SeekOptimiser::Tasks) {
        // The tasks search with an initial constant of 0, and the phase file below takes g.init_c,
        // so it records 0 as well.
        g.init_c = 0;
        PhaseTaskHooks th = taskHooks;
        int shownRow = -1; // the merged best row whose trace was last shown
        if (bestTrace)
            th.taskDone = [&](int task, const PhaseTaskResult& res) {
                const int best = MergePhaseScoreRows(res.rows, s.tasks.score_mode);
                const PhaseScoreEntry& e = res.rows[static_cast<std::size_t>(best)].front();
                if (best != shownRow && e.written) {
                    shownRow = best;
                    bestTrace(PhaseSeekAbsorption(r.phase_re.data(), r.phase_im.data(), count, r.bandwidth, g,
                                                  e.sweep, e.delay * 1000, e.radians));
                }
                if (taskHooks.taskDone)
                    taskHooks.taskDone(task, res);
            };
        o.tasks = SeekPhaseTasks(r.phase_re.data(), r.phase_im.data(), count, r.bandwidth, g, s.tasks, th);
        o.result = TaskOptimum(o.tasks, s.tasks.score_mode);
    } else {
        o.result = SeekPhaseGrid(r.phase_re.data(), r.phase_im.data(), count, r.bandwidth, g, form, h);
        // Only the grid search is judged; judged stays false for the task search.
        o.judged = true;
        o.verdict = JudgeSeekOptimum(o.result, g);
    }
    // Only a script that gives a sweep rate is checked against the grid searched.
    if (const std::optional<ScriptFrequencies> f = ScriptExciteFrequencies(path); f && f->has_sweep)
        o.excitation_outside = ExcitationOutsideGrid(g, f->sweep_rate, f->delay_ms);
    o.absorption = PhaseSeekAbsorption(r.phase_re.data(), r.phase_im.data(), count, r.bandwidth, g,
                                       o.result.opt_sweep, o.result.opt_delay_ms, o.result.opt_cterm);
    if (s.correct_roll)
        CorrectRoll(o.absorption.data(), o.absorption.size(), r.bandwidth / static_cast<double>(count));

    PhaseCoefficients c;
    c.sweep_rate = o.result.opt_sweep;
    // The delay goes back from ms to seconds; the truncation count is saved only with
    // save_truncated, else 0.
    c.total_delay = o.result.opt_delay_ms * 0.001;
    c.optimized_constant = o.result.opt_cterm;
    c.final_frequency = g.final_frequency;
    c.initial_frequency = g.initial_frequency;
    c.initial_constant = g.init_c;
    c.detection_bw = r.bandwidth;
    c.use_delay_f = g.use_delay_f;
    const std::string target = PhaseFileFor(path);
    const WriteResult w = Save_Quarn_Phase_Coeff(path, target, c, s.save_truncated ? s.truncations : 0);
    // On a failed write the outcome is skipped and phase_file stays empty, though the result and
    // absorption are already filled.
    if (!w.ok()) {
        o.messages.push_back({w.title, w.message});
        return skip(std::move(o), w.message.empty() ? "The phase file could not be written." : w.message);
    }
    o.phase_file = target;
    return o;
}
