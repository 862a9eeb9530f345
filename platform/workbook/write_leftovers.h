// What a workbook write cut short (the program killed midway) leaves beside its output: the
// temporary file it was writing, its scratch folder, the notes of the cells whose exact numbers are
// set afterwards and the copy made to set them, all named "<output>.part<process>-<n>" (the notes
// with ".notes" after, the copy with ".numbers"). The next write of the
// same output removes them once the process that made them is gone, and only those of this
// user: an output folder may be shared.
#pragma once

#include <string>
#include <vector>

namespace workbook {

// Removes the leftovers of earlier writes of `destination`; returns the paths removed.
std::vector<std::string> RemoveLeftoverWrites(const std::string& destination);

} // namespace workbook
