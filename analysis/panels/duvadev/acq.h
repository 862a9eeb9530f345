// The acquisition panel ACQ ("QUARN Acquisition") of "duvadev.uir": the rings of loops, tables
// and events of an experiment script with the timing of the selected event.
#pragma once

enum AcqControl {
    ACQ_LENGTH = 2,      // selected event's duration, s
    ACQ_START = 4,       // start of the selected event within its table, s
    ACQ_EXCITATION = 5,  // check box: the event excites
    ACQ_DETECTION = 6,   // check box: the event detects
    ACQ_EVENTS = 7,      // ring of the selected table's events
    ACQ_DATABUTTON = 14, // picture buttons
    ACQ_DETECTBUTTON = 15,
    ACQ_EXCITEBUTTON = 16,
    ACQ_TRIGGERBUTTON = 17,
    ACQ_VOLTAGEBUTTON = 18,
    ACQ_EXPCOUNT = 19,
    ACQ_LOOPCOUNT = 20,
    ACQ_TABLECOUNT = 21,
    ACQ_STATUS_BOX = 23,
    ACQ_LOOP = 24,  // ring of loops
    ACQ_TABLE = 25, // ring of the selected loop's tables
    ACQ_LED = 27,   // lit for a disabled event
};

int ACQCallback(int panel, int event, void* callbackData, int eventData1, int eventData2);
int EventListCallback(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int LoopRingCallback(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int TableRingCallback(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int DataButtonCallback(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int DetectButtonCallback(int panel, int control, int event, void* callbackData, int eventData1,
                         int eventData2);
int ExciteButtonCallback(int panel, int control, int event, void* callbackData, int eventData1,
                         int eventData2);
int TriggerButtonCallback(int panel, int control, int event, void* callbackData, int eventData1,
                          int eventData2);
int VoltageButtonCallback(int panel, int control, int event, void* callbackData, int eventData1,
                          int eventData2);
