/*
 * Runs Process Petro: builds the petroleum tables from the Kendrick arrays of PetroWorkspace,
 * writes them to the PETRO tab pages and times each stage to the console. Rows go from
 * CopytoProcessed2 through the class sums, the merge and a sort. The Processed and C tables come
 * from the rows; the Class and DBE tables come from the sorted rows. Cells are written before
 * looks and row heights, because writing moves the cells out while the table keeps its looks.
 */
#include "analysis/gui/petro/petro_table_callbacks.h"

#include "analysis/gui/petro/petro_handles.h"
#include "analysis/gui/petro/petro_sources.h"
#include "analysis/gui/petro/petro_table_writer.h"
#include "analysis/panels/petro/petro.h"
#include "analysis/panels/petro/petro_pages.h"
#include "analysis/panels/petro_panels.h"
#include "analysis/petro/petro_tables.h"
#include "platform/runtime/popups.h"
#include "platform/ui/events.h"
#include "platform/ui/panels.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <utility>

namespace {

using Clock = std::chrono::steady_clock;

// The format takes one double, the seconds elapsed since `since`; snprintf cuts a line longer than
// 127 characters.
void consoleDuration(const char* format, Clock::time_point since) {
    char line[128];
    std::snprintf(line, sizeof line, format, std::chrono::duration<double>(Clock::now() - since).count());
    ui::consoleWrite(line);
}

UserSymbols SymbolsInEffect() {
    return PetroFormulaSettings().userSymbols();
}

} // namespace

int ProcessPetro_Callback(int, int, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT)
        return 0;
    FormulaWorkspace* ws = PetroWorkspace();
    // Without a workspace or a loaded PETRO panel, the command does nothing.
    if (!ws || !ui::isValidPanel(PetroPanelHandle))
        return 0;
    ui::WaitCursor wait;
    ui::setCtrlAttr(PetroPanelHandle, PETRO_PROCESS, ui::Attr::Dimmed, 1);

    const Clock::time_point start = Clock::now();
    Clock::time_point step = start;
    std::vector<ProcessedPeak> rows = CopytoProcessed2(ws->arrays);
    consoleDuration("Copy to Process Tab calc take %f s \n", step);
    ui::consoleWrite("Finished CopytoProcessed.\n");
    step = Clock::now();
    double total = 0;
    // AddUpProcessed fills total, which the merge needs along with the class sums. The merge uses
    // the isotope symbols of the formula settings in effect.
    const std::vector<ClassSum> classes = AddUpProcessed(rows, total);
    MergeSumstoProcessed(classes, total, rows, SymbolsInEffect());
    consoleDuration("Add Process Tab calc take %f s \n", step);
    step = Clock::now();
    // Sorting after the merge puts the merged rows in order too, and every table below is built
    // from the sorted rows.
    std::sort(rows.begin(), rows.end(), ProcessedCompare);
    consoleDuration("Sort Process Tab calc take %f s \n", step);
    ui::consoleWrite("Started FillInProcessed.\n");
    step = Clock::now();
    PetroTable processed = ProcessedTable(rows);
    // The C distribution reads the Processed cells, which move into their control below.
    PetroTable carbon = ProcessCarbonNumData(processed);
    // Only the cells go in here; processed keeps its looks and heights for the two Apply calls
    // further down.
    WritePetroTableCells(ProcessedPanelHandle, PROCESSED_TABLE, processed);
    consoleDuration("Fill in Process Tab calc take %f s \n", step);
    ui::consoleWrite("FillInProcessed Done.\n");
    consoleDuration("Processed Tab calc takes %f s \n", start);

    step = Clock::now();
    WritePetroTable(ClassPanelHandle, CLASS_TABLE, ProcessClassData(rows));
    consoleDuration("Class Tab calc takes %f s \n", step);
    step = Clock::now();
    WritePetroTable(DbeNumPanelHandle, DBENUM_TABLE, ProcessDBENumData(rows));
    consoleDuration("DBEnum Tab calc takes %f s \n", step);
    step = Clock::now();
    // Counted before carbon is moved into WritePetroTable.
    const int carbonRows = static_cast<int>(carbon.rows.size());
    WritePetroTable(CarbonNumPanelHandle, CARBONNUM_TABLE, std::move(carbon));
    char line[96];
    std::snprintf(line, sizeof line, "Numrows = %i.  Num non isotope = %i.\n", static_cast<int>(rows.size()),
                  carbonRows);
    ui::consoleWrite(line);
    consoleDuration("Carbon num Tab calc takes %f s \n", step);
    // The "DBE Sum" emphasis and the spacing between series.
    step = Clock::now();
    ApplyPetroCellLooks(ProcessedPanelHandle, PROCESSED_TABLE, processed);
    consoleDuration("ChangeDBEsumText_toBlack takes %f s \n", step);
    step = Clock::now();
    ApplyPetroRowHeights(ProcessedPanelHandle, PROCESSED_TABLE, processed);
    consoleDuration("Insert Divider Processed calc takes %f s \n", step);

    // The four pages hidden by LoadPetroPanel appear only once every table is written.
    for (int page : {CarbonNumPanelHandle, ClassPanelHandle, DbeNumPanelHandle, ProcessedPanelHandle})
        ui::setPanelAttr(page, ui::Attr::Visible, 1);
    ui::consoleWrite("Processing done.\n");
    ui::setCtrlAttr(PetroPanelHandle, PETRO_MAKEEYECHART, ui::Attr::Visible, 1);
    ui::setCtrlAttr(PetroPanelHandle, PETRO_SAVE, ui::Attr::Dimmed, 0);
    return 0;
}

// The button has no command behind it: pressing it says so rather than doing nothing.
int SavePetroCallback(int, int, int event, void*, int, int) {
    if (event == ui::EVENT_COMMIT)
        ui::messagePopup("Save", "Saving the petroleum tables is not available here: the button has no "
                                 "action in this program.");
    return 0;
}
