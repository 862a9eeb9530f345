#pragma once
// Stored FFTW wisdom and the background planner of the single-precision transforms.
//
// Transforms start on FFTW_ESTIMATE plans, which are made at once. With the plan store in use,
// a transform whose plan is already stored as wisdom (from an earlier session on this machine)
// gets the measured plan straight away, and every other size met is planned again with
// FFTW_MEASURE on a background thread; the better plan replaces the estimated one as soon as it
// exists and the wisdom file is rewritten. Commands never wait for a measurement: it runs in a
// program of its own (vantorix-fft-measure), whose wisdom turns into the plan here in a moment,
// because FFTW's planner is global to a process and a measurement would hold it for seconds.
// Only without that program is the measurement made in this process, where the first plan of
// a new size then waits while a measurement holds the planner.
//
// The file starts with a header naming the FFTW build and the machine; wisdom written by another
// FFTW build or on another machine, or that FFTW does not accept, is ignored.
#include <chrono>
#include <string>

namespace sig {

// The wisdom file in the user's configuration folder: $XDG_CONFIG_HOME (or ~/.config)
// /vantorix-analysis/fftw-wisdom. Empty when neither variable is set.
std::string defaultWisdomPath();

// Uses the wisdom stored at `path` (read now, when the header matches) and, with
// `improveInBackground`, measures better plans for the sizes met and stores them there.
// Replaces an earlier store (see stopPlanStore).
void usePlanStore(const std::string& path, bool improveInBackground);

// Stops the background planner (waiting for a measurement in progress), forgets the wisdom and
// drops the cached single-precision plans, so later transforms plan afresh with FFTW_ESTIMATE.
void stopPlanStore();

// At the program's end: ends a measurement in progress (killing the measuring program by its
// process id, so it does not keep the processors busy after the program has gone), stops the
// background planner before anything it uses is destroyed, and writes the wisdom measured in
// this session to the store's file. False when a measurement running in this process (no
// measuring program) had to be left to end with the process, or the file could not be written.
bool finishPlanStore();

// Waits until every size met so far has its measured plan; false when `limit` passes first or
// no background planner runs.
bool waitForImprovedPlans(std::chrono::milliseconds limit);

// The header line naming this FFTW build and machine, as written into the wisdom file.
std::string wisdomHeader();

} // namespace sig
