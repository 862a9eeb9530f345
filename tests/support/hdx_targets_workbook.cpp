/*
 * Builds an .xlsx target list by running a Python script through runPython, with the row count and
 * output path spliced into the script text as literals. The workbook has one sheet whose rows
 * start at 3. Every G cell refers to shared string 0, and columns L to O hold numbers for each
 * row.
 */
#include "support/hdx_targets_workbook.h"

#include "support/python_script.h"

namespace testsupport {

bool writeSharedLabelTargets(const std::string& path, int rows) {
    // Row r gets L = (400 + r).5 and M = (401 + r).5, so row 3 gives 403.5 and 404.5; N is 0.5 and
    // O is 2 on every row. Returns true only when Python exited with 0.
    return runPython(R"(
import zipfile
rows, out = )" + std::to_string(rows) +
                     ", \"" + path + R"("
ns = 'xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"'
with zipfile.ZipFile(out, 'w', zipfile.ZIP_DEFLATED) as z:
    z.writestr('xl/workbook.xml', '<workbook ' + ns + ' xmlns:r="r"><sheets><sheet name="T" r:id="rId1"/></sheets></workbook>')
    z.writestr('xl/_rels/workbook.xml.rels', '<Relationships><Relationship Id="rId1" Target="worksheets/sheet1.xml"/></Relationships>')
    z.writestr('xl/sharedStrings.xml', '<sst ' + ns + '><si><t>' + 'PEPTIDE' * 4681 + '</t></si></sst>')
    cells = ''.join('<row r="%d"><c r="G%d" t="s"><v>0</v></c><c r="L%d"><v>%d.5</v></c><c r="M%d"><v>%d.5</v></c>'
                    '<c r="N%d"><v>0.5</v></c><c r="O%d"><v>2</v></c></row>' % (r, r, r, 400 + r, r, 401 + r, r, r)
                    for r in range(3, 3 + rows))
    z.writestr('xl/worksheets/sheet1.xml', '<worksheet ' + ns + '><sheetData>' + cells + '</sheetData></worksheet>')
)")
        .ok;
}

} // namespace testsupport
