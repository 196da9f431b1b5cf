#pragma once

#include "GpioBackend.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>

#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// The GPIO chips of the simulated platform, behind the same calls as libgpiod. A chip "gpiochip0" with
// 54 lines exists from the start; other names are unknown, as on a board without them. Each open of a
// chip is a handle of its own, and the handles given to the caller are this class's structures under
// libgpiod's opaque pointer types.
//
// A line requested for edge events owns a pipe (close-on-exec, non-blocking read end): its read end is
// the event descriptor, so a QSocketNotifier on it behaves as on the device, and injectEvent() writes
// one gpiod_line_event record into it. The control side records what each line was asked for and the
// levels an output was driven to, and can make any step fail for a chip and line.
//
// Lives for the whole run (see HardwareBackends). Main thread only.
class SimGpio final : public GpioBackend
{
public:
    enum Step { OpenChip, GetLine, Request, EventFd, SetValue, EventRead };

    struct LineRequest
    {
        int type = 0;
        int flags = 0;
        int defaultValue = 0;
        QByteArray consumer; // copied during the call
    };

    SimGpio();
    ~SimGpio() override;

    SimGpio(const SimGpio&) = delete;
    SimGpio& operator=(const SimGpio&) = delete;

    // Control side.
    void addChip(const QString& name, int lineCount);
    // Makes `step` fail on that line (`offset` is ignored for OpenChip) until cleared.
    void setFailure(const QString& chip, int offset, Step step, bool fail = true);
    void clearFailures();
    // Writes one event of any type for an event-requested line; false if the line has no event request.
    bool injectEvent(const QString& chip, int offset, int eventType);
    bool isRequested(const QString& chip, int offset) const;
    // The line's last successful request, if it ever had one.
    std::optional<LineRequest> request(const QString& chip, int offset) const;
    // An output's levels since its last request: the request's default, then each value set.
    QList<int> levels(const QString& chip, int offset) const;
    // Chip handles opened and not yet closed.
    int openHandles() const;

    // GpioBackend.
    gpiod_chip* chipOpenByName(const char* name) override;
    void chipClose(gpiod_chip* chip) override;
    gpiod_line* chipGetLine(gpiod_chip* chip, unsigned int offset) override;
    int lineRequest(gpiod_line* line, const gpiod_line_request_config* config, int defaultValue) override;
    int lineRequestOutput(gpiod_line* line, const char* consumer, int defaultValue) override;
    int lineSetValue(gpiod_line* line, int value) override;
    int lineEventGetFd(gpiod_line* line) override;
    int lineEventRead(gpiod_line* line, gpiod_line_event* event) override;

private:
    struct LineState
    {
        bool requested = false;
        bool output = false;
        std::optional<LineRequest> request;
        QList<int> levels;
        int readFd = -1;
        int writeFd = -1;
    };
    struct Chip
    {
        QString name;
        std::vector<LineState> lines;
    };
    struct Handle;
    struct Line
    {
        Handle* handle;
        unsigned int offset;
        bool ownsRequest = false;
    };
    struct Handle
    {
        Chip* chip;
        std::map<unsigned int, std::unique_ptr<Line>> lines;
    };

    bool fails(const QString& chip, int offset, Step step) const;
    Line* toLine(gpiod_line* line) const;
    LineState* state(const QString& chip, int offset);
    const LineState* state(const QString& chip, int offset) const;
    static void release(LineState& state);

    std::map<QString, std::unique_ptr<Chip>> m_chips;
    std::vector<std::unique_ptr<Handle>> m_handles;
    QSet<std::pair<QString, int>> m_failures[EventRead + 1];
};
