/*
 * Picks the backend under the GPIO and I2C classes on each call. When Platform::isSimulated()
 * holds, the simulations are returned; otherwise the forwards to libgpiod and the C library are.
 * Each backend is a function-local static, built on its first use and shared afterwards. gpio()
 * and i2c() reach the simulations through simulatedGpio() and simulatedI2c(), so the device
 * classes and the tests that drive a simulation's control side use the same instance.
 */
#include "HardwareBackends.h"

#include "GpioBackend.h"
#include "I2cIo.h"
#include "Platform.h"
#include "sim/SimGpio.h"
#include "sim/SimI2c.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

// The device's side of the seam: plain forwards, the only lines no test runs.
class LibGpiodBackend final : public GpioBackend
{
public:
    gpiod_chip* chipOpenByName(const char* name) override { return gpiod_chip_open_by_name(name); }
    void chipClose(gpiod_chip* chip) override { gpiod_chip_close(chip); }
    gpiod_line* chipGetLine(gpiod_chip* chip, unsigned int offset) override
    {
        return gpiod_chip_get_line(chip, offset);
    }
    int lineRequest(gpiod_line* line, const gpiod_line_request_config* config, int defaultValue) override
    {
        return gpiod_line_request(line, config, defaultValue);
    }
    int lineRequestOutput(gpiod_line* line, const char* consumer, int defaultValue) override
    {
        return gpiod_line_request_output(line, consumer, defaultValue);
    }
    int lineSetValue(gpiod_line* line, int value) override { return gpiod_line_set_value(line, value); }
    int lineEventGetFd(gpiod_line* line) override { return gpiod_line_event_get_fd(line); }
    int lineEventRead(gpiod_line* line, gpiod_line_event* event) override
    {
        return gpiod_line_event_read(line, event);
    }
};

class LibcI2cIo final : public I2cIo
{
public:
    // Arguments and results pass straight through, so errors are reported as the C library reports
    // them (-1 and errno).
    int open(const char* path, int flags) override { return ::open(path, flags); }
    int close(int fd) override { return ::close(fd); }
    int ioctl(int fd, unsigned long request, unsigned long argument) override
    {
        return ::ioctl(fd, request, argument);
    }
    ssize_t write(int fd, const void* data, size_t size) override { return ::write(fd, data, size); }
};

} // namespace

GpioBackend& HardwareBackends::gpio()
{
    // The platform check runs on every call; the device backend is constructed only if a call ever
    // finds the platform not simulated.
    if (SimGpio* sim = simulatedGpio())
        return *sim;
    static LibGpiodBackend device;
    return device;
}

I2cIo& HardwareBackends::i2c()
{
    if (SimI2c* sim = simulatedI2c())
        return *sim;
    static LibcI2cIo device;
    return device;
}

SimGpio* HardwareBackends::simulatedGpio()
{
    if (!Platform::isSimulated())
        return nullptr;
    // Initialisation of the function-local static is thread-safe in C++11, and the object lives
    // until the program exits.
    static SimGpio sim;
    return &sim;
}

SimI2c* HardwareBackends::simulatedI2c()
{
    if (!Platform::isSimulated())
        return nullptr;
    static SimI2c sim;
    return &sim;
}
