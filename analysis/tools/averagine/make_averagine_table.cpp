// Writes "averagine_lookup2.txt": vantorix-make-averagine [output path]. Without a path the
// table goes to standard output.
#include "analysis/tools/averagine/averagine_generator.h"

#include <fstream>
#include <iostream>

int main(int argc, char** argv) {
    if (argc < 2) {
        WriteAveragineTable(std::cout);
        return std::cout.good() ? 0 : 1;
    }
    std::ofstream out(argv[1]);
    WriteAveragineTable(out);
    out.close();
    if (!out) {
        std::cerr << "Cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
