/*
 * A raw-file double that logs each call in the global fakeRaw and serves a synthetic mass list for
 * whatever scan is asked. ScopedFakeRawFiles installs the factory that makes these doubles and
 * resets fakeRaw. On destruction it puts back the previous factory.
 */
#include "support/fake_raw_file.h"

#include <memory>

FakeRaw fakeRaw;

namespace {

class FakeRawFile : public rawfile::RawFile {
public:
    bool open(const std::string& path, std::string&) override {
        fakeRaw.calls.push_back("open " + path);
        return true;
    }
    bool setCurrentController(int type, int number) override {
        fakeRaw.calls.push_back("controller " + std::to_string(type) + " " + std::to_string(number));
        return true;
    }
    int lastSpectrumNumber() override { return fakeRaw.lastScan; }
    // The m/z values are offset by the scan number, so a test can tell which scan was served. The
    // values are appended to out without clearing it first.
    bool massListFromScanNum(int scan, rawfile::MassList& out) override {
        fakeRaw.scanRead = scan;
        for (std::size_t i = 0; i < fakeRaw.entries; ++i) {
            out.mz.push_back(100.0 + 0.001 * static_cast<double>(i) + scan);
            out.intensity.push_back(1e6 + static_cast<double>(i) + 0.25);
        }
        return true;
    }
    void close() override { fakeRaw.calls.push_back("close"); }
};

std::unique_ptr<rawfile::RawFile> makeFake() {
    return std::make_unique<FakeRawFile>();
}

} // namespace

// previous_ takes the old factory while the new one is installed, and only then is the shared
// state reset.
ScopedFakeRawFiles::ScopedFakeRawFiles() : previous_(rawfile::setRawFileFactory(&makeFake)) {
    fakeRaw = FakeRaw{};
}

ScopedFakeRawFiles::~ScopedFakeRawFiles() {
    rawfile::setRawFileFactory(previous_);
}
