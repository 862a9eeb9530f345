/*
 * Hands out RawFile objects through one swappable factory pointer. createRawFile calls whichever
 * factory is installed; until setRawFileFactory installs another, that factory yields a back end
 * that refuses every file when it is opened.
 */
#include "platform/rawfile/raw_file.h"

namespace rawfile {

namespace {

// No vendor component exists on this system: every file is refused at opening.
class UnavailableRawFile : public RawFile {
public:
    bool open(const std::string&, std::string& error) override {
        error = "The vendor's raw-file reader, which these files need, does not exist for Linux.";
        return false;
    }
    bool setCurrentController(int, int) override { return false; }
    int lastSpectrumNumber() override { return 0; }
    bool massListFromScanNum(int, MassList&) override { return false; }
    void close() override {}
};

std::unique_ptr<RawFile> createUnavailable() {
    return std::make_unique<UnavailableRawFile>();
}

// Starts at the refusing back end, and setRawFileFactory never stores null, so createRawFile can
// call it without a check.
Factory installed = &createUnavailable;

} // namespace

std::unique_ptr<RawFile> createRawFile() {
    return installed();
}

Factory setRawFileFactory(Factory factory) {
    const Factory previous = installed;
    installed = factory ? factory : &createUnavailable;
    return previous;
}

} // namespace rawfile
