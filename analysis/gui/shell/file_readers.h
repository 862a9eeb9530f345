// The readers the open commands call, one per file kind, each showing its reader's messages.
#pragma once

#include "analysis/data/spectrum_record.h"

#include <string>
#include <vector>

// Each returns 0 with the record filled, or -1 after the failure's message.
int ReadQuarnFile(const std::string& path, SpectrumRecord& record);
int ReadOdysseyFile(const std::string& path, SpectrumRecord& record);
int ReadBrukerFolder(const std::string& folder, SpectrumRecord& record);
int ReadXcaliburFile(const std::string& path, SpectrumRecord& record);
int ReadBruntoFile(const std::string& path, SpectrumRecord& record);
int ReadWoxFile(const std::string& path, SpectrumRecord& record);
int ReadLcmsSeries(const std::vector<std::string>& paths, SpectrumRecord& record);
int ReadPeakListFile(const std::string& path, SpectrumRecord& record);
int ReadStandingTofFile(const std::string& path, SpectrumRecord& record);
int CoaddWoxFiles(const std::vector<std::string>& paths, SpectrumRecord& record);

