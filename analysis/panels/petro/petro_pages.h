// The five tab pages of the PETRO panel. Each page holds one table TABLE; the columns are
// numbered from 1 as the table control addresses them.
#pragma once

enum CarbonNumControl { CARBONNUM_TABLE = 2 };
enum ClassControl { CLASS_TABLE = 2 };
enum DbeNumControl { DBENUM_TABLE = 2 };
enum ProcessedControl { PROCESSED_TABLE = 2 };
enum Kendrick2Control { KENDRICK2_TABLE = 2 };

inline constexpr int kProcessedColumns = 29;
inline constexpr int kClassColumns = 2;
inline constexpr int kDbeNumColumns = 14;
inline constexpr int kCarbonNumColumns = 20;
