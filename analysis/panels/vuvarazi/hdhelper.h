// The H/D exchange helper HDHELPER ("HD Helper") of "vuvarazi.uir": every peak with its m/z step
// to the peak before it, and the abundance-weighted centre of mass.
#pragma once

enum HdhelperControl {
    HDHELPER_NUMBER = 2, // list with check marks: "m/z", "Mass Diff to Next Peak", "Frequency", ...
    HDHELPER_CLOSE = 3,
    HDHELPER_DELETE = 4,
    HDHELPER_SAVE = 5,
    HDHELPER_COM = 6, // numeric "Center of Mass "
};
