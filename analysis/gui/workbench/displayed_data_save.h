// Exporting what a plot window shows as x,y text lines (the main menu's Plot item).
#pragma once

// Builds the slot's shown range again with the export's own decimation to the graph width,
// shows it for checking and writes it to the file the user names. Returns 0.
int Save_Data(int slot);
