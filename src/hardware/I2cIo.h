#pragma once

#include <sys/types.h>

// The system calls of the I2C bus (open, close, ioctl, write), with the C library's arguments, results
// and errno. HardwareBackends::i2c() gives the one in use: the C library on the device, SimI2c on the
// simulated platform. HardwareI2cBus calls nothing else. Main thread only.
class I2cIo
{
public:
    virtual ~I2cIo() = default;

    virtual int open(const char* path, int flags) = 0;
    virtual int close(int fd) = 0;
    virtual int ioctl(int fd, unsigned long request, unsigned long argument) = 0;
    virtual ssize_t write(int fd, const void* data, size_t size) = 0;
};
