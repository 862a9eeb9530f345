/*
 * Shows a reader's messages as popups in recorded order, passing the reader's status through
 * unchanged.
 */
#include "analysis/data/reader_messages.h"

#include "platform/runtime/popups.h"

void ShowReaderMessages(const ReadReport& report) {
    for (const ReaderMessage& m : report.messages)
        ui::messagePopup(m.title, m.text);
}

int ShowReadReport(const ReadReport& report, int status) {
    ShowReaderMessages(report);
    return status;
}
