// The packing progress panel ZIP ("Zipping Up QUARN Files") of "vuvarazi.uir".
#pragma once

enum ZipControl {
    ZIP_FILELIST = 2, // list box of the files to pack, each checked when done
    ZIP_FINISHED = 3, // progress indicator, maximum = number of files
    ZIP_STOP = 4,     // button "Stop"
};
