// The title panel TITLE of "vuvarazi.uir", shown at start-up and by Help > About.
#pragma once

enum TitleControl {
    TITLE_NAME = 2,
    TITLE_VERSION = 3,
};
