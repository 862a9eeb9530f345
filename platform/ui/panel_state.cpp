// Saving every control value of a panel under a state index in a file, and restoring it.
#include "platform/ui/panel_state_format.h"
#include "platform/ui/panel_store.h"
#include "platform/ui/panels.h"

namespace ui {

using detail::Control;

namespace {

std::string join(std::initializer_list<std::string> fields) {
    std::string line;
    for (const std::string& field : fields)
        line += (line.empty() ? "" : "\t") + field;
    return line;
}

void saveControl(const Control& c, std::vector<std::string>& lines) {
    std::string id = std::to_string(c.def.id);
    switch (c.def.kind) {
    case CtrlKind::Ring:
        lines.push_back(join({id, "index", std::to_string(c.index)}));
        break;
    case CtrlKind::ListBox:
        lines.push_back(join({id, "items", std::to_string(c.items.size())}));
        for (const detail::ListItem& item : c.items)
            lines.push_back(join({id, "item", item.checked ? "1" : "0", detail::encodeStateValue(item.value),
                                  detail::encodeStateValue(item.label)}));
        lines.push_back(join({id, "index", std::to_string(c.index)}));
        break;
    case CtrlKind::Table:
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

int toInt(const std::string& text, int fallback) {
    try {
        return std::stoi(text);
    } catch (...) {
        return fallback;
    }
}

// Applies one saved line to its control; lines of unknown controls or malformed lines are
// skipped, so a state saved by an older panel still restores what matches.
void recallLine(detail::Panel& panel, const std::vector<std::string>& f) {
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
        int index = toInt(f[2], -1);
        if (index >= -1 && index < static_cast<int>(c->items.size()))
            c->index = index;
    } else if (tag == "items") {
        c->items.clear();
        c->index = -1;
    } else if (tag == "item" && f.size() >= 5) {
        auto value = detail::decodeStateValue(f[3]);
        auto label = detail::decodeStateValue(f[4]);
        if (value && label && std::holds_alternative<std::string>(*label))
            c->items.push_back({std::get<std::string>(*label), *value, f[2] == "1"});
    } else if (tag == "rows" && c->def.kind == CtrlKind::Table) {
        int rows = std::max(toInt(f[2], 0), 0);
        int have = static_cast<int>(c->cells.size());
        if (rows > have)
            insertTableRows(panel.handle, c->def.id, -1, rows - have);
        else if (rows < have)
            deleteTableRows(panel.handle, c->def.id, rows + 1, -1);
    } else if (tag == "cell" && f.size() >= 5) {
        std::size_t r = toInt(f[2], -1), k = toInt(f[3], -1);
        auto value = detail::decodeStateValue(f[4]);
        if (value && r < c->cells.size() && k < c->cells[r].size())
            c->cells[r][k] = *value;
    }
}

} // namespace

int savePanelState(int panel, const std::string& path, int stateIndex) {
    detail::Panel* p = detail::findPanel(panel);
    if (!p)
        return UIE_INVALID_PANEL;
    bool exists = false;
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
    if (!blocks || !exists)
        return UIE_FILE_ERROR;
    auto it = blocks->find(stateIndex);
    if (it == blocks->end())
        return UIE_INDEX_OUT_OF_RANGE;
    for (const std::string& line : it->second)
        recallLine(*p, detail::splitStateLine(line));
    for (auto& [id, control] : p->controls) {
        detail::showControlItems(*control);
        detail::showControlValue(*control);
    }
    return UIE_OK;
}

} // namespace ui
