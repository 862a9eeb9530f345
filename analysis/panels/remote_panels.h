// Panel constants of the unattended-job resource file "remote.uir".
#pragma once

inline constexpr const char* kRemoteUir = "remote.uir";

enum RemotePanel {
    DROVANE = 1, // "Remote Petro Analysis Version 1.3"
    CUSTOMP = 2, // "Custom Ref Builder"
};
