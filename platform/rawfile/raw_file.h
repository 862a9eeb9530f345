// Vendor raw files of many scans (Thermo Xcalibur ".raw"): the calls a reader makes on the
// vendor's raw-file component, behind an interface. The vendor ships that component for
// Windows only; the back end here reports that such files cannot be read on this system.
// Tests install a back end of their own.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace rawfile {

// One scan's mass list: m/z and intensity pairs (profile data, no filter, no cut-off).
struct MassList {
    std::vector<double> mz;
    std::vector<double> intensity;
};

class RawFile {
public:
    virtual ~RawFile() = default;
    // Opens the file; false with the reason in `error`.
    virtual bool open(const std::string& path, std::string& error) = 0;
    // Selects the controller whose data the calls below return (type 0: mass spectrometer).
    virtual bool setCurrentController(int type, int number) = 0;
    // The number of the last scan; scans are numbered from 1.
    virtual int lastSpectrumNumber() = 0;
    // The mass list of scan `scan`; false when the scan gives none.
    virtual bool massListFromScanNum(int scan, MassList& out) = 0;
    virtual void close() = 0;
};

using Factory = std::unique_ptr<RawFile> (*)();

// A raw-file object of the installed back end.
std::unique_ptr<RawFile> createRawFile();
// Installs a back end (nullptr: the system's own); returns the previous one.
Factory setRawFileFactory(Factory factory);

} // namespace rawfile
