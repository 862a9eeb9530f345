#include "analysis/data/reader_messages.h"

#include "platform/runtime/popups.h"

int ShowReadReport(const ReadReport& report, int status) {
    for (const ReaderMessage& m : report.messages)
        ui::messagePopup(m.title, m.text);
    return status;
}
