// Tests that switch ".Z" unpacking on: the settings start switched off and are switched off
// again at the end, so no other test sees them.
#pragma once

#include "analysis/workbench/settings/program_settings.h"

namespace testsupport {

struct UnpackSettingsReset {
    UnpackSettingsReset() { reset(); }
    ~UnpackSettingsReset() { reset(); }
    static void reset() {
        UnzipToolFlag = 0;
        TempFolderPath.clear();
    }
};

} // namespace testsupport
