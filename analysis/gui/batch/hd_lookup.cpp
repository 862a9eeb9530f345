/*
 * Maintains the HDX target list in LOOKUP, one text line per target built by HdxTargetLine.
 * Targets arrive in two ways. ADDLOOKUP's Add turns its fields into one line. A workbook import
 * appends rows to six parallel lists on the LOOKUP_2 panel, after which getGroupData rebuilds
 * LOOKUP's list from all the rows held there. Cancelling or closing LOOKUP switches table lookup
 * off on BATCH_HD, undims the single-target controls and empties the list, while Done keeps the
 * list; both return to BATCH_HD.
 */
#include "analysis/gui/batch/hd_lookup.h"

#include "analysis/batch/hdx_target.h"
#include "analysis/batch/hdx_target_import.h"
#include "analysis/gui/batch/hd_batch_panel.h"
#include "analysis/gui/workbench/list_items.h"
#include "analysis/panels/hd/batch_hd.h"
#include "analysis/panels/hd/lookup.h"
#include "analysis/panels/hd_panels.h"
#include "platform/runtime/popups.h"
#include "platform/ui/events.h"
#include "platform/ui/panels.h"

#include <algorithm>
#include <filesystem>
#include <new>
#include <stdexcept>

namespace {

void closeLookup(bool cancel) {
    if (cancel) {
        ui::setCtrlVal(HdBatchPanelHandle, BATCH_HD_SCANTABLE, 0);
        toggleScanMassCtrl(HdBatchPanelHandle, false);
        ui::clearListCtrl(HdLookupPanelHandle, LOOKUP_LIST);
    }
    ui::hidePanel(HdLookupPanelHandle);
    ui::displayPanel(HdBatchPanelHandle);
}

void appendTarget(const HdxTarget& t) {
    const std::string line = HdxTargetLine(t);
    // The same line serves as label and value; firstTarget in the run parses the value back with
    // ParseHdxTargetLine.
    ui::insertListItem(HdLookupPanelHandle, LOOKUP_LIST, -1, line, line);
}

} // namespace

int ScanCallback(int, int control, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT)
        return 0;
    switch (control) {
    case LOOKUP_ADDLINE:
        // ADDLOOKUP is loaded once and reused while its handle is valid, so pressing Add Line
        // again only shows it.
        if (!ui::isValidPanel(HdAddLookupPanelHandle))
            HdAddLookupPanelHandle = ui::loadPanel(0, kHdUir, ADDLOOKUP);
        ui::displayPanel(HdAddLookupPanelHandle);
        break;
    case LOOKUP_CLEAR:
        // Empties LOOKUP's list only. LOOKUP_2 keeps earlier imports, so the next import brings
        // those rows back through getGroupData.
        ui::clearListCtrl(HdLookupPanelHandle, LOOKUP_LIST);
        break;
    case LOOKUP_DELLINE:
        // Walks from the end so that deleting item i leaves the indexes still to be checked
        // unchanged. With items 0 to 4 and items 1 and 3 checked, 3 goes first, then 1.
        for (int i = ListItemCount(HdLookupPanelHandle, LOOKUP_LIST) - 1; i >= 0; --i) {
            bool checked = false;
            ui::isListItemChecked(HdLookupPanelHandle, LOOKUP_LIST, i, checked);
            if (checked)
                ui::deleteListItem(HdLookupPanelHandle, LOOKUP_LIST, i, 1);
        }
        break;
    case LOOKUP_CANCEL:
        closeLookup(true);
        break;
    case LOOKUP_DONE:
        closeLookup(false);
        break;
    case LOOKUP_IMPORTFILE:
        Excel();
        break;
    default:
        break;
    }
    return 0;
}

int LookupCallback(int, int event, void*, int, int) {
    if (event == ui::EVENT_CLOSE)
        closeLookup(true);
    return 0;
}

int AddlookupCallback(int panel, int control, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT)
        return 0;
    // Each Add appends one target and leaves ADDLOOKUP open with its fields, so several targets
    // can be entered in a row.
    if (control == ADDLOOKUP_ADD) {
        HdxTarget t;
        t.minMz = ui::ctrlDouble(panel, ADDLOOKUP_MIN_MZ);
        t.maxMz = ui::ctrlDouble(panel, ADDLOOKUP_MAX_MZ);
        t.minCharge = ui::ctrlInt(panel, ADDLOOKUP_MINCHARGE);
        t.maxCharge = ui::ctrlInt(panel, ADDLOOKUP_MAXCHARGE);
        t.tolerance = ui::ctrlDouble(panel, ADDLOOKUP_TOL);
        t.nTerm = ui::ctrlInt(panel, ADDLOOKUP_NTERM);
        t.cTerm = ui::ctrlInt(panel, ADDLOOKUP_CTERM);
        ui::getCtrlString(panel, ADDLOOKUP_LABEL, t.label);
        appendTarget(t);
    } else if (control == ADDLOOKUP_DONE) {
        ui::discardPanel(panel);
        HdAddLookupPanelHandle = -1;
    }
    return 0;
}

int AddlookuppanelCallback(int panel, int event, void*, int, int) {
    if (event == ui::EVENT_CLOSE) {
        ui::discardPanel(panel);
        HdAddLookupPanelHandle = -1;
    }
    return 0;
}

namespace {

// What the temporary lists hold from earlier imports, which every import adds to.
std::size_t heldByTargetLists() {
    std::size_t held = 0;
    const int n = ListItemCount(HdLookupTempPanelHandle, LOOKUP_2_SEQUENCE);
    for (int i = 0; i < n; ++i) {
        std::string label;
        ui::getLabelFromIndex(HdLookupTempPanelHandle, LOOKUP_2_SEQUENCE, i, label);
        // Only the SEQUENCE labels are measured: the sum over them of HdxTargetListRowBytes of
        // each label's length is handed to the import as what is already held.
        held += HdxTargetListRowBytes(label.size());
    }
    return held;
}

} // namespace

int ImportHdxWorksheet(const std::string& path) {
    HdxImport imp;
    // A workbook never ends the program: one that needs more memory than there is is refused.
    try {
        imp = ImportHdxTargetWorkbook(path, heldByTargetLists());
    } catch (const std::bad_alloc&) {
        imp.status = -1;
    } catch (const std::length_error&) {
        imp.status = -1;
    }
    // A caught allocation or length error leaves the message empty, and that is what selects the
    // memory message here; a failure that came with its own message keeps it.
    if (imp.status != 0 && imp.message.empty())
        imp.message = "The workbook \"" + path + "\" cannot be read: there is not enough memory to read it.";
    if (imp.status != 0) {
        ui::messagePopup("Import Excel Worksheet", imp.message);
        return -1;
    }
    const int p = HdLookupTempPanelHandle;
    // Each row adds one item to each of the six lists, which keeps them equally long; MAXZ and
    // MINZ both get the same charge.
    for (const HdxImportRow& r : imp.rows) {
        ui::insertListItem(p, LOOKUP_2_MINMZ, -1, r.minMzText, r.minMz);
        ui::insertListItem(p, LOOKUP_2_MAXMZ, -1, r.maxMzText, r.maxMz);
        ui::insertListItem(p, LOOKUP_2_ERROR, -1, r.errorText, r.error);
        ui::insertListItem(p, LOOKUP_2_MAXZ, -1, r.chargeText, r.charge);
        ui::insertListItem(p, LOOKUP_2_MINZ, -1, r.chargeText, r.charge);
        ui::insertListItem(p, LOOKUP_2_SEQUENCE, -1, r.label(), r.label());
    }
    ui::messagePopup("Import Excel Worksheet", imp.message); // how many rows were read
    return 0;
}

void Excel() {
    ui::FileRequest request;
    request.title = "Import Excel Worksheet";
    // Laboratories keep target lists in both kinds of workbook; both are shown at first.
    request.defaultFileSpec = "*.xls *.xlsx";
    request.fileTypeList = "*.xls;*.xlsx";
    request.buttonLabel = ui::BUTTON_LOAD;
    std::string path;
    // Only an existing regular file is imported. getGroupData runs whatever the dialog returns,
    // and it replaces LOOKUP's list, targets entered through ADDLOOKUP included, with the LOOKUP_2
    // rows.
    if (ui::fileSelectPopup(request, path) == ui::FILE_EXISTING && std::filesystem::is_regular_file(path))
        ImportHdxWorksheet(path);
    getGroupData();
}

void getGroupData() {
    // Does nothing unless both LOOKUP and LOOKUP_2 are loaded.
    if (!ui::isValidPanel(HdLookupPanelHandle) || !ui::isValidPanel(HdLookupTempPanelHandle))
        return;
    ui::clearListCtrl(HdLookupPanelHandle, LOOKUP_LIST);
    const int p = HdLookupTempPanelHandle;
    // The temporary lists are filled a row at a time, so they are equally long; the shortest
    // bounds the loop all the same.
    const int n = std::min({ListItemCount(p, LOOKUP_2_MAXZ), ListItemCount(p, LOOKUP_2_MINMZ),
                            ListItemCount(p, LOOKUP_2_MAXMZ), ListItemCount(p, LOOKUP_2_ERROR)});
    const int labels = ListItemCount(p, LOOKUP_2_SEQUENCE);
    for (int i = 0; i < n; ++i) {
        // The label of column G, as the temporary SEQUENCE list holds it.
        std::string label = " ";
        if (i < labels)
            ui::getLabelFromIndex(p, LOOKUP_2_SEQUENCE, i, label);
        // Each target is built from four columns plus the label: MAXZ's value is the charge,
        // converted to int, and MINZ is not read.
        appendTarget(HdxTargetFromRow(ListItemValue(p, LOOKUP_2_MINMZ, i),
                                      ListItemValue(p, LOOKUP_2_MAXMZ, i),
                                      static_cast<int>(ListItemValue(p, LOOKUP_2_MAXZ, i)),
                                      ListItemValue(p, LOOKUP_2_ERROR, i), label));
    }
}
