// The results of an unattended petroleum job. 0 is success; the peak search's own failures
// pass through with their values (-10, -44 and the like).
#pragma once

enum JobResult {
    kJobSucceeded = 0,
    kJobDataUnreadable = -1,     // the data file could not be loaded
    kJobNoCalibrationClass = -2, // no series of an allowed class
    kJobFailed = -3,             // what ProcessDaemon returns for a failed job
    kJobParametersUnreadable = -4,
    kJobNotTaken = -5,         // the job's files were not the ones taken: left where they are
    kJobStepStopped = -6,      // a step stopped where the interactive command would have stopped
    kJobFault = -7,            // the job ended in an internal fault
    kJobNoPeaks = -8,          // the peak search found no peak in the job's range
    kJobOutputsUnwritten = -9, // a result the job was to write could not be written
    kJobNotchBelowStart = -10,
    kJobNoiseAboveThreshold = -44,
};

// The line of the error file that explains `code`, or "" for codes that have none.
const char* JobResultText(int code);
