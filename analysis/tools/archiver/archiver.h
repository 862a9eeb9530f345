// The two commands of the command-line archiver that the WINZIP setting names: extract every
// entry of an archive into a folder, and add a file to an archive. Each returns 0, or 1 with
// the reason in `error`.
#pragma once

#include <string>

// Extracts every file entry under its own file name: folder parts, "..", and absolute names
// never reach outside `folder`. Folder entries are skipped.
int archiverExtract(const std::string& archive, const std::string& folder, std::string& error);

// Adds the file (deflated, level 9, dated with its modification time) to the archive, creating
// it when missing and replacing an entry of the same name in its place.
int archiverAdd(const std::string& archive, const std::string& file, std::string& error);
