// The outputs of one unattended petroleum job, in one place: which files the job's switches
// ask for, the stem under which none of them (nor the job's moved inputs) would replace a file
// that is already there, the result of each write, and from those whether the job is
// processed or failed.
#pragma once

#include <string>
#include <vector>

// The output switches of the remote analysis panel.
struct JobOutputSwitches {
    bool peakList = false;       // "<stem>.pks"
    bool kendrick = false;       // "<stem>_preprocessed.csv"
    bool assigned = false;       // "<stem>_processed.csv", "_class.csv", "_dbe.csv"
    bool save3 = false;          // "<stem>_save3.csv"
    bool massErrorPlot = false;  // "<stem>Mass.jpg"
    bool snErrorPlot = false;    // "<stem>SN.jpg"
    bool spectrumPicture = true; // "<stem>.jpg"
};

enum class JobOutput {
    Spectrum,
    PeakList,
    Preprocessed,
    Processed,
    ClassTable,
    DbeTable,
    Save3,
    MassErrorPlot,
    SnErrorPlot,
};

inline constexpr JobOutput kAllJobOutputs[] = {
    JobOutput::Spectrum,  JobOutput::PeakList,      JobOutput::Preprocessed,
    JobOutput::Processed, JobOutput::ClassTable,    JobOutput::DbeTable,
    JobOutput::Save3,     JobOutput::MassErrorPlot, JobOutput::SnErrorPlot,
};

// What the output's file name adds to the stem (".jpg", "_dbe.csv", "Mass.jpg" ...).
const char* JobOutputSuffix(JobOutput output);

// The first stem folder/name, folder/name_1, folder/name_2 ... under which none of the names
// stem + suffix exists (nor a link of that name).
std::string FreeStemFor(const std::string& folder, const std::string& name,
                        const std::vector<std::string>& suffixes);

// The stem of a failed job in the fail folder: none of its inputs, its error file nor its
// picture replaces a file there.
std::string FreeFailStem(const std::string& failFolder, const std::string& name);
// The stem of a job tried again in the fail folder: the one its earlier try used, while that
// stem lies in the fail folder and holds no job's files (".dat", ".txt"); else a free one.
std::string FailStemOfRetry(const std::string& failFolder, const std::string& name,
                            const std::string& earlierFailBase);

class JobOutputsOwner {
public:
    // `earlierFailBase`: the stem an earlier try of this same job wrote its fail files under
    // (a job held and tried again); its failure replaces them rather than adding a set.
    JobOutputsOwner(const std::string& outputFolder, const std::string& failFolder,
                    const std::string& jobName, const JobOutputSwitches& switches,
                    const std::string& earlierFailBase = "");

    const std::string& outputBase() const { return outputBase_; }
    const std::string& failBase() const { return failBase_; }
    const JobOutputSwitches& switches() const { return switches_; }
    // The outputs the switches ask for, in the order the job writes them.
    const std::vector<JobOutput>& asked() const { return asked_; }
    // Where an output goes in the output folder.
    std::string path(JobOutput output) const { return outputBase_ + JobOutputSuffix(output); }

    // The output folder could not be made: `why` says why, and is the reason of every output
    // that then cannot be written (the writers themselves only find the folder missing).
    void outputFolderFailed(const std::string& why) { folderFault_ = why; }
    // The result of writing an output: `why` empty when it was written.
    void record(JobOutput output, bool written, const std::string& why = "");
    // True when every output asked for was recorded as written.
    bool complete() const;
    // One line for each output asked for that was not written: "Cannot write <path>: <why>"
    // (or "... was not written" for an output the job never came to).
    std::vector<std::string> faults() const;
    // The job's result: the steps' own result, or kJobOutputsUnwritten when the steps
    // succeeded but an output is missing.
    int result(int stepsResult) const;

private:
    JobOutputSwitches switches_;
    std::vector<JobOutput> asked_;
    std::string outputBase_, failBase_;
    std::string folderFault_;
    struct Written {
        JobOutput output;
        bool written;
        std::string why;
    };
    std::vector<Written> results_;
};
