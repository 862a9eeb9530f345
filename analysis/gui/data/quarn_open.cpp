#include "analysis/gui/data/quarn_open.h"

#include "analysis/batch/batch_globals.h"
#include "analysis/data/header_text.h"
#include "analysis/data/quarn_header.h"
#include "analysis/data/quarn_reader.h"
#include "analysis/data/slot_opening.h"
#include "analysis/data/slot_table.h"
#include "analysis/gui/batch/silent_batch.h"
#include "analysis/gui/data/acquisition_comment.h"
#include "analysis/gui/data/frequency_file_commands.h"
#include "analysis/gui/data/reader_messages.h"
#include "analysis/gui/phase/manual_phase_panel.h"
#include "analysis/gui/phase/zoom_exact.h"
#include "analysis/gui/workbench/plot_display.h"
#include "analysis/phase/phase_globals.h"
#include "analysis/workbench/settings/program_settings.h"
#include "platform/runtime/popups.h"
#include "platform/ui/panels.h"

namespace {

// Asks on the console how a file without a version was detected; nullopt for direct mode.
std::optional<HeterodyneAnswer> askDetectModeOnConsole() {
    ui::consoleWrite("Is this a\n");
    ui::consoleWrite("\t+) heterodyne experiment with reference frequence LOWER then signal frequency\n");
    ui::consoleWrite("\t-) heterodyne experiment with reference frequence HIGER then signal frequency\n");
    ui::consoleWrite("\tD) Direct mode experiment?\n");
    const std::string answer = ui::consoleReadLine("+/-/D? <D>");
    std::string word;
    for (char c : answer) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            if (word.empty())
                continue;
            break;
        }
        word.push_back(c);
    }
    if (word != "-" && word != "+") {
        ui::consoleWrite("\nDirect Mode\n");
        ui::consoleWrite("\n");
        return std::nullopt;
    }
    HeterodyneAnswer heterodyne;
    heterodyne.detectMode = word == "-" ? DETECT_NEGATIVE_HETERODYNE : DETECT_POSITIVE_HETERODYNE;
    ui::consoleWrite(word == "-" ? "\nNegative Heterodyne Mode\n" : "\nPositive Heterodyne Mode\n");
    heterodyne.referenceFrequency = parseReal(ui::consoleReadLine("\nWhat is the reference frequency?"));
    ui::consoleWrite("\n");
    return heterodyne;
}

// The index of a free slot other than `current`, or -1.
int freeSlotBesides(int current) {
    for (int i = 0; i < kSlotCount; ++i)
        if (i != current && panels[i].in_use == 0)
            return i;
    return -1;
}

// Hands the header's presets to the manual phasing panel and its comment to the comment panel.
void showHeaderExtras(const QuarnRead& read) {
    if (read.manualZero)
        SetManualPhaseZero(*read.manualZero);
    if (read.manualFirst) {
        double mantissa = 0;
        int exponent = 0;
        splitFirstOrder(*read.manualFirst, mantissa, exponent);
        SetManualPhaseFirst(mantissa, exponent);
    }
    if (read.manualZeroVal)
        SetManualPhaseZeroVal(*read.manualZeroVal);
    if (read.comment)
        SetAcquisitionComment(*read.comment);
}

// SED data: the real block stays in the current slot (the phased slot), the imaginary block
// fills a second slot (the dispersion slot), and both plots are set up for manual phasing.
// Both blocks were read before any slot changes, so a failure leaves the slot table as it was.
int setUpSedPairInSlots(SpectrumRecord& record, QuarnRead& read) {
    const int current = CurrentSlotIndex;
    if (freeSlotBesides(current) < 0) {
        ShowReaderMessage(TooManyFilesOpenMessage());
        return -1;
    }
    SedDataFlag = 1;
    phased_data = current;
    Initialize_Display(current, ui::mainPanel());

    const int other = Get_New_Panel(panels);
    SetCurrentSlot(other);
    SpectrumSlot& slot2 = panels[other];
    SpectrumRecord& r2 = slot2.spectrum;
    Set_Default_Parameters(r2);
    r2.description.clear();
    slot2.new_panel = 1;
    slot2.pan_step = 0;
    r2.parent_slot = -1;
    r2.source_kind = SOURCE_QUARN;
    r2.sed = 1;
    r2.phase_c = 0;
    r2.phase_degrees = 0;
    r2.phase_b = 0;
    r2.phase_intercept = 0;
    DispersionIndex = other;
    TransferParametersfromSpectrum(record, r2);
    r2.stored_points = record.stored_points;
    r2.data = std::move(read.second.data);
    if (read.storage == STORAGE_FLOAT64)
        record.imag64 = std::move(read.second.data64);
    Initialize_Display(other, ui::mainPanel());

    if (read.storage == STORAGE_FLOAT64) {
        SetGraphAttribute(1); // the second slot is current
        SetCurrentSlot(current);
        SetGraphAttribute(1);
        if (read.exciteRangeMissing)
            ui::messagePopup("File Input Error", "No Data Marker Found");
        if (read.exciteRange) {
            Zoomexact(read.exciteRange->first, read.exciteRange->second, panels[current], current);
            Zoomexact(read.exciteRange->first, read.exciteRange->second, slot2, other);
        }
        ShowSlotInMz(current);
        ShowSlotInMz(other);
        SetGraphAttribute(1);
        SedDataFlag = 0;
        SetCurrentSlot(current);
        SetGraphAttribute(1);
        ShowManualPhaseAndRecalculate();
        ActivatePlotWindow(current);
    } else {
        Update_Display(other);
        SetGraphAttribute(1);
        SedDataFlag = 0;
        SetCurrentSlot(current);
    }
    return 0;
}

// Whether the record is the current slot's spectrum (SED data then fill a pair of slots).
bool isCurrentSlotRecord(const SpectrumRecord& record) {
    const int current = CurrentSlotIndex;
    return current >= 0 && current < kSlotCount && &panels[current].spectrum == &record;
}

} // namespace

QuarnRead ReadQuarnForOpen(const std::string& path, SpectrumRecord& record) {
    SedDataFlag = 0;
    return ReadQuarnFile(path, record, isCurrentSlotRecord(record), askDetectModeOnConsole);
}

int FinishQuarnOpen(QuarnRead& read, SpectrumRecord& record) {
    const bool inSlotTable = isCurrentSlotRecord(record);
    showHeaderExtras(read);
    ShowReaderMessages(read.report);
    if (read.notQuarnFile && BatchSilentFlag)
        LeaveSilentBatchRun();
    if (read.status != 0)
        return -1;
    if (read.sed && inSlotTable)
        return setUpSedPairInSlots(record, read);
    if (read.frequencyData)
        ApplyHighMassStart(CurrentSlotIndex, HighMass);
    return 0;
}

int Get_Quarn_Data(const std::string& path, SpectrumRecord& record) {
    QuarnRead read = ReadQuarnForOpen(path, record);
    return FinishQuarnOpen(read, record);
}

int SetUpSedPair(SpectrumRecord& record, QuarnRead& read) {
    return setUpSedPairInSlots(record, read);
}
