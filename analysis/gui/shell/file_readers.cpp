#include "analysis/gui/shell/file_readers.h"

#include "analysis/data/bruker_reader.h"
#include "analysis/gui/data/quarn_open.h"
#include "platform/runtime/popups.h"

int RefuseUnreadableKind(const std::string& kind, const std::string& path) {
    ui::messagePopup("File Input Error",
                     kind + " cannot be read by this version of Vantorix Analysis yet.\n\n" + path);
    return -1;
}

int ReadQuarnFile(const std::string& path, SpectrumRecord& record) {
    return Get_Quarn_Data(path, record);
}

int ReadOdysseyFile(const std::string& path, SpectrumRecord&) {
    return RefuseUnreadableKind("Odyssey data files", path);
}

int ReadBrukerFolder(const std::string& folder, SpectrumRecord& record) {
    ReadReport report;
    const int status = Get_Bruker_Data(folder, record, report);
    ShowReaderMessages(report);
    return status;
}

int ReadXcaliburFile(const std::string& path, SpectrumRecord&) {
    return RefuseUnreadableKind("Xcalibur RAW files", path);
}

int ReadBruntoFile(const std::string& path, SpectrumRecord&) {
    return RefuseUnreadableKind("Brunto binary files", path);
}

int ReadWoxFile(const std::string& path, SpectrumRecord&) {
    return RefuseUnreadableKind("Wox binary files", path);
}

int ReadLcmsSeries(const std::vector<std::string>& paths, SpectrumRecord&) {
    return RefuseUnreadableKind("LC-MS peak-list series", paths.empty() ? std::string() : paths.front());
}

int ReadPeakListFile(const std::string& path, SpectrumRecord&) {
    return RefuseUnreadableKind("Peak-list files", path);
}

int ReadStandingTofFile(const std::string& path, SpectrumRecord&) {
    return RefuseUnreadableKind("Standing TOF files", path);
}

int CoaddWoxFiles(const std::vector<std::string>& paths, SpectrumRecord&) {
    return RefuseUnreadableKind("Wox binary files", paths.empty() ? std::string() : paths.front());
}
