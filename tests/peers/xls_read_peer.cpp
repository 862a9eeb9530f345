// Reads the first worksheet of the ".xls" workbook named by its argument, as the program does
// (through the reading program beside this one), and prints the message of a failed read.
// Exit status 0 when the worksheet was read, 1 otherwise.
#include "platform/workbook/xls_reader.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    workbook::Sheet sheet;
    std::string message;
    if (workbook::ReadXlsWorksheet(argv[1], 0, sheet, message) == 0)
        return 0;
    std::fputs(message.c_str(), stdout);
    return 1;
}
