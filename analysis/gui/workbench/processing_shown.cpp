/*
 * Runs the processing chain with a report whose showAtOnce hook is ShowReaderMessage, so each
 * message pops up as it arises.
 */
#include "analysis/gui/workbench/processing_shown.h"

#include "analysis/gui/data/reader_messages.h"
#include "analysis/workbench/processing/processing_chain.h"

int Process_Data(SpectrumRecord& record) {
    ReadReport report;
    report.showAtOnce = ShowReaderMessage;
    return Process_Data(record, report);
}
