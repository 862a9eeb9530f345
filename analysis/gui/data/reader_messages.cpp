#include "analysis/gui/data/reader_messages.h"

#include "analysis/data/odyssey_reader.h"
#include "analysis/data/xcalibur_reader.h"

#include "platform/runtime/popups.h"

void ShowReaderMessages(const ReadReport& report) {
    for (const ReaderMessage& m : report.messages)
        ui::messagePopup(m.title, m.text);
}

int ShowReadReport(const ReadReport& report, int status) {
    ShowReaderMessages(report);
    return status;
}

int Get_Odyssey_Data(const std::string& path, SpectrumRecord& record) {
    ReadReport report;
    const int status = ReadOdysseyData(path, record, report);
    return ShowReadReport(report, status);
}

int Get_Xcalibur_Data(const std::string& path, SpectrumRecord& record, int scan) {
    ReadReport report;
    const int status = ReadXcaliburData(path, record, scan, report);
    return ShowReadReport(report, status);
}
