/*
 * Names and tracks the output files of one job. The constructor turns the switches into the
 * ordered list of asked outputs. It then picks an output stem that is free for the job's inputs
 * and every asked suffix, and a fail stem that either reuses an earlier try's stem or is shortened
 * to fit the name limit. Each write is recorded in order. faults() looks only at the last record
 * of each asked output, and complete() and result() are built on faults(), so a later successful
 * write clears an earlier failure.
 */
#include "analysis/batch/jobs/job_outputs_owner.h"

#include "analysis/batch/jobs/job_results.h"

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

// Each enumerator has its own suffix; the empty string after the switch is reached only for a
// value outside the enumeration.
const char* JobOutputSuffix(JobOutput output) {
    switch (output) {
    case JobOutput::Spectrum:
        return ".jpg";
    case JobOutput::PeakList:
        return ".pks";
    case JobOutput::Preprocessed:
        return "_preprocessed.csv";
    case JobOutput::Processed:
        return "_processed.csv";
    case JobOutput::ClassTable:
        return "_class.csv";
    case JobOutput::DbeTable:
        return "_dbe.csv";
    case JobOutput::Save3:
        return "_save3.csv";
    case JobOutput::MassErrorPlot:
        return "Mass.jpg";
    case JobOutput::SnErrorPlot:
        return "SN.jpg";
    }
    return "";
}

std::string FreeStemFor(const std::string& folder, const std::string& name,
                        const std::vector<std::string>& suffixes) {
    const fs::path dir(folder);
    // True when any name stem + suffix is present; an error while reading the entry counts as
    // absent, since the status then reports no file.
    auto taken = [&](const std::string& stem) {
        for (const std::string& suffix : suffixes) {
            std::error_code ec;
            // A dangling link takes the name as much as a file does.
            if (fs::exists(fs::symlink_status(dir / (stem + suffix), ec)))
                return true;
        }
        return false;
    };
    std::string stem = name;
    // Example: with report.jpg already there, the stem report is taken, so report_1 is tried, then
    // report_2, until no suffix clashes.
    for (int n = 1; taken(stem); ++n)
        stem = name + "_" + std::to_string(n);
    return (dir / stem).string();
}

namespace {

constexpr std::size_t kNameMax = 255; // bytes of one file name

// `name` cut to at most `bytes`, never inside a UTF-8 character.
std::string cutName(const std::string& name, std::size_t bytes) {
    if (name.size() <= bytes)
        return name;
    // Steps back over UTF-8 continuation bytes (10xxxxxx) so the cut lands on the first byte of a
    // character, which is then left out; name[bytes] exists because size exceeds bytes.
    std::size_t end = bytes;
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80)
        --end;
    return name.substr(0, end);
}

} // namespace

std::string FreeFailStem(const std::string& failFolder, const std::string& name) {
    // A failed job must always find its place: the name is shortened so that every file of
    // the fail folder (the longest is the error file), with a "_<n>" that tells clashes
    // apart, stays within the file system's limit.
    const std::vector<std::string> suffixes = {".dat", ".txt", "_err0r.txt", ".jpg"};
    // The longest suffix is the ten bytes of "_err0r.txt", so with no clash the name is cut to 245
    // bytes.
    std::size_t longest = 0;
    for (const std::string& s : suffixes)
        longest = std::max(longest, s.size());
    const fs::path dir(failFolder);
    for (int n = 0;; ++n) {
        const std::string clash = n == 0 ? std::string() : "_" + std::to_string(n);
        // Example: n = 3 gives the clash "_3", so the name is cut to 255 - 10 - 2 = 243 bytes
        // before "_3" is added, keeping the longest file name at 255. The loop has no bound and
        // returns at the first n whose four names are all absent.
        const std::string stem = cutName(name, kNameMax - longest - clash.size()) + clash;
        bool taken = false;
        for (const std::string& suffix : suffixes) {
            std::error_code ec;
            taken = taken || fs::exists(fs::symlink_status(dir / (stem + suffix), ec));
        }
        if (!taken)
            return (dir / stem).string();
    }
}

JobOutputsOwner::JobOutputsOwner(const std::string& outputFolder, const std::string& failFolder,
                                 const std::string& jobName, const JobOutputSwitches& switches,
                                 const std::string& earlierFailBase)
    : switches_(switches) {
    // The order of these pushes is the order asked() reports and faults() lists; assigned asks for
    // three outputs at once.
    if (switches.peakList)
        asked_.push_back(JobOutput::PeakList);
    if (switches.kendrick)
        asked_.push_back(JobOutput::Preprocessed);
    if (switches.assigned) {
        asked_.push_back(JobOutput::Processed);
        asked_.push_back(JobOutput::ClassTable);
        asked_.push_back(JobOutput::DbeTable);
    }
    if (switches.save3)
        asked_.push_back(JobOutput::Save3);
    if (switches.massErrorPlot)
        asked_.push_back(JobOutput::MassErrorPlot);
    if (switches.snErrorPlot)
        asked_.push_back(JobOutput::SnErrorPlot);
    if (switches.spectrumPicture)
        asked_.push_back(JobOutput::Spectrum);
    // The job's inputs join its outputs when it is processed; in the fail folder they join
    // its error file and its picture.
    std::vector<std::string> names = {".dat", ".txt"};
    for (JobOutput o : asked_)
        names.push_back(JobOutputSuffix(o));
    // The output stem also avoids the inputs' .dat and .txt, since they are moved beside the
    // outputs under the same stem.
    outputBase_ = FreeStemFor(outputFolder, jobName, names);
    failBase_ = FailStemOfRetry(failFolder, jobName, earlierFailBase);
}

std::string FailStemOfRetry(const std::string& failFolder, const std::string& name,
                            const std::string& earlierFailBase) {
    // Parent paths are compared as written, not resolved. Only .dat and .txt are checked, so an
    // error file or picture left at the earlier stem is replaced by this try.
    if (!earlierFailBase.empty() && fs::path(earlierFailBase).parent_path() == fs::path(failFolder)) {
        std::error_code ec;
        bool jobThere = false;
        for (const char* ext : {".dat", ".txt"})
            jobThere = jobThere || fs::exists(fs::symlink_status(earlierFailBase + ext, ec));
        if (!jobThere)
            return earlierFailBase;
    }
    return FreeFailStem(failFolder, name);
}

void JobOutputsOwner::record(JobOutput output, bool written, const std::string& why) {
    // A failed write takes the folder fault as its reason when one was noted, in place of the
    // writer's own why; a written output keeps why as passed.
    results_.push_back({output, written, written || folderFault_.empty() ? why : folderFault_});
}

bool JobOutputsOwner::complete() const {
    return faults().empty();
}

std::vector<std::string> JobOutputsOwner::faults() const {
    std::vector<std::string> lines;
    for (JobOutput o : asked_) {
        // The last write of an output counts.
        const auto last =
            std::find_if(results_.rbegin(), results_.rend(), [o](const Written& w) { return w.output == o; });
        if (last == results_.rend())
            lines.push_back(path(o) + " was not written.");
        else if (!last->written)
            lines.push_back("Cannot write " + path(o) + (last->why.empty() ? "." : ": " + last->why));
    }
    return lines;
}

// A failure of the steps passes through unchanged even when outputs are missing; only a successful
// run is turned into kJobOutputsUnwritten (-9) by a missing output.
int JobOutputsOwner::result(int stepsResult) const {
    if (stepsResult != kJobSucceeded)
        return stepsResult;
    return complete() ? kJobSucceeded : kJobOutputsUnwritten;
}
