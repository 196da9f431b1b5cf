#include "HardwareBackends.h"

#include "GpioBackend.h"
#include "Platform.h"
#include "sim/SimGpio.h"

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

} // namespace

GpioBackend& HardwareBackends::gpio()
{
    if (SimGpio* sim = simulatedGpio())
        return *sim;
    static LibGpiodBackend device;
    return device;
}

SimGpio* HardwareBackends::simulatedGpio()
{
    if (!Platform::isSimulated())
        return nullptr;
    static SimGpio sim;
    return &sim;
}
