#include "analysis/gui/phase/batch_phase_seek_panel.h"

#include "analysis/gui/phase/phase_seek_panel.h"
#include "analysis/gui/shell/file_dialogs.h"
#include "analysis/panels/phase/batchphaseseek.h"
#include "analysis/panels/phase/phaseseek.h"
#include "analysis/phase/phase_seek_queue.h"
#include "analysis/phase/seek_regions.h"
#include "analysis/phase/thermo_method.h"
#include "platform/parallel/worker_pool.h"
#include "platform/runtime/popups.h"
#include "platform/ui/events.h"
#include "platform/ui/graph.h"
#include "platform/ui/panels.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <thread>
#include <utility>
#include <variant>

int BatchPsPanelHandle = -1, BatchPs2PanelHandle = -1;
int PsregPanelHandle = -1, Psreg2PanelHandle = -1, Psreg3PanelHandle = -1;

namespace {

constexpr int kBlue = 0x0000FF;
constexpr int kMagenta = 0xFF00FF;

bool isKhz(int panel) {
    return panel == BatchPs2PanelHandle;
}

// The stop request of a queue panel: PhaseSeekStopFlag for BATCH_PS, PhaseSeekStopFlag2 for
// BATCH_PS2 (shared with the interactive seeker).
std::atomic<int>& stopFlagOf(int panel) {
    return isKhz(panel) ? PhaseSeekStopFlag2 : PhaseSeekStopFlag;
}

// The sweep-rate and delay range of BATCH_PS, as its four controls hold them.
struct GridControls {
    double sweep_low = 0, sweep_high = 0, delay_low = 0, delay_high = 0;
};

GridControls gridOf(int p) {
    return {ui::ctrlDouble(p, BATCH_PS_LOWERSWEEP), ui::ctrlDouble(p, BATCH_PS_UPPERSWEEP),
            ui::ctrlDouble(p, BATCH_PS_LOWERDELAY), ui::ctrlDouble(p, BATCH_PS_UPPERDELAY)};
}

bool sameGrid(const GridControls& a, const GridControls& b) {
    auto same = [](double x, double y) { return std::fabs(x - y) <= 1e-9 * std::max(1.0, std::fabs(x)); };
    return same(a.sweep_low, b.sweep_low) && same(a.sweep_high, b.sweep_high) && same(a.delay_low, b.delay_low) &&
           same(a.delay_high, b.delay_high);
}

// Per panel, the grid that is not the user's own: the one it opened with, then the one the
// seeker last took from a file's script. A grid the user typed differs from it and is kept.
std::map<int, GridControls> seekerGrid;

int load(int& handle, int id) {
    if (handle < 0 || !ui::isValidPanel(handle)) {
        handle = ui::loadPanel(0, kBatchPhaseSeekUir, id);
        seekerGrid.erase(handle);
    }
    return handle;
}

// Where the user has set no grid of their own, the file's script centres it on the file's own
// sweep rate and delay. Returns whether the grid was taken from the script.
bool takeScriptGrid(int p, const std::optional<ScriptFrequencies>& f) {
    if (isKhz(p) || !f || !f->has_sweep)
        return false;
    const auto g = seekerGrid.try_emplace(p, GridControls{kBatchPsSweepLow, kBatchPsSweepHigh, kBatchPsDelayLow,
                                                          kBatchPsDelayHigh})
                       .first;
    if (!sameGrid(gridOf(p), g->second))
        return false;
    const SeekGridRange r = GridAroundExcitation(f->sweep_rate, f->delay_ms, f->initial, f->final_);
    ui::setCtrlVal(p, BATCH_PS_LOWERSWEEP, r.sweep_low);
    ui::setCtrlVal(p, BATCH_PS_UPPERSWEEP, r.sweep_high);
    ui::setCtrlVal(p, BATCH_PS_LOWERDELAY, r.delay_low_ms);
    ui::setCtrlVal(p, BATCH_PS_UPPERDELAY, r.delay_high_ms);
    g->second = gridOf(p);
    return true;
}

class WaitCursor {
public:
    WaitCursor() { ui::setWaitCursor(true); }
    ~WaitCursor() { ui::setWaitCursor(false); }
};

std::string fileName(const std::string& path) {
    const std::size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

// The queue panel's settings for one file.
SeekQueueSettings readSettings(int p) {
    SeekQueueSettings s;
    PhaseSeekSettings& g = s.grid;
    const double scale = isKhz(p) ? 1000 : 1;
    g.final_frequency = ui::ctrlDouble(p, BATCH_PS_FINALFREQ) * scale;
    g.initial_frequency = ui::ctrlDouble(p, BATCH_PS_INITFREQ) * scale;
    if (isKhz(p)) {
        const SweepRange r = SweepRangeFromTimes(g.final_frequency, g.initial_frequency,
                                                 ui::ctrlDouble(p, BATCH_PS2_HISWEEPTIME),
                                                 ui::ctrlDouble(p, BATCH_PS2_LOSWEEPTIME));
        g.sweep_low = r.low;
        g.sweep_high = r.high;
    } else {
        g.sweep_low = ui::ctrlDouble(p, BATCH_PS_LOWERSWEEP);
        g.sweep_high = ui::ctrlDouble(p, BATCH_PS_UPPERSWEEP);
    }
    g.sweep_pts = ui::ctrlInt(p, BATCH_PS_SWEEPPTS);
    g.delay_low_ms = ui::ctrlDouble(p, BATCH_PS_LOWERDELAY);
    g.delay_high_ms = ui::ctrlDouble(p, BATCH_PS_UPPERDELAY);
    g.delay_pts = ui::ctrlInt(p, BATCH_PS_DELAYPTS);
    g.fit = ui::ctrlDouble(p, BATCH_PS_FIT);
    g.init_c = ui::ctrlInt(p, BATCH_PS_INIT_C);
    g.iterate_c = ui::ctrlInt(p, BATCH_PS_ITERATE_C) != 0;
    g.use_delay_f = ui::ctrlInt(p, BATCH_PS_USEDELAYF) != 0 ? 1 : 0;
    s.truncations = ui::ctrlInt(p, BATCH_PS_TRUNC);
    s.zero_fills = ui::ctrlInt(p, BATCH_PS_FILLS);
    s.apodization = ui::ctrlInt(p, BATCH_PS_APOD);
    s.process = ui::ctrlInt(p, BATCH_PS_PROCESS);
    s.correct_roll = ui::ctrlInt(p, BATCH_PS_BASELINE) != 0;
    s.save_truncated = ui::ctrlInt(p, BATCH_PS_USETRUNCS) != 0;
    const int optimizer = ui::ctrlInt(p, BATCH_PS_OPTIMIZER);
    g.thread_steps = optimizer == kOptimizerThreadedGrid && !isKhz(p);
    g.threads = ui::ctrlInt(p, BATCH_PS_THREADS);
    if (optimizer == kOptimizerThreadedTasks) {
        s.optimiser = SeekOptimiser::Tasks;
        s.tasks.delay_major = ui::ctrlInt(p, BATCH_PS_MODE) != 0;
        s.tasks.score_mode = ui::ctrlInt(p, BATCH_PS_SCOREMODE);
        if (ui::ctrlInt(p, BATCH_PS_SWAP) != 0)
            std::swap(g.final_frequency, g.initial_frequency);
        // The kHz panel's tasks take the two rates as magnitudes (the model takes the sweep's
        // direction from the frequencies) and always score above fit x the largest magnitude.
        if (isKhz(p)) {
            g.sweep_low = std::fabs(g.sweep_low);
            g.sweep_high = std::fabs(g.sweep_high);
            s.tasks.threshold_of_largest = true;
        }
    }
    // The regions stored by the region panels' Done, when the panel's box for them is ticked.
    if (!isKhz(p) && ui::ctrlInt(p, BATCH_PS_USERANGES) != 0 && !PsRegionCentres.empty()) {
        s.region_centres.assign(PsRegionCentres.begin(), PsRegionCentres.end());
        s.region_width = ui::ctrlDouble(PsregPanelHandle, PSREG_MZWIDTH);
    } else if (isKhz(p) && ui::ctrlInt(p, BATCH_PS2_USERANGES2) != 0 && !PsRegionCentres.empty()) {
        s.region_centres.assign(PsRegionCentres.begin(), PsRegionCentres.end());
        s.region_width = ui::ctrlDouble(Psreg2PanelHandle, PSREG_MZWIDTH);
    } else if (isKhz(p) && ui::ctrlInt(p, BATCH_PS_USERANGES3) != 0 && !PsRegionPairs.empty()) {
        s.region_pairs.assign(PsRegionPairs.begin(), PsRegionPairs.end());
    }
    return s;
}

void resetResults(int p) {
    ui::deleteGraphPlot(p, BATCH_PS_GRAPH, -1, false);
    ui::setCtrlAttr(p, BATCH_PS_DISPLAY, ui::Attr::Dimmed, 1);
    ui::setCtrlVal(p, BATCH_PS_OPTDELAY, 0.0);
    ui::setCtrlVal(p, BATCH_PS_OPTSWEEP, 0.0);
    ui::setCtrlVal(p, BATCH_PS_BESTSCORE, -1.0);
    ui::setCtrlVal(p, BATCH_PS_OPTCTERM, 0.0);
    ui::setCtrlVal(p, BATCH_PS_OPTCTERM_2, 0);
}

void showOptimum(int p, const PhaseSeekResult& r) {
    ui::setCtrlVal(p, BATCH_PS_OPTSWEEP, r.opt_sweep);
    ui::setCtrlVal(p, BATCH_PS_OPTDELAY, r.opt_delay_ms);
    ui::setCtrlVal(p, BATCH_PS_BESTSCORE, r.best_score);
    ui::setCtrlVal(p, BATCH_PS_OPTCTERM, r.opt_cterm);
    ui::setCtrlVal(p, BATCH_PS_OPTCTERM_2, r.opt_cterm_deg);
}

// The task search's console lines: the scored regions' points, the largest magnitude and the
// threshold, and the time the tasks took.
void printTaskLines(int p, const SeekQueueSettings& s, const SeekFileOutcome& o, double seconds) {
    const char* range = !isKhz(p) ? "PS_range" : !s.region_centres.empty() ? "PS2_range2" : "PS2_range3";
    for (auto [lo, hi] : o.regions)
        std::printf("New %s. Minpoint = %lli. Maxpoint = %lli. \n", range, lo, hi);
    std::printf("Maxvalue is %f. Testfit = %f\n", o.tasks.largest, o.tasks.threshold);
    std::printf("Loop Done at time = %f\n", seconds);
}

std::string frequencyText(double value) {
    char text[48];
    std::snprintf(text, sizeof text, "%.10g", value);
    return text;
}

// The excitation frequencies of a file's script, put into the panel when the panel holds another
// pair: the window and the chirp model are those of the file's own excitation. A pair that
// matches in either order stays as entered (Swap decides the order). Returns the pair replaced
// (initial, final, in the panel's unit), or nothing when the panel was left as it was.
std::optional<std::pair<double, double>> takeScriptFrequencies(int p, const std::string& path) {
    const std::optional<ScriptFrequencies> f = ScriptExciteFrequencies(path);
    const double scale = isKhz(p) ? 1000 : 1;
    const double initial = ui::ctrlDouble(p, BATCH_PS_INITFREQ),
                 final_ = ui::ctrlDouble(p, BATCH_PS_FINALFREQ);
    if (!f || SameExciteFrequencies(initial * scale, final_ * scale, *f))
        return std::nullopt;
    ui::setCtrlVal(p, BATCH_PS_INITFREQ, f->initial / scale);
    ui::setCtrlVal(p, BATCH_PS_FINALFREQ, f->final_ / scale);
    return std::make_pair(initial, final_);
}

std::string number(double v) {
    char text[48];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

// What the run says of one file searched: the optimum where its scores show one, else why the
// best grid point is none; and where the file's own excitation lies outside the grid searched,
// or that the grid was centred on it.
std::string SeekFileLine(const std::string& name, const SeekFileOutcome& o, const ScriptFrequencies* centredOn) {
    std::string line = name + ": ";
    if (!o.judged || o.verdict.optimum)
        line += "optimum written to " + o.phase_file;
    else
        line += "no optimum in the grid searched (" + o.verdict.why + "); the best grid point (sweep rate " +
                number(o.result.opt_sweep) + " Hz/us, delay " + number(o.result.opt_delay_ms) +
                " ms) was written to " + o.phase_file + ": check it before phasing from it";
    if (!o.excitation_outside.empty())
        line += ". Note: " + o.excitation_outside;
    else if (centredOn)
        line += " (the grid centred on its script's " + number(centredOn->sweep_rate) + " Hz/us and " +
                number(centredOn->delay_ms) + " ms)";
    return line;
}

// One file: search, show the optimum, write the phase file; a skipped file is listed. Returns
// the line the word at the end of the run gives the file: where its result went.
std::string seekFile(int p, const std::string& path, bool debug) {
    WaitCursor wait;
    takeScriptFrequencies(p, path);
    const std::optional<ScriptFrequencies> script = ScriptExciteFrequencies(path);
    const bool gridFromScript = takeScriptGrid(p, script);
    std::atomic<int>& stop = stopFlagOf(p);
    PhaseSeekStopFlag = 0;
    PhaseSeekStopFlag2 = 0;
    resetResults(p);
    // The sequential optimiser shows 1 thread; the threaded ones the worker threads, whose
    // count picks the row of their step tables.
    const bool threaded = ui::ctrlInt(p, BATCH_PS_OPTIMIZER) != kOptimizerSequential;
    ui::setCtrlVal(p, BATCH_PS_THREADS, threaded ? passes::workerThreadCount() : 1);
    const SeekQueueSettings s = readSettings(p);
    const bool tasks = s.optimiser == SeekOptimiser::Tasks;
    if (tasks) { // the running values show where the tasks start
        ui::setCtrlVal(p, BATCH_PS_CURRSWEEP, std::min(s.grid.sweep_low, s.grid.sweep_high));
        ui::setCtrlVal(p, BATCH_PS_CURRDELAY, std::min(s.grid.delay_low_ms, s.grid.delay_high_ms));
    }
    const int grid = tasks ? (s.tasks.delay_major ? s.grid.delay_pts : s.grid.sweep_pts) + 1
                           : (s.grid.sweep_pts + 1) * (s.grid.delay_pts + 1);
    ui::setCtrlAttr(p, BATCH_PS_PROGRESS, ui::Attr::Max, static_cast<double>(std::max(1, grid)));
    ui::setCtrlVal(p, BATCH_PS_PROGRESS, 0.0);
    const SeekForm form = passes::workerThreadCount() > 1 ? SeekForm::RotationPool : SeekForm::RotationSingle;
    PhaseSeekHooks hooks;
    hooks.gridPoint = [&](const PhaseSeekPoint& g, const PhaseSeekResult& r) {
        ui::setCtrlVal(p, BATCH_PS_CURRSWEEP, g.sweep);
        ui::setCtrlVal(p, BATCH_PS_CURRDELAY, g.delay_ms);
        ui::setCtrlVal(p, BATCH_PS_CURRSCORE, g.score);
        showOptimum(p, r);
        ui::setCtrlVal(p, BATCH_PS_PROGRESS, static_cast<double>(g.index));
        if (debug)
            std::printf("Score = %f, Aterm = %f, Bterm = %f, Cterm = %f. \n", g.score, g.sweep,
                        g.delay_ms * 0.001, r.opt_cterm);
        ui::processSystemEvents();
    };
    hooks.stopRequested = [&] { return stop != 0 || ui::ctrlInt(p, BATCH_PS_BREAK) != 0; };
    PhaseTaskHooks taskHooks;
    taskHooks.stopRequested = hooks.stopRequested;
    taskHooks.taskDone = [&](int task, const PhaseTaskResult& r) {
        showOptimum(p, TaskOptimum(r, s.tasks.score_mode));
        ui::setCtrlVal(p, BATCH_PS_PROGRESS, static_cast<double>(r.tasks_done));
        if (debug)
            std::printf("ScoreIndex = %i, PhaseScoreArray[%i].bestscore = %f\n", task, task,
                        r.rows[static_cast<std::size_t>(task)][0].bestscore);
        ui::processSystemEvents();
    };
    // With "Visualize data" the best trace so far is shown in blue as the search improves it.
    std::function<void(const std::vector<double>&)> trace;
    if (ui::ctrlInt(p, BATCH_PS_VISUALIZE) != 0)
        trace = [p](const std::vector<double>& a) {
            ui::deleteGraphPlot(p, BATCH_PS_GRAPH, -1, false);
            ui::PlotOptions blue;
            blue.color = kBlue;
            ui::plotY(p, BATCH_PS_GRAPH, a.data(), static_cast<int>(a.size()), blue);
        };
    const auto started = std::chrono::steady_clock::now();
    if (debug && tasks && isKhz(p))
        std::printf("\n\nThread0PData.finalfreq = %f\n\n", s.grid.final_frequency);
    const SeekFileOutcome o = SeekQueueFile(path, s, form, hooks, trace, taskHooks);
    if (o.skipped) {
        ui::insertListItem(p, BATCH_PS_SKIPPED, -1, fileName(path) + ": " + o.reason, path);
        return fileName(path) + ": skipped (see \"Skipped files\")";
    }
    if (debug && tasks)
        printTaskLines(p, s, o,
                       std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
    ui::setCtrlVal(p, BATCH_PS_CENTERPOINT, static_cast<int>(o.window.centre));
    ui::setCtrlVal(p, BATCH_PS_LOWER, static_cast<int>(o.window.lower));
    ui::setCtrlVal(p, BATCH_PS_UPPER, static_cast<int>(o.window.upper));
    // The interactive seeker is given the same window.
    if (PhaseseekPanelHandle > 0 && ui::isValidPanel(PhaseseekPanelHandle)) {
        ui::setCtrlVal(PhaseseekPanelHandle, PHASESEEK_CENTERPOINT, static_cast<int>(o.window.centre));
        ui::setCtrlVal(PhaseseekPanelHandle, PHASESEEK_LOWER, static_cast<int>(o.window.lower));
        ui::setCtrlVal(PhaseseekPanelHandle, PHASESEEK_UPPER, static_cast<int>(o.window.upper));
    }
    showOptimum(p, o.result);
    ui::deleteGraphPlot(p, BATCH_PS_GRAPH, -1, false);
    if (!o.absorption.empty()) {
        // The kHz panel's task search shows its optimum in magenta, the others in blue.
        ui::PlotOptions line;
        line.color = isKhz(p) && tasks ? kMagenta : kBlue;
        ui::plotY(p, BATCH_PS_GRAPH, o.absorption.data(), static_cast<int>(o.absorption.size()), line);
    }
    if (debug && tasks) {
        for (std::size_t i = 0; i < o.tasks.rows.size(); ++i)
            std::printf("opt_sweep[%zu] = %f  opt_delay[%zu] = %f  bestscore[%zu] = %f\n", i,
                        o.tasks.rows[i][0].sweep, i, o.tasks.rows[i][0].delay, i,
                        o.tasks.rows[i][0].bestscore);
        std::printf("\nbest_sweep = %f  best_delay = %f  best_score = %f\n\n", o.result.opt_sweep,
                    o.result.opt_delay_ms * 0.001, o.result.best_score);
    }
    if (debug)
        std::printf("opt_sweep=%f\nopt_delay=%f\n", o.result.opt_sweep, o.result.opt_delay_ms);
    return SeekFileLine(fileName(path), o, gridFromScript && script ? &*script : nullptr);
}

// The word at the end of a run: that it ended, or was stopped with files left, and one line a
// file searched.
std::string BatchSeekEndText(const std::vector<std::string>& done, bool stoppedEarly) {
    std::string text = stoppedEarly ? "The run was stopped; the files not searched stay unchecked in the queue."
                                    : "The run has ended.";
    text += "\n" + std::to_string(done.size()) + (done.size() == 1 ? " file searched:" : " files searched:");
    for (const std::string& line : done)
        text += "\n" + line;
    return text;
}

bool anyUnchecked(int p, int count, int& first) {
    for (int i = 0; i < count; ++i) {
        bool checked = false;
        ui::isListItemChecked(p, BATCH_PS_FILES, i, checked);
        if (!checked) {
            first = i;
            return true;
        }
    }
    return false;
}

// Go: one unchecked file per pass until every file is checked or Break is pressed; files added
// and items unchecked meanwhile are seen at the next pass.
void runQueue(int p) {
    if (ui::ctrlInt(p, BATCH_PS_SWEEPPTS) < 1 || ui::ctrlInt(p, BATCH_PS_DELAYPTS) < 1) {
        ui::messagePopup("Operator Error", "\"Sweep Pts\" and \"Delay Pts\" must be at least 1.");
        return;
    }
    ui::setCtrlAttr(p, BATCH_PS_CLOSE, ui::Attr::Dimmed, 1);
    ui::setCtrlAttr(p, BATCH_PS_BREAKCTRL, ui::Attr::Dimmed, 0);
    ui::setCtrlVal(p, BATCH_PS_TIME, 0.0);
    ui::setCtrlVal(p, BATCH_PS_BREAK, 0);
    const bool debug = ui::ctrlInt(p, BATCH_PS_DEBUG) != 0;
    stopFlagOf(p) = 0;
    auto t0 = std::chrono::steady_clock::now();
    std::vector<std::string> done; // what became of each file searched
    bool stopped = false;
    for (;;) {
        ui::processSystemEvents();
        if (ui::ctrlInt(p, BATCH_PS_BREAK) != 0 || !ui::isValidPanel(p)) {
            stopped = true;
            break;
        }
        int n = 0;
        ui::getNumListItems(p, BATCH_PS_FILES, n);
        if (n == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            continue;
        }
        int item = -1;
        if (!anyUnchecked(p, n, item)) {
            ui::setCtrlAttr(p, BATCH_PS_PROGRESS, ui::Attr::Max, static_cast<double>(n));
            ui::setCtrlVal(p, BATCH_PS_PROGRESS, static_cast<double>(n));
            break;
        }
        ui::Value v;
        ui::getValueFromIndex(p, BATCH_PS_FILES, item, v);
        const std::string path = std::holds_alternative<std::string>(v) ? std::get<std::string>(v) : "";
        done.push_back(seekFile(p, path, debug));
        ui::checkListItem(p, BATCH_PS_FILES, item, true);
        const auto now = std::chrono::steady_clock::now();
        const double seconds = std::chrono::duration<double>(now - t0).count();
        ui::setCtrlVal(p, BATCH_PS_TIME, seconds);
        if (debug)
            std::printf("Time = %f\n", seconds);
        t0 = now;
        if (stopFlagOf(p) != 0) {
            stopped = true;
            break;
        }
    }
    if (!ui::isValidPanel(p))
        return;
    ui::setCtrlAttr(p, BATCH_PS_CLOSE, ui::Attr::Dimmed, 0);
    ui::setCtrlAttr(p, BATCH_PS_BREAKCTRL, ui::Attr::Dimmed, 1);
    // Go stays available while files are left (after a Break), so the queue can be resumed.
    int n = 0, left = -1;
    ui::getNumListItems(p, BATCH_PS_FILES, n);
    const bool filesLeft = anyUnchecked(p, n, left);
    ui::setCtrlAttr(p, BATCH_PS_GO, ui::Attr::Dimmed, filesLeft ? 0 : 1);
    // The panel shows the last file's optimum only: the run says that it ended and where each
    // file's result went.
    if (!done.empty())
        ui::messagePopup("Batch Phase Seeker", BatchSeekEndText(done, stopped && filesLeft));
}

bool running = false;

std::vector<double> tableColumn(int panel, int rows, int column) {
    std::vector<double> v;
    for (int r = 1; r <= rows; ++r) {
        ui::Value x = 0.0;
        ui::getTableCellVal(panel, PSREG_MZTABLE, r, column, x);
        v.push_back(std::holds_alternative<double>(x) ? std::get<double>(x)
                    : std::holds_alternative<int>(x)  ? std::get<int>(x)
                                                      : 0.0);
    }
    return v;
}

int tableRows(int panel) {
    int rows = 0;
    ui::getNumTableRows(panel, PSREG_MZTABLE, rows);
    return std::min(rows, ui::ctrlInt(panel, PSREG_REGIONS));
}

} // namespace

void LoadBatchPhaseSeekPanels() {
    load(BatchPsPanelHandle, BATCH_PS);
    load(BatchPs2PanelHandle, BATCH_PS2);
    load(PsregPanelHandle, PSREG);
    load(Psreg2PanelHandle, PSREG2);
    load(Psreg3PanelHandle, PSREG3);
}

void RunBatchPhaseSeeker() {
    LoadBatchPhaseSeekPanels();
    ui::displayPanel(BatchPsPanelHandle);
}

void RunBatchPhaseSeeker2() {
    LoadBatchPhaseSeekPanels();
    ui::displayPanel(BatchPs2PanelHandle);
}

void AddFilesToPhaseSeekQueue(int panel, const std::vector<std::string>& paths) {
    for (const std::string& path : paths)
        ui::insertListItem(panel, BATCH_PS_FILES, -1, fileName(path), path);
    // The panel shows the excitation of the first file whose script gives one, and says so when
    // that replaces what it held.
    for (const std::string& path : paths) {
        if (!ScriptExciteFrequencies(path))
            continue;
        if (const auto was = takeScriptFrequencies(panel, path)) {
            const std::string unit = isKhz(panel) ? " kHz" : " Hz";
            ui::messagePopup(
                "Batch Phase Seeker",
                "The script of " + fileName(path) + " gives Initial / Final Excite Frequency " +
                    frequencyText(ui::ctrlDouble(panel, BATCH_PS_INITFREQ)) + " / " +
                    frequencyText(ui::ctrlDouble(panel, BATCH_PS_FINALFREQ)) + unit + "; the panel held " +
                    frequencyText(was->first) + " / " + frequencyText(was->second) + unit +
                    ".\nEach file is searched with the excitation frequencies of its own script.");
        }
        break;
    }
    int n = 0;
    ui::getNumListItems(panel, BATCH_PS_FILES, n);
    ui::setCtrlAttr(panel, BATCH_PS_PROGRESS, ui::Attr::Max, static_cast<double>(std::max(1, n)));
    ui::setCtrlVal(panel, BATCH_PS_PROGRESS, 0.0);
    if (n > 0)
        ui::setCtrlAttr(panel, BATCH_PS_GO, ui::Attr::Dimmed, 0);
}

int BatchPhaseSeek_callback(int panel, int control, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT)
        return 0;
    switch (control) {
    case BATCH_PS_CLOSE:
        ui::hidePanel(panel);
        break;
    case BATCH_PS_BREAKCTRL:
        ui::setCtrlVal(panel, BATCH_PS_BREAK, 1);
        stopFlagOf(panel) = 1;
        break;
    case BATCH_PS_LOAD: {
        int count = 0;
        std::vector<std::string> paths;
        if (MultiFileSelectPopupinThread("*.dat", "*.dat; *.new", "Select Files to add to Queue", count,
                                         paths) == 1)
            AddFilesToPhaseSeekQueue(panel, paths);
        break;
    }
    case BATCH_PS_GO:
        if (running)
            break; // the run under way sees the list at its next pass
        running = true;
        runQueue(panel);
        running = false;
        break;
    default:
        break;
    }
    return 0;
}

int BatchPsPanel_callback(int panel, int event, void*, int, int) {
    if (event == ui::EVENT_CLOSE)
        ui::hidePanel(panel);
    return 0;
}

int ThermoLoad_callback(int panel, int, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT)
        return 0;
    std::string path;
    if (FileSelectPopupinThread(path, "Select File with Thermo Phase Parameters.", "*.txt", "*.*", 3) != 1)
        return 0;
    ReadReport report;
    const std::optional<ThermoPhaseSettings> s = ReadThermoPhaseSettings(path, report);
    for (const ReaderMessage& m : report.messages)
        ui::messagePopup(m.title, m.text);
    if (!s)
        return 0;
    if (s->lower_delay) {
        ui::setCtrlVal(panel, BATCH_PS_LOWERDELAY, *s->lower_delay);
        ui::setCtrlVal(panel, BATCH_PS_UPPERDELAY, *s->upper_delay);
    }
    if (s->initial_freq)
        ui::setCtrlVal(panel, BATCH_PS_INITFREQ, *s->initial_freq);
    if (s->final_freq)
        ui::setCtrlVal(panel, BATCH_PS_FINALFREQ, *s->final_freq);
    if (s->short_time) {
        ui::setCtrlVal(panel, BATCH_PS2_LOSWEEPTIME, *s->short_time);
        ui::setCtrlVal(panel, BATCH_PS2_HISWEEPTIME, *s->long_time);
    }
    return 0;
}

int UseRanges_callback(int panel, int control, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT || ui::ctrlInt(panel, control) == 0)
        return 0;
    LoadBatchPhaseSeekPanels();
    if (!isKhz(panel))
        ui::displayPanel(PsregPanelHandle);
    else
        ui::displayPanel(control == BATCH_PS_USERANGES3 ? Psreg3PanelHandle : Psreg2PanelHandle);
    return 0;
}

int PSRegions_callback(int panel, int, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT)
        return 0;
    const int want = std::max(0, ui::ctrlInt(panel, PSREG_REGIONS));
    int rows = 0;
    ui::getNumTableRows(panel, PSREG_MZTABLE, rows);
    if (rows < want)
        ui::insertTableRows(panel, PSREG_MZTABLE, -1, want - rows);
    else if (rows > want)
        ui::deleteTableRows(panel, PSREG_MZTABLE, want + 1, -1);
    return 0;
}

int PSRegLoad_callback(int panel, int, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT)
        return 0;
    std::string path;
    if (FileSelectPopupinThread(path, "Choose calibration reference file to use", "*.ref", "*.ref", 3) != 1)
        return 0;
    ui::deleteTableRows(panel, PSREG_MZTABLE, 1, -1);
    std::vector<double> values;
    ReadReport report;
    if (!ReadRegionReferenceFile(path, values, report)) {
        for (const ReaderMessage& m : report.messages)
            ui::messagePopup(m.title, m.text);
        ui::setCtrlVal(panel, PSREG_REGIONS, 0);
        return 0;
    }
    if (!values.empty())
        ui::insertTableRows(panel, PSREG_MZTABLE, -1, static_cast<int>(values.size()));
    for (std::size_t i = 0; i < values.size(); ++i)
        ui::setTableCellVal(panel, PSREG_MZTABLE, static_cast<int>(i) + 1, 1, values[i]);
    ui::setCtrlVal(panel, PSREG_REGIONS, static_cast<int>(values.size()));
    return 0;
}

int PSRegDone_callback(int panel, int, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT)
        return 0;
    ui::hidePanel(panel);
    const int rows = tableRows(panel);
    int caller = BatchPsPanelHandle, box = BATCH_PS_USERANGES;
    if (panel == Psreg3PanelHandle) {
        caller = BatchPs2PanelHandle;
        box = BATCH_PS_USERANGES3;
        ui::setCtrlVal(caller, BATCH_PS2_USERANGES2, 0);
        const std::vector<double> low = tableColumn(panel, rows, 1), high = tableColumn(panel, rows, 2);
        std::vector<std::pair<double, double>> pairs;
        for (int i = 0; i < rows; ++i)
            pairs.emplace_back(low[i], high[i]);
        StoreRegionPairs(pairs);
    } else {
        if (panel == Psreg2PanelHandle) {
            caller = BatchPs2PanelHandle;
            box = BATCH_PS2_USERANGES2;
            ui::setCtrlVal(caller, BATCH_PS_USERANGES3, 0);
        }
        StoreRegionCentres(tableColumn(panel, rows, 1));
    }
    if (rows == 0)
        ui::setCtrlVal(caller, box, 0);
    return 0;
}
