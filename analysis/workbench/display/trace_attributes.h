// The look of every new trace: colour, plot style, line thickness and plot-area colour. While
// `read_back` is set a redraw uses these values as they are; after the first redraw in
// data-point units each redraw first reads them back from the trace it replaces, so changes
// made on the graph itself survive redraws.
#pragma once

struct TraceAttributeSet {
    int color = 0xFF0000;     // 0xRRGGBB
    int plot_style = 0;       // thin line
    int thickness = 1;        // pixels
    int plot_area = 0xFFFFFF; // white
    int read_back = 1;
};

extern TraceAttributeSet TraceAttributes;
