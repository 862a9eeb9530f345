// Finding the data files under a folder for the packing commands.
#pragma once

#include <string>
#include <vector>

// The folder and every folder below it, breadth first: the chosen folder, then its sub-folders,
// then theirs, each folder's sub-folders in name order. Linked folders are not entered.
std::vector<std::string> CollectFolders(const std::string& folder);
// The full paths of the files matching `pattern` (case-insensitive "*.dat") in each of the
// folders, folder by folder in the given order, files in name order.
std::vector<std::string> CollectFiles(const std::vector<std::string>& folders, const std::string& pattern);
