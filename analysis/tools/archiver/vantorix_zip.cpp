// vantorix-zip: the command-line archiver that the WINZIP setting names.
//
//   vantorix-zip -min -e <archive> <folder>   extract every entry into the folder
//   vantorix-zip -min -a <archive> <file>     add the file (deflated, level 9) to the archive,
//                                             replacing an entry of the same name
//
// "-min" (run minimised) is accepted and ignored. Exit status 0 on success; otherwise a message
// on standard error and a non-zero status.
#include "analysis/tools/archiver/archiver.h"
#include "platform/text/replacing_file.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    text::ignoreFileSizeSignal(); // an archive past the file-size limit fails with a message
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == "-min")
        args.erase(args.begin());
    std::string error = "usage: vantorix-zip -min -e <archive> <folder> | -min -a <archive> <file>";
    int status = 1;
    if (args.size() == 3 && args[0] == "-e")
        status = archiverExtract(args[1], args[2], error);
    else if (args.size() == 3 && args[0] == "-a")
        status = archiverAdd(args[1], args[2], error);
    if (status != 0)
        std::fprintf(stderr, "vantorix-zip: %s\n", error.c_str());
    return status;
}
