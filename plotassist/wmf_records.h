// Builder of Windows metafile bytes: the records a chart needs, with the object table kept
// (each created object takes the lowest free index, as readers assume) and the header sizes
// filled in at the end. Qt-free.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct WmfPoint {
    int16_t x, y;
};

class WmfRecords {
public:
    // colorref: 0x00BBGGRR.
    int createPen(uint16_t style, int16_t width, uint32_t colorref);
    int createBrush(uint16_t style, uint32_t colorref);
    int createFont(int16_t height, int16_t escapement, int16_t weight, bool italic, const std::string& face);
    void selectObject(int index);
    void deleteObject(int index);
    void setMapModeAnisotropic();
    void setWindow(int16_t x, int16_t y, int16_t width, int16_t height);
    void setTransparentBackground();
    void setTextColor(uint32_t colorref);
    void setTextAlignBaseline();
    void polyline(const std::vector<WmfPoint>& points);
    void polygon(const std::vector<WmfPoint>& points);
    void textOut(int16_t x, int16_t y, const std::string& text);

    // The placeable header, the metafile header, the records and the end record, for a picture
    // of width x height logical units at `unitsPerInch`.
    std::string finish(int16_t width, int16_t height, uint16_t unitsPerInch) const;

private:
    void record(uint16_t function, const std::vector<uint16_t>& words);
    int takeObjectIndex();

    std::vector<uint16_t> records_;
    std::vector<bool> objects_; // in use
    std::size_t maxObjects_ = 0;
    uint32_t maxRecord_ = 3;
};
