// Reading ".xls" workbooks (the binary format of Excel 97 to 2003) through FreeXL. Values only:
// numbers, texts (as UTF-8), and dates and times as the texts FreeXL gives them ("2024-05-06").
//
// The library trusts the file: lengths in its records decide how far it reads, and every sheet
// is laid out whole at the size the file declares. So the file is taken apart here first: the
// workbook stream is read out of its container with every sector checked, and its records are
// walked as the library walks them (see biff_scan.h); a stream that would make the library read
// outside its buffers, or lay out more cells than the file could hold, is refused with a
// message. The library then reads a plain container written around the checked stream in a
// program of its own (vantorix-xls-read, started afresh beside this one) with a memory and a
// time limit, and hands back only the cells the sheet holds, a text many cells name once; its
// report is taken in as it arrives, bounded by the stream's size. Should the library still fail
// on some file, the file is refused and the program goes on.
#pragma once

#include "platform/workbook/child_process.h"
#include "platform/workbook/worksheet.h"

#include <cstddef>
#include <optional>
#include <string>

namespace workbook {

// Worksheet `index` (0: the first in workbook order); 0, or -1 with a message naming the file.
int ReadXlsWorksheet(const std::string& path, std::size_t index, Sheet& sheet, std::string& message,
                     const ChildLimits& limits = {});

// The program that reads the checked stream: a given path, or (empty) the one built beside this
// program; for trying the reader against a program that misbehaves.
void SetXlsReadingProgram(std::optional<std::string> program);

} // namespace workbook
