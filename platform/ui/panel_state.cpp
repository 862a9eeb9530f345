// Saving every control value of a panel under a state index in a file, and restoring it.
#include "platform/ui/panel_snapshot.h"
#include "platform/ui/panel_state_format.h"
#include "platform/ui/panel_state_text.h"
#include "platform/ui/panel_store.h"
#include "platform/ui/panels.h"

#include <algorithm>
#include <map>

namespace ui {

using detail::Control;

namespace {

std::string join(std::initializer_list<std::string> fields) {
    std::string line;
    for (const std::string& field : fields)
        line += (line.empty() ? "" : "\t") + field;
    return line;
}

// Writes one control's lines, each starting with the control's id and a tag; buttons, timers,
// graphs and decorations write none.
void saveControl(const Control& c, std::vector<std::string>& lines) {
    std::string id = std::to_string(c.def.id);
    switch (c.def.kind) {
    case CtrlKind::Ring:
        lines.push_back(join({id, "index", std::to_string(c.index)}));
        break;
    case CtrlKind::ListBox:
        // The count line comes first because recalling it clears the list and resets its index to
        // -1. The item lines then rebuild the list, and the index line comes last, since an index
        // is only accepted below the number of items already restored.
        lines.push_back(join({id, "items", std::to_string(c.items.size())}));
        for (const detail::ListItem& item : c.items)
            lines.push_back(join({id, "item", item.checked ? "1" : "0", detail::encodeStateValue(item.value),
                                  detail::encodeStateValue(item.label)}));
        lines.push_back(join({id, "index", std::to_string(c.index)}));
        break;
    case CtrlKind::Table:
        // The rows line comes before the cell lines so that recall resizes the table before its
        // cells are set; each cell line carries its row and column.
        lines.push_back(join({id, "rows", std::to_string(c.cells.size())}));
        for (std::size_t r = 0; r < c.cells.size(); ++r)
            for (std::size_t k = 0; k < c.cells[r].size(); ++k)
                lines.push_back(join({id, "cell", std::to_string(r), std::to_string(k),
                                      detail::encodeStateValue(c.cells[r][k])}));
        break;
    case CtrlKind::Tab:
        lines.push_back(join({id, "value", detail::encodeStateValue(Value(c.activePage))}));
        break;
    case CtrlKind::CommandButton:
    case CtrlKind::PictureButton:
    case CtrlKind::Timer:
    case CtrlKind::Graph:
    case CtrlKind::Decoration:
        break;
    default:
        lines.push_back(join({id, "value", detail::encodeStateValue(c.value)}));
        break;
    }
}

// Any text that stoi rejects, or one beyond int's range, gives the fallback.
int toInt(const std::string& text, int fallback) {
    try {
        return std::stoi(text);
    } catch (...) {
        return fallback;
    }
}

// The most rows a table's "rows" line may ask for: as many as the block's cell lines reach
// (a saved table writes every cell of every row), or, for a table saved without cells, one per
// line of the block. A damaged or hostile count never makes more rows than the file holds.
std::map<int, int> rowLimits(const std::vector<std::vector<std::string>>& lines) {
    std::map<int, int> limits;
    std::map<int, bool> hasCells;
    for (const auto& f : lines) {
        if (f.size() < 5 || f[1] != "cell")
            continue;
        const int id = toInt(f[0], -1);
        const int row = toInt(f[2], -1);
        hasCells[id] = true;
        // Only rows below the block's line count can raise a limit, so cells at rows 0, 1 and 2
        // give that table a limit of 3, whatever its rows line says.
        if (row >= 0 && row < static_cast<int>(lines.size()))
            limits[id] = std::max(limits[id], row + 1);
    }
    for (const auto& f : lines)
        if (f.size() >= 3 && f[1] == "rows" && !hasCells[toInt(f[0], -1)])
            limits[toInt(f[0], -1)] = static_cast<int>(lines.size());
    return limits;
}

// Applies one saved line to its control; lines of unknown controls or malformed lines are
// skipped, so a state saved by an older panel still restores what matches.
void recallLine(detail::Panel& panel, const std::vector<std::string>& f, const std::map<int, int>& rowLimit) {
    // A line needs at least the id, the tag and one value; lines naming no control of this panel
    // are dropped.
    if (f.size() < 3)
        return;
    Control* c = detail::findControl(panel.handle, toInt(f[0], -1));
    if (!c)
        return;
    const std::string& tag = f[1];
    if (tag == "value") {
        if (auto v = detail::decodeStateValue(f[2]))
            detail::storeValue(*c, *v);
    } else if (tag == "index") {
        // An index outside -1 up to the last restored item leaves the current one unchanged.
        int index = toInt(f[2], -1);
        if (index >= -1 && index < static_cast<int>(c->items.size()))
            c->index = index;
    } else if (tag == "items") {
        // The saved count is not used; the list holds whatever item lines follow.
        c->items.clear();
        c->index = -1;
    } else if (tag == "item" && f.size() >= 5) {
        auto value = detail::decodeStateValue(f[3]);
        auto label = detail::decodeStateValue(f[4]);
        if (value && label && std::holds_alternative<std::string>(*label))
            c->items.push_back({std::get<std::string>(*label), *value, f[2] == "1"});
    } else if (tag == "rows" && c->def.kind == CtrlKind::Table) {
        const auto limit = rowLimit.find(c->def.id);
        // A table with no limit entry gets 0 rows; "rows 1000000" with cells reaching row 2
        // becomes 3.
        int rows = std::clamp(toInt(f[2], 0), 0, limit == rowLimit.end() ? 0 : limit->second);
        int have = static_cast<int>(c->cells.size());
        if (rows > have)
            insertTableRows(panel.handle, c->def.id, -1, rows - have);
        else if (rows < have)
            deleteTableRows(panel.handle, c->def.id, rows + 1, -1);
    } else if (tag == "cell" && f.size() >= 5) {
        // Negative or unparsable numbers come out as -1, which wraps to the largest size_t and
        // fails the bounds check below, as do cells outside the table's current size.
        std::size_t r = toInt(f[2], -1), k = toInt(f[3], -1);
        auto value = detail::decodeStateValue(f[4]);
        if (value && r < c->cells.size() && k < c->cells[r].size())
            c->cells[r][k] = *value;
    }
}

// Applies saved lines to the panel's controls and shows what they now hold.
void recallLines(detail::Panel& panel, const std::vector<std::string>& saved) {
    std::vector<std::vector<std::string>> lines;
    lines.reserve(saved.size());
    for (const std::string& line : saved)
        lines.push_back(detail::splitStateLine(line));
    // All lines are split first because the row limits depend on the whole block before any rows
    // line is applied.
    const std::map<int, int> rowLimit = rowLimits(lines);
    for (const auto& fields : lines)
        recallLine(panel, fields, rowLimit);
    // Every control is redrawn, including those the lines left untouched.
    for (auto& [id, control] : panel.controls) {
        detail::showControlItems(*control);
        detail::showControlValue(*control);
    }
}

} // namespace

int savePanelState(int panel, const std::string& path, int stateIndex) {
    detail::Panel* p = detail::findPanel(panel);
    if (!p)
        return UIE_INVALID_PANEL;
    bool exists = false;
    // readStateFile yields nothing for a file that is not a state file; exists tells whether the
    // file was there.
    auto blocks = detail::readStateFile(path, exists);
    if (!blocks)
        return UIE_FILE_ERROR; // not a state file: leave it alone
    std::vector<std::string> lines;
    for (const auto& [id, control] : p->controls)
        saveControl(*control, lines);
    (*blocks)[stateIndex] = std::move(lines);
    return detail::writeStateFile(path, *blocks) ? UIE_OK : UIE_FILE_ERROR;
}

int recallPanelState(int panel, const std::string& path, int stateIndex) {
    detail::Panel* p = detail::findPanel(panel);
    if (!p)
        return UIE_INVALID_PANEL;
    bool exists = false;
    auto blocks = detail::readStateFile(path, exists);
    // Unlike saving, recalling needs the file to exist.
    if (!blocks || !exists)
        return UIE_FILE_ERROR;
    auto it = blocks->find(stateIndex);
    if (it == blocks->end())
        return UIE_INDEX_OUT_OF_RANGE;
    recallLines(*p, it->second);
    return UIE_OK;
}

int recallPanelStateText(int panel, const std::string& text, int stateIndex) {
    detail::Panel* p = detail::findPanel(panel);
    if (!p)
        return UIE_INVALID_PANEL;
    auto blocks = detail::readStateText(text);
    // Empty text is refused even where it parses.
    if (!blocks || text.empty())
        return UIE_FILE_ERROR;
    auto it = blocks->find(stateIndex);
    if (it == blocks->end())
        return UIE_INDEX_OUT_OF_RANGE;
    recallLines(*p, it->second);
    return UIE_OK;
}

PanelState capturePanelState(int panel) {
    PanelState state;
    if (detail::Panel* p = detail::findPanel(panel))
        for (const auto& [id, control] : p->controls)
            saveControl(*control, state[id]);
    return state;
}

int restorePanelState(int panel, const PanelState& state) {
    detail::Panel* p = detail::findPanel(panel);
    if (!p)
        return UIE_INVALID_PANEL;
    std::vector<std::string> lines;
    // Lines are joined in key order, but each carries its own control id, and that id, not the map
    // key, decides which control it updates.
    for (const auto& [id, saved] : state)
        lines.insert(lines.end(), saved.begin(), saved.end());
    recallLines(*p, lines);
    return UIE_OK;
}

} // namespace ui
