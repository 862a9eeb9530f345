/*
 * Builds the "mergeCSV.uir" window, which gathers a list of CSV files, an output name and the
 * merge and sort commands into one panel definition. buildMergeCsvPanel fills a PanelDef from top
 * to bottom. Panel events go to MergeCsvPanelCallback and every button goes to MergeCsvCallback,
 * so that callback has to tell the buttons apart by control id. The registrar at the end hands the
 * builder over under the resource name.
 */
#include "analysis/panels/mergecsv/mergecsv.h"

#include "analysis/gui/batch/merge_csv_panel.h"
#include "analysis/panels/mergecsv_panels.h"
#include "platform/ui/resource_builders.h"

namespace {

ui::PanelDef buildMergeCsvPanel() {
    ui::PanelDef p =
        ui::makePanel(MERGECSV, "MERGECSV",
                      "Merge multiple CSV files into separate worksheets in an Excel workbook", 640, 430);
    p.callback = MergeCsvPanelCallback;
    ui::ControlDef files =
        ui::makeControl(MERGECSV_FILES, "MERGECSV_FILES", ui::CtrlKind::ListBox, "Files to Merge", 25, 10);
    files.type = ui::ValueType::String;
    files.width = 620;
    files.height = 220;
    p.controls.push_back(files);
    p.controls.push_back(
        ui::makeButton(MERGECSV_ADDFILES, "MERGECSV_ADDFILES", "__Add Files", 255, 10, MergeCsvCallback));
    // The output name starts as an empty string and ends at left 470 (10 + 460), so the Select
    // Target File button at left 480 sits just right of it, three units higher.
    ui::ControlDef out = ui::makeControl(MERGECSV_OUTFILE, "MERGECSV_OUTFILE", ui::CtrlKind::String,
                                         "Output Filename", 310, 10);
    out.type = ui::ValueType::String;
    out.value = std::string();
    out.width = 460;
    p.controls.push_back(out);
    p.controls.push_back(ui::makeButton(MERGECSV_SELECTTARGETFILE, "MERGECSV_SELECTTARGETFILE",
                                        "__Select Target File", 307, 480, MergeCsvCallback));
    p.controls.push_back(ui::makeButton(MERGECSV_MERGEFILES, "MERGECSV_MERGEFILES", "__Merge FIles", 350, 10,
                                        MergeCsvCallback));
    // A read-only slide with range 0 to 1 and value 0, so it shows nothing until something sets
    // it.
    ui::ControlDef progress = ui::makeControl(MERGECSV_FILESADDED, "MERGECSV_FILESADDED", ui::CtrlKind::Slide,
                                              "File Progress", 350, 130);
    progress.value = 0;
    progress.min = 0;
    progress.max = 1;
    progress.indicator = true;
    progress.width = 300;
    p.controls.push_back(progress);
    p.controls.push_back(ui::makeButton(MERGECSV_SORTREPORT, "MERGECSV_SORTREPORT", "Sort Report...", 390, 10,
                                        MergeCsvCallback));
    p.controls.push_back(
        ui::makeButton(MERGECSV_EXIT, "MERGECSV_EXIT", "__Exit", 390, 540, MergeCsvCallback));
    return p;
}

// A namespace-scope registrar object, constructed during static initialisation, that passes
// buildMergeCsvPanel with kMergeCsvUir.
ui::PanelRegistrar reg(kMergeCsvUir, &buildMergeCsvPanel);

} // namespace
