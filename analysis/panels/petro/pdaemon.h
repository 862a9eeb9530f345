// The status window PDAEMON ("Petro Daemon") of "petro.uir": what the unattended job runner is
// doing, its look-up timer and the daemon's log.
#pragma once

enum PdaemonControl {
    PDAEMON_FILES = 2, // "Files in Queue"
    PDAEMON_VIEW,      // "View Remote Test Panel"
    PDAEMON_EXIT,      // "Exit Daemon"
    PDAEMON_TIME,      // "Time Action Started"
    PDAEMON_FILEACTION,
    PDAEMON_CURRENT,
    PDAEMON_TIMER,  // "Lookup TImer"
    PDAEMON_TIMER2, // "Time to Complete Last File (mins)"
    PDAEMON_LOG,    // "Daemon Log"
};
