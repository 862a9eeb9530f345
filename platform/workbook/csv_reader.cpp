/*
 * Splits comma-separated text into cells and hands each non-empty one to a callback. ReadCsvFile
 * reads a file into a Sheet through that parser. ParseCsv walks the text once, tracking quotes and
 * line ends. emit turns each finished field into a number or text cell and reuses one Cell across
 * calls. ReadCsvFile loads the file whole with ReadWholeFile, clears the sheet and stores each
 * cell one row lower, since sheet rows count from 1.
 */
#include "platform/workbook/csv_reader.h"

#include "platform/text/whole_file.h"

#include <cerrno>
#include <cstring>

namespace workbook {

namespace {

// An empty field, quoted ("") or not, is no cell.
void emit(std::size_t row, int column, std::string& field, const CsvCellSink& sink, Cell& cell) {
    if (field.empty())
        return;
    // The field is set as text before asNumber is asked for a value; a number cell then drops the
    // text.
    cell.kind = Cell::Kind::Text;
    cell.setText(std::move(field));
    double v = 0;
    if (cell.asNumber(v)) {
        cell.kind = Cell::Kind::Number;
        cell.number = v;
        cell.setText(std::string());
    }
    sink(row, column, cell);
    field.clear();
}

} // namespace

std::size_t ParseCsv(std::string_view text, const CsvCellSink& sink) {
    std::size_t row = 0;
    int column = 0;
    std::string field;
    Cell cell;
    // quoted marks a field that has already opened a quote; lineHasContent lets a line of bare
    // commas count as a row.
    bool quoted = false, inQuotes = false, lineHasContent = false;
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n; ++i) {
        const char c = text[i];
        if (inQuotes) {
            if (c == '"') {
                // A doubled quote inside quotes stands for one quote character.
                if (i + 1 < n && text[i + 1] == '"') {
                    field += '"';
                    ++i;
                } else {
                    inQuotes = false;
                }
            } else {
                field += c;
            }
            continue;
        }
        if (c == ',') {
            emit(row, column, field, sink, cell);
            field.clear();
            quoted = false;
            ++column;
            lineHasContent = true;
        } else if (c == '\n' || c == '\r') {
            emit(row, column, field, sink, cell);
            field.clear();
            quoted = false;
            // CR LF counts as one line end; a lone CR ends a line too.
            if (c == '\r' && i + 1 < n && text[i + 1] == '\n')
                ++i;
            ++row;
            column = 0;
            lineHasContent = false;
        } else if (c == '"' && field.empty() && !quoted) {
            inQuotes = quoted = true;
            lineHasContent = true;
        } else {
            // Fast path: copy a run of plain characters at once.
            // (a quote inside a field is an ordinary character)
            std::size_t j = i + 1;
            while (j < n && text[j] != ',' && text[j] != '\n' && text[j] != '\r')
                ++j;
            field.append(text.substr(i, j - i));
            i = j - 1;
            lineHasContent = true;
        }
    }
    // A last line without its line end still counts: "a\nb" gives 2 rows, "a\n" gives 1.
    if (lineHasContent || !field.empty()) {
        emit(row, column, field, sink, cell);
        ++row;
    }
    return row;
}

int ReadWholeFile(const std::string& path, std::string& bytes, std::string& message) {
    switch (text::readWholeFile(path, bytes)) {
    case text::WholeFileRead::ok:
        return 0;
    case text::WholeFileRead::cannotOpen:
        message = "\"" + path + "\" cannot be opened: " + std::strerror(errno) + ".";
        return -1;
    case text::WholeFileRead::cannotRead:
        // A read failure, like any result not listed, reaches the message after the switch.
        break;
    }
    message = "\"" + path + "\" cannot be read: " + std::strerror(errno) + ".";
    return -1;
}

int ReadCsvFile(const std::string& path, Sheet& sheet, std::string& message) {
    std::string bytes;
    if (ReadWholeFile(path, bytes, message) != 0)
        return -1;
    sheet.rows.clear();
    ParseCsv(bytes,
             [&](std::size_t row, int column, const Cell& cell) { sheet.put(row + 1, column) = cell; });
    return 0;
}

} // namespace workbook
