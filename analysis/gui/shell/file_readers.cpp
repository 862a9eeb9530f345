/*
 * Adapts each format's reader to the common signature of the open commands. Readers that collect
 * their messages in a ReadReport hand that report and their status to ShowReadReport, whose result
 * is returned. The other readers are called directly and their status is passed straight through.
 */
#include "analysis/gui/shell/file_readers.h"

#include "analysis/data/bruker_reader.h"
#include "analysis/data/lcms_series.h"
#include "analysis/data/odyssey_reader.h"
#include "analysis/data/peak_list_reader.h"
#include "analysis/data/quarn_reader.h"
#include "analysis/data/standing_tof_reader.h"
#include "analysis/data/xcalibur_reader.h"
#include "analysis/gui/data/converted_binary_open.h"
#include "analysis/gui/data/quarn_open.h"
#include "platform/runtime/popups.h"

#include <memory>

int ReadQuarnFile(const std::string& path, SpectrumRecord& record) {
    return Get_Quarn_Data(path, record);
}

std::function<int()> ReadQuarnFileBeforeShowing(const std::string& path, SpectrumRecord& record) {
    // The QuarnRead is held in a shared_ptr so the returned step can be copied like any
    // std::function. The step keeps a reference to record, so the record must still exist when the
    // step is run.
    auto read = std::make_shared<QuarnRead>(ReadQuarnForOpen(path, record));
    return [read, &record] { return FinishQuarnOpen(*read, record); };
}

int ReadOdysseyFile(const std::string& path, SpectrumRecord& record) {
    return Get_Odyssey_Data(path, record);
}

int ReadBrukerFolder(const std::string& folder, SpectrumRecord& record) {
    ReadReport report;
    return ShowReadReport(report, Get_Bruker_Data(folder, record, report));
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

int ReadLcmsSeries(const std::vector<std::string>& paths, SpectrumRecord& record) {
    ReadReport report;
    return ShowReadReport(report, Get_Quarn_Lcms_Data(paths, record, report));
}

int ReadPeakListFile(const std::string& path, SpectrumRecord& record) {
    ReadReport report;
    std::string reading = path;
    return ShowReadReport(report, Get_Quarn_Peak_List(reading, record, report));
}

int ReadStandingTofFile(const std::string& path, SpectrumRecord& record) {
    std::string answer;
    // A prompt result of 0 counts as confirmed. The flag and the typed text go to
    // StandingTofBinWidth, whose result is the bin width handed to the reader.
    const bool confirmed =
        ui::promptPopup("Bin data for greater signal to noise",
                        "Please enter m/z size (between 0.1 and 100 m/z) for each bin", answer, 20) == 0;
    ReadReport report;
    return ShowReadReport(report,
                          Get_Standing_TOF(path, StandingTofBinWidth(confirmed, answer), record, report));
}

int CoaddWoxFiles(const std::vector<std::string>& paths, SpectrumRecord& record) {
    // The reader takes the file count as an int alongside the vector, so it is taken from the
    // vector's size.
    return Coadd_Wox_Data(paths, static_cast<int>(paths.size()), record);
}
