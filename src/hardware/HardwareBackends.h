#pragma once

class GpioBackend;
class I2cIo;
class SimGpio;
class SimI2c;

// Picks, once, what lies under the device classes: libgpiod and the C library on the device, the
// in-process simulations of sim/ on the simulated platform (Platform::isSimulated()). Tests and the
// desktop run reach the simulations' control side through simulatedGpio() and simulatedI2c().
class HardwareBackends
{
public:
    static GpioBackend& gpio();
    static I2cIo& i2c();

    // The simulations, or null on the device.
    static SimGpio* simulatedGpio();
    static SimI2c* simulatedI2c();

private:
    HardwareBackends() = delete;
};
