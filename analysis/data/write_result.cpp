/*
 * Builds the failure results that writers return; outputError is writeFailure with a fixed title
 * and a message naming the file.
 */
#include "analysis/data/write_result.h"

WriteResult writeFailure(const std::string& title, const std::string& message, int status) {
    return WriteResult{status, title, message};
}

WriteResult outputError(const std::string& path, int status) {
    return writeFailure("File Output Error", "The file " + path + " could not be written.", status);
}
