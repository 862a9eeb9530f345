// The registry of panel resources. A resource is either registered whole or assembled from
// panels and menu bars that registrars add at static-initialisation time; the builders run on
// the first look-up, after every static object exists.
#include "platform/ui/resources.h"

#include <map>
#include <optional>

namespace ui {

namespace {

// Holds a file's whole-registered base, the builders added by registrars, and a cached merge that
// is rebuilt after any of these changes.
struct Entry {
    ResourceDef base;
    std::vector<PanelDef (*)()> panelBuilders;
    std::vector<MenuBarDef (*)()> menuBarBuilders;
    std::optional<ResourceDef> merged;
};

// A function-local static, so registrars running during other sources' static initialisation find
// the map already constructed.
std::map<std::string, Entry>& registry() {
    static std::map<std::string, Entry> entries;
    return entries;
}

// A later item with the same id replaces the earlier one in place, so builders override base
// panels and earlier builders.
template <typename T> void addOrReplace(std::vector<T>& list, T item) {
    for (auto& existing : list) {
        if (existing.id == item.id) {
            existing = std::move(item);
            return;
        }
    }
    list.push_back(std::move(item));
}

} // namespace

// Replaces only the base; builders already added for this file are kept.
void registerResource(const ResourceDef& resource) {
    Entry& entry = registry()[resource.file];
    entry.base = resource;
    entry.merged.reset();
}

const ResourceDef* findResource(const std::string& file) {
    auto it = registry().find(file);
    if (it == registry().end())
        return nullptr;
    Entry& entry = it->second;
    // The merge is built once, on the first look-up after a change, so builders run after every
    // static object exists.
    if (!entry.merged) {
        ResourceDef merged = entry.base;
        merged.file = file;
        for (auto build : entry.panelBuilders)
            addOrReplace(merged.panels, build());
        for (auto build : entry.menuBarBuilders)
            addOrReplace(merged.menuBars, build());
        entry.merged = std::move(merged);
    }
    // The pointer stays valid only until this entry's cache is reset by registerResource or a
    // registrar on the same file.
    return &*entry.merged;
}

std::vector<std::string> resourceFiles() {
    std::vector<std::string> files;
    for (const auto& [file, entry] : registry())
        files.push_back(file);
    return files;
}

// operator[] creates the entry on the first registrar for this file, even before any base is
// registered.
PanelRegistrar::PanelRegistrar(const char* file, PanelDef (*build)()) {
    Entry& entry = registry()[file];
    entry.base.file = file;
    entry.panelBuilders.push_back(build);
    entry.merged.reset();
}

MenuBarRegistrar::MenuBarRegistrar(const char* file, MenuBarDef (*build)()) {
    Entry& entry = registry()[file];
    entry.base.file = file;
    entry.menuBarBuilders.push_back(build);
    entry.merged.reset();
}

} // namespace ui
