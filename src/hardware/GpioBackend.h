#pragma once

#include <gpiod.h>

// The libgpiod (v1) calls that the GPIO classes make, one virtual function per call with the library's
// own types and results. HardwareBackends::gpio() gives the one in use: libgpiod itself on the device,
// SimGpio on the simulated platform. The GPIO classes call nothing else, so their code is the same in
// both modes. Main thread only.
class GpioBackend
{
public:
    virtual ~GpioBackend() = default;

    virtual gpiod_chip* chipOpenByName(const char* name) = 0;
    virtual void chipClose(gpiod_chip* chip) = 0;
    virtual gpiod_line* chipGetLine(gpiod_chip* chip, unsigned int offset) = 0;
    virtual int lineRequest(gpiod_line* line, const gpiod_line_request_config* config, int defaultValue) = 0;
    virtual int lineRequestOutput(gpiod_line* line, const char* consumer, int defaultValue) = 0;
    virtual int lineSetValue(gpiod_line* line, int value) = 0;
    virtual int lineEventGetFd(gpiod_line* line) = 0;
    virtual int lineEventRead(gpiod_line* line, gpiod_line_event* event) = 0;
};
