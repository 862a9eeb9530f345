// The readers the open commands call, one per file kind, each showing its reader's messages.
#pragma once

#include "analysis/data/spectrum_record.h"

#include <functional>
#include <string>
#include <vector>

// Each returns 0 with the record filled, or -1 after the failure's message.
int ReadQuarnFile(const std::string& path, SpectrumRecord& record);
// ReadQuarnFile in two halves: this call reads the file into the record and shows nothing, so
// it may run off the GUI thread while the plot window is built; the step it returns, run on
// the GUI thread, shows the messages and returns 0 or -1 as ReadQuarnFile does.
std::function<int()> ReadQuarnFileBeforeShowing(const std::string& path, SpectrumRecord& record);
int ReadOdysseyFile(const std::string& path, SpectrumRecord& record);
int ReadBrukerFolder(const std::string& folder, SpectrumRecord& record);
int ReadXcaliburFile(const std::string& path, SpectrumRecord& record);
int ReadBruntoFile(const std::string& path, SpectrumRecord& record);
int ReadWoxFile(const std::string& path, SpectrumRecord& record);
int ReadLcmsSeries(const std::vector<std::string>& paths, SpectrumRecord& record);
int ReadPeakListFile(const std::string& path, SpectrumRecord& record);
int ReadStandingTofFile(const std::string& path, SpectrumRecord& record);
int CoaddWoxFiles(const std::vector<std::string>& paths, SpectrumRecord& record);

