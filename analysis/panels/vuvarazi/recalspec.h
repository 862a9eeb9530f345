// The RECALSPEC panel ("Recalibrate Special") of "vuvarazi.uir": copies a calibration from one
// open spectrum to another.
#pragma once

enum RecalspecControl {
    RECALSPEC_TARGET = 2, // numeric slot number
    RECALSPEC_SOURCE = 3, // numeric slot number
    RECALSPEC_APPLY = 4,
    RECALSPEC_CANCEL = 5,
};
