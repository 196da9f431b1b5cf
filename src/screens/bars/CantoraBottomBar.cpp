/*
 * Shows the engine's play position and length in two labels of the designer form by polling the
 * engine singleton on a repeating timer started in the constructor. Each tick turns milliseconds
 * into a QTime of day and rewrites both labels with a translated prefix, so a value set by hand
 * lasts only until the next tick.
 */
#include "CantoraBottomBar.h"

#include "AudioManager.h"
#include "BarPalette.h"
#include "ui_CantoraBottomBar.h"

#include <QLabel>

namespace {
const QString Separator = QStringLiteral(" : ");

QTime timeOfDay(quint64 milliseconds)
{
    // The modulo keeps the value below 86 400 000, which fits in an int; for example, 90 000 000
    // ms (25 h) shows as 01.00.00.000.
    return QTime(0, 0).addMSecs(int(milliseconds % (24ull * 3600 * 1000)));
}
} // namespace

CantoraBottomBar::CantoraBottomBar(QWidget* parent, const MainPalette* palette)
    : AbstractBar(parent)
    , m_ui(new Ui::CantoraBottomBar)
    , m_palette(palette)
    , m_timer(this)
{
    m_ui->setupUi(this);
    // The labels are cached so that the setters and accessors do not go through m_ui.
    m_labelCurrentTime = m_ui->labelCurrentTime;
    m_labelTotalTime = m_ui->labelTotalTime;
    BarPalette::apply(this, m_palette);

    // Shows zeros until the first tick, 16 ms later.
    setTotalLength(QTime(0, 0));
    setPosition(QTime(0, 0));
    m_timer.setInterval(RefreshIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, &CantoraBottomBar::refresh);
    m_timer.start();
}

CantoraBottomBar::~CantoraBottomBar()
{
    m_timer.stop();
    // Only the form object is freed; the labels it made are children of the bar and outlive this
    // delete.
    delete m_ui;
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
    // isHidden reports the explicit setting even while the bar itself is not on screen, unlike
    // isVisible.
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
