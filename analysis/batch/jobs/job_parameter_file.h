// The job parameter file of an unattended petroleum job: key=value lines, each setting one
// control of the remote analysis panel. Reading is all or nothing: the settings of a file are
// returned only when every line that names a key holds a usable value, so a bad line never
// leaves the panel half changed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// How a key's value sets its control.
enum class JobValueKind {
    RingIndex, // 0-based position of the ring item (not its value)
    Integer,
    Real,
    Check, // 0 or 1
};

struct JobKey {
    const char* text; // exact key text with its "="
    JobValueKind kind;
    double min, max; // accepted values (ring: 0 .. items - 1)
};

// The keys in the order in which a line is tested against them; a line takes the first key
// that occurs anywhere in it.
inline constexpr int kJobKeyCount = 34;
extern const JobKey kJobKeys[kJobKeyCount];

// Lines are read as text of at most this many characters; a longer line counts as several.
inline constexpr std::size_t kJobLineLength = 499;

struct JobSetting {
    int key = 0;      // index into kJobKeys
    double value = 0; // ring index, integer, 0/1 or real
    int line = 0;     // 1-based line of the file that set it
};

struct JobParameterReading {
    bool ok = false;
    // Every setting, in file order (a key set on several lines appears for each; the last wins
    // when they are applied in order).
    std::vector<JobSetting> settings;
    int errorLine = 0;   // 1-based line of the first bad line, 0 for a file error
    std::string message; // why the file was refused; empty when ok
};

// Parses the text of a parameter file. Lines end in LF or CR LF.
JobParameterReading ReadJobParameterText(std::string_view text);
// Reads and parses the file at `path`; a file that cannot be read is refused with its reason.
JobParameterReading ReadJobParameterFile(const std::string& path);
