// The Save As commands that write Quarn data files: a transient with the header of its source
// file, and phased SED data as an SED frequency file (".ftd").
#pragma once

#include <string>

// Menu item "Vantorix File" with `batch` 0 (asks for the file); the batch runs pass 1 and the
// path, and the header comes from the file of the record's parent slot. 0, or the failure's
// negative status after its message.
int SaveasQUARN(int batch, const std::string& path);

// Menu item "Vantorix SED File".
int SaveasQUARN_SEDFT();
