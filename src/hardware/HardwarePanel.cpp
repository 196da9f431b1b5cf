#include "HardwarePanel.h"

#include "Platform.h"

#include <QDebug>
#include <QFile>
#include <QLayoutItem>
#include <QPoint>
#include <QVBoxLayout>

#include <limits>

namespace {

const char kBacklightDirectory[] = "/sys/class/backlight/backlight/";
const char kMaxBrightness[] = "max_brightness";
const char kBrightness[] = "brightness";
const char kActualBrightness[] = "actual_brightness";

QString backlightFile(const char* name)
{
    return Platform::path(QLatin1String(kBacklightDirectory) + QLatin1String(name));
}

// The file's text, or nothing when it cannot be opened.
std::optional<QByteArray> readText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    return file.readAll();
}

} // namespace

HardwarePanel::HardwarePanel(const QSize& size, const QPoint& position, const QString& name, QObject* parent)
    : AbstractHardwarePanel(size, name, parent)
{
    m_window.setFixedSize(size);
    m_window.move(position);
    m_window.show();
}

HardwarePanel::~HardwarePanel() = default;

bool HardwarePanel::isValid() const
{
    return true;
}

void HardwarePanel::setWidget(QWidget* widget)
{
    m_content = widget;
    if (!widget)
        return;
    if (QLayout* layout = m_window.layout()) {
        while (QLayoutItem* item = layout->takeAt(0))
            delete item;
        layout->addWidget(widget);
        return;
    }
    auto* layout = new QVBoxLayout(&m_window);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(widget);
}

QWidget* HardwarePanel::widget() const
{
    return m_content;
}

std::optional<qint64> HardwarePanel::maxBrightness() const
{
    const QString path = backlightFile(kMaxBrightness);
    const std::optional<QByteArray> text = readText(path);
    if (!text) {
        qWarning() << Q_FUNC_INFO << "Fail to get max brightness" << path;
        return std::nullopt;
    }
    bool ok = false;
    const qint64 max = text->trimmed().toLongLong(&ok, 10);
    // A maximum that cannot be scaled by a percentage in 64 bits is no real backlight's: as unusable
    // as one that does not parse, so it never drives the display either.
    if (!ok || max <= 0 || max > std::numeric_limits<qint64>::max() / 100) {
        qWarning() << Q_FUNC_INFO << "Fail to get max brightness" << QString::fromLocal8Bit(*text);
        return std::nullopt;
    }
    return max;
}

void HardwarePanel::setLuminosity(quint8 percent)
{
    const std::optional<qint64> max = maxBrightness();
    if (!max)
        return;
    QFile file(backlightFile(kBrightness));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        qWarning() << Q_FUNC_INFO << "Fail to set brightness";
        return;
    }
    file.write(QByteArray::number(*max * qMin<qint64>(percent, 100) / 100));
}

quint8 HardwarePanel::luminosity() const
{
    const std::optional<qint64> max = maxBrightness();
    if (!max)
        return 0;
    const std::optional<QByteArray> text = readText(backlightFile(kActualBrightness));
    if (!text) {
        qWarning() << Q_FUNC_INFO << "Fail to get brightness";
        return 0;
    }
    const qint64 actual = text->trimmed().toLongLong(nullptr, 10);
    // A level above the maximum (or below 0) would otherwise wrap around in eight bits; bounding it
    // before the product also keeps the product inside 64 bits.
    return quint8(qBound<qint64>(0, actual, *max) * 100 / *max);
}
