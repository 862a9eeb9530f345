// The text form of saved panel states. A file starts with a header line and holds blocks
// "state <index>" ... "end"; each line inside is tab-separated: control id, a tag and its
// fields. Values are written "i:<int>", "d:<double>" or "s:<text>" with \\ \t \n \r \e escapes.
#pragma once

#include "platform/ui/resources.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace ui::detail {

inline constexpr const char* kPanelStateHeader = "vantorix panel state 1";

std::string encodeStateValue(const Value& value);
std::optional<Value> decodeStateValue(const std::string& text);
std::vector<std::string> splitStateLine(const std::string& line);

// The blocks of a state file by index, each as its lines. nullopt: not a state file.
std::optional<std::map<int, std::vector<std::string>>> readStateFile(const std::string& path, bool& exists);
// The same from the bytes of a state file already read.
std::optional<std::map<int, std::vector<std::string>>> readStateText(const std::string& text);
bool writeStateFile(const std::string& path, const std::map<int, std::vector<std::string>>& blocks);

} // namespace ui::detail
