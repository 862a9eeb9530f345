// Line reading for the experiment-script parser: empty lines are skipped, lines are counted so
// that messages can name the line at fault, and in a data file the script ends at its data
// marker, so a cut script never runs on into the samples.
#pragma once

#include "analysis/data/read_report.h"

#include <istream>
#include <string>
#include <string_view>

class ScriptLineReader {
public:
    ScriptLineReader(std::istream& in, bool dataFile, ReadReport& report)
        : in_(in), dataFile_(dataFile), report_(report) {}

    // Reads the next non-empty line of the script; false at its end (the end of the file, a read
    // error, or the data marker of a data file).
    bool next(std::string& line);
    // True when the script ended at the data marker rather than at the end of the file.
    bool atDataMarker() const { return atMarker_; }
    // Number of the line read last, counted from 1 in the file.
    int lineNumber() const { return lineNumber_; }
    // Whether the script ends at a data marker (set once the magic line is known).
    void setDataFile(bool dataFile) { dataFile_ = dataFile; }
    // Starts again at the top of the file.
    void rewind();

    // The parse's messages, in the order they arose.
    ReadReport& report() { return report_; }
    // The end of the script inside a block and a value that does not fit its field end the parse;
    // each records its message through these (the end of the file once per parse).
    void reportEnd();
    void reportBadLine(const std::string& line, const std::string& problem);

    bool endReported() const { return endReported_; }

private:
    std::istream& in_;
    bool dataFile_;
    ReadReport& report_;
    int lineNumber_ = 0;
    bool endReported_ = false;
    bool atMarker_ = false;
};

// Case-insensitive substring test, as every keyword test of the script format is.
bool holds(std::string_view line, std::string_view key);
// Case-insensitive test that `line` begins with `key`.
bool startsWith(std::string_view line, std::string_view key);
// `text` without leading and trailing blanks.
std::string_view trimBlanks(std::string_view text);
