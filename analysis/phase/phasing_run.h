// The phasing run: turns the transient of the phased slot into an absorption-mode spectrum in
// one pass (background subtraction, excitation zeroing, truncation, DC removal, apodisation,
// zero-filling, the transform, the chirp parameters, the model, the zero-order search, the
// baseline roll), writing the dispersion into the second slot. The panel layer reads the PHASE
// panel into PhasingSettings, calls the run and shows what PhasingOutcome says.
#pragma once

#include "analysis/data/read_report.h"
#include "analysis/data/slot_table.h"
#include "analysis/phase/excite_conditions.h"
#include "analysis/phase/manual_phase_start.h"
#include "analysis/phase/zero_order_search.h"

#include <optional>
#include <string>
#include <vector>

// PROCESS ring values.
enum PhaseProcessMode {
    PHASE_PROCESS_NONE = 0,
    PHASE_PROCESS_MAGNITUDE = 1,
    PHASE_PROCESS_ABSORPTION = 2,
    PHASE_PROCESS_DIVISION = 3,
    // The transfer function from the second slot's transient (the stimulus) to the phased one
    // (the response): its magnitude in the phased slot, its phase in the second.
    PHASE_PROCESS_TRANSFER = 4,
};

// The PHASE panel's settings as the run reads them.
struct PhasingSettings {
    bool extra_point = true; // GO (on) or GO2 (off)
    bool basefile = false, baseline = false;
    int apod = 0; // 0 none, 1 Hann, 2 Hamming, 3 Blackman-Harris
    int process = PHASE_PROCESS_ABSORPTION;
    int trunc = 0, fills = 0;
    bool eswitch = false, autozero_det = false, autozero_ex = false;
    bool analytical = false, rollcorrect = false, process_excite = false;
    bool dispersion = false, apod_first = false;
    double xtra_data = 0, xtra_excite = 0; // s
    bool batch = false, manual = false, plus_ten = false, plus_one = false, nspeedy = false;
    bool pelk_polarity = false, pelk = false, inverse = false, special = false, test2 = false, test = false;
};

// The slots the run works on; `second` and `background` may be null.
struct PhasingSlots {
    SpectrumSlot* phased = nullptr;
    SpectrumSlot* second = nullptr;
    SpectrumSlot* background = nullptr;
};

struct PhasingOutcome {
    int status = 0;            // 0, 1 (BATCH, after the transform), -15 missing chirp parameters, -1 refused
    ReadReport report;         // messages to show, in order
    bool transformed = false;  // the phased slot now holds a spectrum (domain 1)
    bool magnitude = false;    // PROCESS 1: shown against frequency
    bool inverse_done = false; // the inverse path left a corrected transient
    bool background_used = false;  // the background was subtracted (box cleared, slot forgotten)
    bool manual_requested = false; // MANUAL: the manual panels were asked for
    // Result texts of the absorption path.
    bool texts = false;
    double score = 0, drop = 0, text_a = 0, text_b = 0;
    int c_degrees = 0;
    bool c_shift = false; // "C Shift" rather than "C Term"
    // Zoom of the result: to the m/z range of [low, high] Hz when set.
    std::optional<std::pair<double, double>> zoom_frequencies;
    bool zoom_from_script = false; // the range comes from the script of the phased file
    // The absorption path's conditions and the phase it applied (the model with the constant
    // found or stored; with MANUAL the model without a constant): the manual panels start there.
    std::optional<ChirpSolution> solution;
    ZeroOrderResult search;
    std::size_t window_first = 0, window_end = 0;
};

// The chirp parameters asked for when the record and the script do not give them: start and end
// frequency (kHz), sweep rate (Hz/us), delay (ms), extra point (0/1). Unset when cancelled.
struct PromptedChirp {
    double start_khz = 0, end_khz = 0, sweep_rate = 0, delay_ms = 0;
    int extra_point = 1;
};

// Why the process mode cannot run on these slots, or empty when it can: the complex division
// and the transfer function need the second slot taking part ("Display Dispersion Data"), and,
// when both hold transients, one of the same length. `second` is the second slot's record when
// one is loaded, else null. The run checks this before it touches either transient.
std::string ProcessModeRefusal(const PhasingSettings& settings, const SpectrumRecord& phased,
                               const SpectrumRecord* second);

// Runs the phasing. `csvPath` (NSPEEDY) receives the phase-scores table when not empty;
// `manual` replaces the script's excitation conditions when given.
PhasingOutcome RunPhasing(const PhasingSettings& settings, const PhasingSlots& slots,
                          const std::string& csvPath = {}, const ManualExcite* manual = nullptr);

// Subtracts the background transient from the phased one over the excitation (the points of
// the excitation event's time). 1 done; -1 point counts differ; -2 the excitation spans more
// points than the transient has; -3 the excitation time could not be read (message in
// `report`). Nothing is subtracted on a failure.
int SubtractFile(SpectrumSlot& phased, SpectrumSlot& background, ReadReport& report,
                 const ManualExcite* manual = nullptr);

// Writes the full scan's rows as the phase-scores CSV; false when the file cannot be written.
bool WritePhaseScores(const std::string& path, const std::vector<ScanRow>& rows);
