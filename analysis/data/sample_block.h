// Binary sample blocks of the data files: little-endian int16, float32 or float64 values read
// with one array read per block, converted to the float32 samples of a record.
#pragma once

#include "analysis/data/sample_array.h"

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

enum SampleBlockStatus {
    BLOCK_OK = 0,
    BLOCK_SHORT = -1,     // the file holds fewer samples than asked for
    BLOCK_NO_MEMORY = -2, // the array could not be allocated
};

struct SampleBlock {
    SampleArray data;           // `count` float32 samples, zero beyond the stored ones
    std::vector<double> data64; // float64 storage only: the samples as stored, zero-padded alike
};

// Reads `stored` samples (all `count` when `stored` is 0 or not smaller) of the given storage
// kind (0 float32, 1 int16 scaled by `scale`, 2 float64) from the file's position into arrays of
// `count` values whose tail is 0. `fileSize` is the file's size on disk. `count` must be
// positive and at most the next power of two of the samples read (the zero padding of a long
// transient). Nothing is allocated when the file is too short or the count too large.
// With the `path` of the file the stream reads, the samples are read from the file itself at the
// stream's position and converted on the worker pool, and the stream is left after the block.
int ReadSampleBlock(std::istream& file, uint64_t fileSize, int storage, int32_t count, int32_t stored,
                    double scale, SampleBlock& out, const std::string& path = {});

// The size on disk of the file at `path`; 0 when it cannot be had.
uint64_t FileSizeOnDisk(const std::string& path);
