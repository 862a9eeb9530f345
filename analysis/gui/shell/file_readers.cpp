#include "analysis/gui/shell/file_readers.h"

#include "analysis/data/odyssey_reader.h"
#include "analysis/data/xcalibur_reader.h"
#include "analysis/gui/data/converted_binary_open.h"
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

int ReadOdysseyFile(const std::string& path, SpectrumRecord& record) {
    return Get_Odyssey_Data(path, record);
}

int ReadBrukerFolder(const std::string& folder, SpectrumRecord&) {
    return RefuseUnreadableKind("Bruker data folders", folder);
}

int ReadXcaliburFile(const std::string& path, SpectrumRecord& record) {
    return Get_Xcalibur_Data(path, record, 0);
}

int ReadBruntoFile(const std::string& path, SpectrumRecord& record) {
    return Get_Brunto_Data(path, record);
}

int ReadWoxFile(const std::string& path, SpectrumRecord& record) {
    return Get_Wox_Data(path, record);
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

int CoaddWoxFiles(const std::vector<std::string>& paths, SpectrumRecord& record) {
    return Coadd_Wox_Data(paths, static_cast<int>(paths.size()), record);
}
