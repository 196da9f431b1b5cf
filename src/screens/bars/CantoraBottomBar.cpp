#include "CantoraBottomBar.h"

#include "AudioManager.h"
#include "BarPalette.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {
constexpr int BarHeight = 40;
const QString Separator = QStringLiteral(" : ");

QTime timeOfDay(quint64 milliseconds)
{
    return QTime(0, 0).addMSecs(int(milliseconds % (24ull * 3600 * 1000)));
}
} // namespace

CantoraBottomBar::CantoraBottomBar(QWidget* parent, const MainPalette* palette)
    : AbstractBar(parent)
    , m_palette(palette)
{
    setObjectName(QStringLiteral("CantoraBottomBar"));
    setMinimumHeight(BarHeight);
    setMaximumHeight(BarHeight);
    auto* layout = new QHBoxLayout(this);
    layout->setObjectName(QStringLiteral("horizontalLayout"));
    layout->setContentsMargins(10, 0, 10, 0);
    m_labelCurrentTime = new QLabel(this);
    m_labelCurrentTime->setObjectName(QStringLiteral("labelCurrentTime"));
    layout->addWidget(m_labelCurrentTime);
    layout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_labelTotalTime = new QLabel(this);
    m_labelTotalTime->setObjectName(QStringLiteral("labelTotalTime"));
    layout->addWidget(m_labelTotalTime);
    BarPalette::apply(this, m_palette);

    setTotalLength(QTime(0, 0));
    setPosition(QTime(0, 0));
    m_timer.setInterval(RefreshIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, &CantoraBottomBar::refresh);
    m_timer.start();
}

CantoraBottomBar::~CantoraBottomBar()
{
    m_timer.stop();
}

QString CantoraBottomBar::format(quint64 milliseconds)
{
    return timeOfDay(milliseconds).toString(QStringLiteral("hh.mm.ss.zzz"));
}

void CantoraBottomBar::refresh()
{
    // The engine exists at every tick of the application's loop; a bar built without one (a test, or
    // anything that turns the loop between the bar's and the engine's creation) shows zeros.
    const AudioManager* engine = AudioManager::ConstInstance();
    setPosition(timeOfDay(engine ? engine->positionMs() : 0));
    setTotalLength(timeOfDay(engine ? engine->lengthMs() : 0));
}

void CantoraBottomBar::setPosition(const QTime& time)
{
    m_labelCurrentTime->setText(tr("POSITION") + Separator + time.toString(QStringLiteral("hh.mm.ss.zzz")));
}

void CantoraBottomBar::setTotalLength(const QTime& time)
{
    m_labelTotalTime->setText(tr("TOTAL LENGTH") + Separator + time.toString(QStringLiteral("hh.mm.ss.zzz")));
}

void CantoraBottomBar::setPositionVisible(bool visible)
{
    m_labelCurrentTime->setVisible(visible);
}

bool CantoraBottomBar::isPositionVisible() const
{
    return !m_labelCurrentTime->isHidden();
}

void CantoraBottomBar::setTotalLengthVisible(bool visible)
{
    m_labelTotalTime->setVisible(visible);
}

bool CantoraBottomBar::isTotalLengthVisible() const
{
    return !m_labelTotalTime->isHidden();
}
