// The consent panel COPYRIGHT of "vuvarazi.uir": the limited-use statement that must be agreed
// to before the main window can be used.
#pragma once

enum CopyrightControl {
    COPYRIGHT_STATEMENT = 2,
    COPYRIGHT_AGREE = 3,
    COPYRIGHT_EXIT = 4,
    COPYRIGHT_TIMER = 5, // its first tick enables AGREE
};
