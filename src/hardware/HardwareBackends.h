#pragma once

class GpioBackend;
class SimGpio;

// Picks, once, what lies under the device classes: libgpiod and the C library on the device, the
// in-process simulations of sim/ on the simulated platform (Platform::isSimulated()). Tests and the
// desktop run reach the simulations' control side through simulatedGpio().
class HardwareBackends
{
public:
    static GpioBackend& gpio();

    // The simulation, or null on the device.
    static SimGpio* simulatedGpio();

private:
    HardwareBackends() = delete;
};
