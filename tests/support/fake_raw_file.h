// A stand-in for the vendor's raw-file component: it records the calls made and serves a mass
// list of `entries` points for any scan up to `lastScan`.
#pragma once

#include "platform/rawfile/raw_file.h"

#include <string>
#include <vector>

struct FakeRaw {
    int lastScan = 1;
    std::size_t entries = 3;
    std::vector<std::string> calls;
    int scanRead = 0;
};

// The state the stand-in serves and records; reset when a ScopedFakeRawFiles starts.
extern FakeRaw fakeRaw;

// Makes every raw file opened while it lives the stand-in.
class ScopedFakeRawFiles {
public:
    ScopedFakeRawFiles();
    ~ScopedFakeRawFiles();
    ScopedFakeRawFiles(const ScopedFakeRawFiles&) = delete;
    ScopedFakeRawFiles& operator=(const ScopedFakeRawFiles&) = delete;

private:
    rawfile::Factory previous_ = nullptr;
};
