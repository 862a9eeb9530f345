// The label sections that follow the event blocks in data files of version 4: the names of the
// voltages and trigger lines as the acquisition program showed them, and its trap-DAC setting.
#include "analysis/data/header_text.h"
#include "analysis/data/script_blocks.h"

namespace {

enum class Read { Ok, End, Bad };

// The label on a label line: the text between its first and last double quote (no quote: the
// whole line; one quote: the text after it).
std::string_view labelIn(std::string_view line) {
    const std::size_t first = line.find('"');
    if (first == std::string_view::npos)
        return line;
    const std::size_t last = line.rfind('"');
    if (last == first)
        return line.substr(first + 1);
    return line.substr(first + 1, last - first - 1);
}

// Takes the label of the current line.
Read takeLabel(ScriptLineReader& file, const std::string& line, std::optional<std::string>& label) {
    const std::string_view text = labelIn(line);
    if (text.size() > kScriptTextMax) {
        file.reportBadLine(line, "has a label longer than 259 characters");
        return Read::Bad;
    }
    label = std::string(text);
    return Read::Ok;
}

Read readLabel(ScriptLineReader& file, std::string& line, std::optional<std::string>& label) {
    return file.next(line) ? takeLabel(file, line, label) : Read::End;
}

// Reads `count` label lines into labels[first ...].
template <std::size_t N>
Read readLabels(ScriptLineReader& file, std::string& line, std::array<std::optional<std::string>, N>& labels,
                int first, int count) {
    for (int i = first; i < first + count; ++i)
        if (Read r = readLabel(file, line, labels[i]); r != Read::Ok)
            return r;
    return Read::Ok;
}

template <std::size_t N>
void defaultLabels(std::array<std::optional<std::string>, N>& labels, int first, const char* stem) {
    for (std::size_t i = first; i < N; ++i)
        labels[i] = std::string(stem) + " " + std::to_string(i + 1);
}

// Reads up to a line holding `heading`; false at the end of the script.
bool seek(ScriptLineReader& file, std::string& line, std::string_view heading, bool fromCurrent) {
    if (fromCurrent && holds(line, heading))
        return true;
    while (file.next(line))
        if (holds(std::string_view(line).substr(0, 256), heading))
            return true;
    return false;
}

int failed(ScriptLineReader& file, Read r, const char* text) {
    if (r == Read::End && !file.atDataMarker())
        file.report().warn("Bad INI", text);
    return -1;
}

} // namespace

int Read_Ini_Data(ScriptLineReader& file, ExperimentRecord& root) {
    ScriptLabels& labels = root.labels;
    std::string line;
    if (!seek(file, line, "[Voltage Labels]", false))
        return failed(file, Read::End, "Read failed: voltage labels.");
    if (Read r = readLabels(file, line, labels.voltage, 0, 8); r != Read::Ok)
        return failed(file, r, "Read failed: voltage labels.");
    // Files of the narrower sequencer name eight voltages only.
    const bool more = file.next(line);
    if (more && holds(line, "Voltage 9:")) {
        if (Read r = takeLabel(file, line, labels.voltage[8]); r != Read::Ok)
            return failed(file, r, "Read failed: voltage labels.");
        if (Read r = readLabels(file, line, labels.voltage, 9, 5); r != Read::Ok)
            return failed(file, r, "Read failed: voltage labels.");
        if (!file.next(line))
            return failed(file, Read::End, "Read failed: trigger labels.");
    } else {
        defaultLabels(labels.voltage, 8, "Voltage");
        if (!more)
            return failed(file, Read::End, "Read failed: trigger labels.");
    }

    if (holds(line, "Trap DAC:") && OldTrapDacFlag == 0) {
        const std::string_view value = std::string_view(line).substr(findKeyNoCase(line, "Trap DAC:"));
        root.trap_dac_index = truncateToInt(parseReal(value).value_or(0)) - 1;
        OldTrapDacFlag = 1;
    }

    if (!seek(file, line, "[Trigger Labels]", true))
        return failed(file, Read::End, "Read failed: trigger labels.");
    if (Read r = readLabels(file, line, labels.trigger, 0, 16); r != Read::Ok)
        return failed(file, r, "Read failed: trigger labels.");
    if (file.next(line) && holds(line, "Trigger 17:")) {
        if (Read r = takeLabel(file, line, labels.trigger[16]); r != Read::Ok)
            return failed(file, r, "Read failed: trigger labels.");
        if (Read r = readLabels(file, line, labels.trigger, 17, 7); r != Read::Ok)
            return failed(file, r, "Read failed: trigger labels.");
    } else {
        defaultLabels(labels.trigger, 16, "Trigger");
    }
    return 0;
}
