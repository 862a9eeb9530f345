// The ADD panel ("Co-Adding Spectra") of "batch.uir": progress of File ▸ Add Spectra, the
// files added and the files skipped.
#pragma once

enum AddControl {
    ADD_FINISHED = 2,  // slide: files handled
    ADD_GOODFILES = 3, // list: files added
    ADD_BADFILES = 4,  // list: files skipped
    ADD_STOP = 5,
    ADD_CLOSE = 6,
};
