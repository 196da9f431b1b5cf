#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

#include <gpiod.h>

class QObject;
class QSocketNotifier;

// The GPIO line behind a debounced input (HardwareButton, HardwareGpioInput): the chip and line
// handles, the line requested for both edges, and the read notifier on its event descriptor. Also the
// set-up steps that the GPIO output shares. Each failing step logs its critical line; a chip that
// opened stays open until destruction. Owned by value by its hardware object; main thread only.
class GpioEventLine
{
public:
    GpioEventLine() = default;
    ~GpioEventLine();

    GpioEventLine(const GpioEventLine&) = delete;
    GpioEventLine& operator=(const GpioEventLine&) = delete;

    // Opens the chip, gets the line, requests both edges and creates the notifier as a child of
    // `owner`. True when all of it succeeded.
    bool setUp(QObject* owner, const QString& chipName, int offset);

    // Reads one event: the raw logical value of a rising or falling edge, nothing for a failed read or
    // another event type.
    std::optional<bool> readEdge(bool activeLow);

    gpiod_chip* chip() const { return m_chip; }
    gpiod_line* line() const { return m_line; }
    QSocketNotifier* notifier() const { return m_notifier; }

    // Steps shared with the output. They log their critical line on failure and return null.
    static gpiod_chip* openChip(const QString& chipName);
    static gpiod_line* getLine(gpiod_chip* chip, int offset, const QString& chipName);
    static void logConfigureFailure(int offset, const QString& chipName);
    // "<class>_<chip>_<offset>", e.g. "HardwareButton_gpiochip0_24".
    static QByteArray consumerLabel(const QObject* owner, const QString& chipName, int offset);

private:
    gpiod_chip* m_chip = nullptr;
    gpiod_line* m_line = nullptr;
    QSocketNotifier* m_notifier = nullptr;
};
