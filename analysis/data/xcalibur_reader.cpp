/*
 * Reads one scan's mass list from a raw file through platform/rawfile. OpenRawFile creates the
 * RawFile, selects the mass spectrometer's first controller after a successful open, and closes
 * the file when it goes. Both entry points open the file and ask for its last spectrum number.
 * ReadXcaliburData then takes the scan it was given, the only scan, or the chooser's pick, and
 * copies that scan's m/z and intensity lists into the record.
 */
#include "analysis/data/xcalibur_reader.h"

#include "platform/rawfile/raw_file.h"

#include <memory>

namespace {

constexpr int kMassSpectrometer = 0;
constexpr int kFirstController = 1;

// The file opened with the mass spectrometer's data selected, closed when it goes.
class OpenRawFile {
public:
    bool open(const std::string& path, std::string& error) {
        file_ = rawfile::createRawFile();
        if (!file_->open(path, error))
            return false;
        // Set only after a successful open, so a file that failed to open is not closed.
        opened_ = true;
        file_->setCurrentController(kMassSpectrometer, kFirstController);
        return true;
    }
    ~OpenRawFile() {
        if (opened_)
            file_->close();
    }
    rawfile::RawFile& operator*() { return *file_; }
    rawfile::RawFile* operator->() { return file_.get(); }

private:
    std::unique_ptr<rawfile::RawFile> file_;
    bool opened_ = false;
};

// The scan the caller's chooser names; 0 when the choice is cancelled (or nobody can choose).
int chooseScan(int last, const ScanChooser& choose, ReadReport& report) {
    const std::optional<long> chosen = choose ? choose(last) : std::nullopt;
    if (!chosen)
        return 0;
    // A number out of range still leads to a read: 0 or last + 1 gives scan 1 with a warning,
    // whereas a cancelled choice returns 0, which the caller treats as nothing to read.
    if (*chosen > last || *chosen < 1) {
        report.warn("Scan Number sleceted does not exist", "Scan 1 was chosen instead.");
        return 1;
    }
    return static_cast<int>(*chosen);
}

} // namespace

int GetNumberFilesinRaw(const std::string& path) {
    OpenRawFile file;
    std::string error;
    if (!file.open(path, error))
        return 0;
    const int last = file->lastSpectrumNumber();
    return last > 0 ? last : 0;
}

int ReadXcaliburData(const std::string& path, SpectrumRecord& record, int scan, const ScanChooser& choose,
                     ReadReport& report) {
    OpenRawFile file;
    std::string error;
    if (!file.open(path, error))
        return report.fail("File Input Error",
                           "Xcalibur RAW files cannot be read on this system. " + error + "\n\n" + path);
    const int last = file->lastSpectrumNumber();
    if (last < 1)
        return report.fail("File Input Error", "The file " + path + " holds no scans.");
    if (scan == 0)
        scan = last == 1 ? 1 : chooseScan(last, choose, report);
    if (scan == 0)
        return -1;

    rawfile::MassList list;
    // Lists of different lengths are refused before the record is touched, so x_data and data pair
    // point for point.
    if (!file->massListFromScanNum(scan, list) || list.mz.empty() || list.mz.size() != list.intensity.size())
        return report.fail("File Input Error",
                           "Scan " + std::to_string(scan) + " of " + path + " holds no mass list.");

    Set_Default_Parameters(record);
    record.domain = DOMAIN_MASS_LIST;
    record.point_count = static_cast<int32_t>(list.mz.size());
    record.data.assign(list.intensity.begin(), list.intensity.end());
    record.x_data = std::move(list.mz);
    record.data64.clear();
    record.imag64.clear();
    return 0;
}
