/*
 * Helpers for an unattended job's files: pairing data and parameter names, building and making job
 * folders, writing the error file a failed job leaves, and checking that the inputs read are the
 * ones taken. TakeJobInputs records both files' identities and change times, and SameJobInputs
 * later compares the names against that record. dataReadingPath reads through a held descriptor
 * when it can. ReadErrorOf reads a file to its end only to learn whether reading fails, going
 * through JobFileRead.
 */
#include "analysis/batch/jobs/job_files.h"

#include "analysis/batch/jobs/job_results.h"
#include "platform/text/control_escapes.h"
#include "platform/text/replacing_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

// ReadErrorOf reads only through this pointer, so assigning another function changes every read it
// makes.
ssize_t (*JobFileRead)(int fd, void* buffer, std::size_t size) = ::read;

const char* JobResultText(int code) {
    switch (code) {
    case kJobNoiseAboveThreshold:
        return "Peak Picking parameters too low. See Administrator.";
    case kJobNoCalibrationClass:
        return "No Suitable Calibration Class was found.";
    case kJobDataUnreadable:
        return "The data file could not be read.";
    case kJobParametersUnreadable:
        return "The job parameter file could not be read.";
    case kJobStepStopped:
        return "A processing step stopped the job.";
    case kJobFault:
        return "The job ended in an internal fault.";
    case kJobOutputsUnwritten:
        return "A result of the job could not be written.";
    case kJobNoPeaks:
        return "No Peaks Found in Search Region.";
    case kJobNotchBelowStart:
        return "Exclude Notch must be within the primary search range.";
    default:
        return "";
    }
}

// Only tests that ".dat" appears somewhere in the name, then swaps the last four characters for
// ".txt": "run.dat" gives "run.txt".
int CheckforDat(const std::string& name, std::string& out) {
    if (name.find(".dat") == std::string::npos)
        return -1;
    // The name holds ".dat", so it is at least four characters long.
    out = name.substr(0, name.size() - 4) + ".txt";
    return 1;
}

int CheckforTxt(const std::string& name, const std::vector<std::string>& list, int count) {
    for (int i = 0; i < count && i < static_cast<int>(list.size()); ++i)
        if (list[static_cast<std::size_t>(i)] == name)
            return 1;
    return -1;
}

// Compares year, month, day, hour, minute and second in turn. When b is earlier, a is overwritten
// with b and 1 is returned, so a caller that needs a unchanged passes a copy. Returns -1 when b is
// later and 0 when the two are equal.
int CompareFileTimes(int a[6], const int b[6]) {
    for (int i = 0; i < 6; ++i) {
        if (b[i] < a[i]) {
            for (int j = 0; j < 6; ++j)
                a[j] = b[j];
            return 1;
        }
        if (b[i] > a[i])
            return -1;
    }
    return 0;
}

std::string JoinJobFolder(const std::string& drive, const std::string& folder) {
    // The panel's folder texts may end with a separator; the path is the same either way.
    std::string joined = (fs::path(drive) / fs::path(folder)).lexically_normal().string();
    while (joined.size() > 1 && joined.back() == '/')
        joined.pop_back();
    return joined;
}

bool MakeJobFolder(const std::string& folder, std::string& why, int* error) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    // create_directories succeeds on a folder that already exists. The is_directory check catches
    // a path that is something else, which is reported as ENOTDIR when no error code was set.
    if (!ec && fs::is_directory(folder, ec))
        return true;
    const int e = ec ? ec.value() : ENOTDIR;
    why = "Cannot make the folder " + folder + ": " + std::strerror(e);
    if (error)
        *error = e;
    return false;
}

std::string JobNameOf(const std::string& dataFileName) {
    return dataFileName.size() > 4 ? dataFileName.substr(0, dataFileName.size() - 4) : std::string();
}

std::string ErrorFileText(int code, const std::vector<std::string>& fault) {
    std::string text = "Error Code = " + std::to_string(code) + "\n";
    // Only these two codes have a line of their own; the others are told by what the job's
    // steps reported.
    const bool explained = code == kJobNoiseAboveThreshold || code == kJobNoCalibrationClass;
    // For the two explained codes, a fault line that repeats this text is dropped below, so it
    // appears only once.
    const std::string known = explained ? JobResultText(code) : "";
    if (!known.empty())
        text += known + "\n";
    // Each fault stays on its line whatever the job's name holds.
    for (const std::string& line : fault)
        if (line != known)
            text += text::escapeControls(line) + "\n";
    return text;
}

bool PrintErrorFile(const std::string& failBase, int code, const std::vector<std::string>& fault,
                    std::string& why, int* error) {
    text::ReplacingFile file(failBase + "_err0r.txt");
    if (file.ok() && file.write(ErrorFileText(code, fault)) && file.commit())
        return true;
    // The failing step may leave errno at 0; EIO is reported then.
    const int e = errno ? errno : EIO;
    why = "Cannot write " + failBase + "_err0r.txt: " + std::strerror(e);
    if (error)
        *error = e;
    return false;
}

HeldDescriptor::~HeldDescriptor() {
    if (fd_ >= 0)
        ::close(fd_);
}

std::string JobInputs::dataReadingPath() const {
    if (dataFile && dataFile->fd() >= 0) {
        // The kernel's name for an open descriptor: opening it opens the file itself.
        const std::string held = "/proc/self/fd/" + std::to_string(dataFile->fd());
        struct stat st {};
        // stat follows the descriptor's link to the open file. When stat fails or the file is not
        // a regular file, the name is used instead.
        if (::stat(held.c_str(), &st) == 0 && S_ISREG(st.st_mode))
            return held;
    }
    return base + ".dat";
}

JobInputs TakeJobInputs(const std::string& inputBase) {
    JobInputs inputs;
    inputs.base = inputBase;
    inputs.data = RegularFileIdentityOf(inputBase + ".dat");
    inputs.param = RegularFileIdentityOf(inputBase + ".txt");
    inputs.dataChanged = RegularFileChangeTimeOf(inputBase + ".dat");
    inputs.paramChanged = RegularFileChangeTimeOf(inputBase + ".txt");
    return inputs;
}

namespace {

bool sameAsTaken(const std::string& path, const std::optional<FileIdentity>& taken, std::int64_t changed) {
    if (!SameFile(RegularFileIdentityOf(path), taken))
        return false;
    // A file with no recorded identity is judged by identity alone, as is one whose change time
    // was not known (negative).
    return !taken || changed < 0 || RegularFileChangeTimeOf(path) == changed;
}

} // namespace

bool SameJobInputs(const JobInputs& taken) {
    return sameAsTaken(taken.base + ".dat", taken.data, taken.dataChanged) &&
           sameAsTaken(taken.base + ".txt", taken.param, taken.paramChanged);
}

int ReadErrorOf(const std::string& path) {
    // A FIFO put at the name is never waited on, nor a link followed.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return errno;
    char buffer[1 << 16];
    int error = 0;
    // Reads to the end and discards the bytes. The result is 0 when the end is reached, otherwise
    // the errno of the first failing read, or EIO when errno was left at 0. An interrupted read is
    // retried.
    for (;;) {
        const ssize_t n = JobFileRead(fd, buffer, sizeof buffer);
        if (n > 0)
            continue;
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            error = errno ? errno : EIO;
        break;
    }
    ::close(fd);
    return error;
}
