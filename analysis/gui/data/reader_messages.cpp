/*
 * Shows a reader's ReadReport messages one by one in message popups and returns the reader's
 * status unchanged. This lets the Odyssey and Xcalibur open commands run a reader and report in
 * one line.
 */
#include "analysis/gui/data/reader_messages.h"

#include "analysis/data/odyssey_reader.h"
#include "analysis/data/xcalibur_reader.h"

#include "platform/runtime/popups.h"

#include <cstdio>
#include <cstdlib>

namespace {

// The scan the user types in; nullopt when the prompt is cancelled.
std::optional<long> askXcaliburScan(int last) {
    char text[64];
    std::snprintf(text, sizeof text, "This file contains %i files. Please choose one", last);
    std::string answer;
    // A non-zero return means the prompt was cancelled; the answer is limited to six characters.
    if (ui::promptPopup("Xcalibur RAW file contains Multple Files : Please Select One", text, answer, 6) != 0)
        return std::nullopt;
    // Text that is not a number parses as 0 through strtol and is passed to the reader unchecked.
    return std::strtol(answer.c_str(), nullptr, 10);
}

} // namespace

void ShowReaderMessage(const ReaderMessage& message) {
    ui::messagePopup(message.title, message.text);
}

void ShowReaderMessages(const ReadReport& report) {
    for (const ReaderMessage& m : report.messages)
        ShowReaderMessage(m);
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
    const int status = ReadXcaliburData(path, record, scan, askXcaliburScan, report);
    return ShowReadReport(report, status);
}
