// The Voltage page of INSTRUMENT: voltages 1 to 14 of the selected event with the marks of the
// ones its block sets, and the trap-DAC setting. Each voltage's label sits on its value.
#pragma once

enum VoltageControl {
    VOLT_1 = 2, // VOLT_1 + n - 1 holds voltage n, for n = 1 to 14 (ids 16 to 18 are spare)
    VOLT_14 = 15,
    VOLTAGE_SET_1 = 19, // VOLTAGE_SET_1 + n - 1 marks voltage n as set (ids 33 to 35 are spare)
    VOLTAGE_TRAP = 36,
    VOLTAGE_CURRENT = 37,
};

constexpr int kVoltageValueControls = 17;
constexpr int kTrapDacSettings = 8;

constexpr int VoltControlOf(int n) {
    return VOLT_1 + n - 1;
}
constexpr int VoltSetControlOf(int n) {
    return VOLTAGE_SET_1 + n - 1;
}
