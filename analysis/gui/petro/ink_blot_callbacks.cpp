#include "analysis/gui/petro/ink_blot_callbacks.h"

int EyechartPanelHandle = -1;

int CallEyePanel_Callback(int, int, int, void*, int, int) {
    return 0;
}
int Redraw_callback(int, int, int, void*, int, int) {
    return 0;
}
int ecpressed_callback(int, int, int, void*, int, int) {
    return 0;
}
int EyeCandy_Callback(int, int, int, void*, int, int) {
    return 0;
}
int EyeChart_Callback(int, int, void*, int, int) {
    return 0;
}
