// The batch menu's conversion of Quarn data files into XMASS folder trees.
#pragma once

#include <string>
#include <vector>

// Menu item XMASS ("Vantorix to Xmass"): asks for Quarn data files and converts each one that
// reads, in name order, into an XMASS tree beside it; ends with "Conversion Complete", also
// when no file was chosen.
void ConvertQuarnToXmassCommand();

// Converts the given files in the order given; readers and the writer show their own messages.
void ConvertQuarnFilesToXmass(const std::vector<std::string>& paths);
