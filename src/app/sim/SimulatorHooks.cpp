#include "SimulatorHooks.h"

#include "AbstractHardwareButton.h"
#include "AbstractTrack.h"
#include "AudioManager.h"
#include "EventManager.h"
#include "HardwareObjectManager.h"
#include "SimulatorPlatform.h"

#include <QCoreApplication>
#include <QDebug>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTimer>
#include <QWheelEvent>

namespace {

QString keyButton(int key)
{
    switch (key) {
    case Qt::Key_Space:
        return QStringLiteral("button_start_stop");
    case Qt::Key_Right:
        return QStringLiteral("button_next");
    case Qt::Key_Left:
        return QStringLiteral("button_previous");
    case Qt::Key_1:
        return QStringLiteral("track1");
    case Qt::Key_2:
        return QStringLiteral("track2");
    case Qt::Key_3:
        return QStringLiteral("track3");
    case Qt::Key_4:
        return QStringLiteral("track4");
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QStringLiteral("valid");
    case Qt::Key_Escape:
        return QStringLiteral("power");
    default:
        return QString();
    }
}

QString describe(const QVariantList& list)
{
    QStringList items;
    for (const QVariant& item : list)
        items.append(QString::number(item.toInt()));
    return QLatin1Char('[') + items.join(QStringLiteral(", ")) + QLatin1Char(']');
}

} // namespace

SimulatorHooks::SimulatorHooks(SimulatorPlatform* platform)
    : m_platform(platform)
{
    qApp->installEventFilter(this);
    if (const EventManager* bus = EventManager::ConstInstance()) {
        connect(bus, &EventManager::eventTrigged, this,
            [](const QVariantList& list) { qInfo().noquote() << "Simulator event" << describe(list); });
    }
    QTimer::singleShot(0, this, []() { qInfo().noquote() << "Simulator ready"; });
    // The engine makes its tracks and starts their loads on its own schedule: a cheap look every few
    // milliseconds until they are all in memory.
    m_loadWatch = new QTimer(this);
    connect(m_loadWatch, &QTimer::timeout, this, &SimulatorHooks::checkTracksLoaded);
    m_loadWatch->start(5);
    // The stream's callback only counts the status flags it gets (a late or missed cycle); a look every
    // few milliseconds reports each new count, so a scenario can leave out what such a cycle moved.
    auto* statusWatch = new QTimer(this);
    connect(statusWatch, &QTimer::timeout, this, &SimulatorHooks::checkStreamStatus);
    statusWatch->start(20);
    platform->setHooks(this);
}

void SimulatorHooks::checkStreamStatus()
{
    const AudioManager* engine = AudioManager::ConstInstance();
    const quint64 count = engine ? engine->callbackStatusCount() : 0;
    if (!engine || count == m_statusFlags)
        return;
    m_statusFlags = count;
    qInfo().noquote() << "Simulator stream status flags" << count;
}

void SimulatorHooks::checkTracksLoaded()
{
    const AudioManager* engine = AudioManager::ConstInstance();
    if (!engine)
        return;
    int tracks = 0;
    for (uint i = 0; i < uint(AudioManager::TrackCount); ++i) {
        const AbstractTrack* track = engine->track(i);
        if (!track)
            continue;
        if (!track->isLoaded())
            return;
        ++tracks;
    }
    // A project without tracks has nothing to wait for; a minute is longer than any load.
    if (tracks == 0 && ++m_emptyLooks < 12000)
        return;
    if (tracks == 0) {
        m_loadWatch->stop();
        return;
    }
    m_loadWatch->stop();
    qInfo().noquote() << "Simulator tracks loaded" << tracks;
}

SimulatorHooks::~SimulatorHooks()
{
    // A switch left down would still be down for the next pass's buttons.
    for (const QString& name : m_holds.keys())
        finishHold(name);
    m_platform->setHooks(nullptr);
    if (qApp)
        qApp->removeEventFilter(this);
}

void SimulatorHooks::runQueued()
{
    for (const QString& line : m_platform->takeQueued())
        runCommand(line);
}

void SimulatorHooks::runCommand(const QString& line)
{
    const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QString command = words.value(0);
    bool ok = words.size() == 2;
    if (command == QLatin1String("hold")) {
        ok = words.size() == 3 && hold(words.at(1), words.at(2));
    } else if (ok && (command == QLatin1String("press") || command == QLatin1String("release"))) {
        ok = m_platform->press(words.at(1), command == QLatin1String("press"));
    } else if (ok && command == QLatin1String("wheel")) {
        const int steps = words.at(1).toInt(&ok);
        ok = ok && m_platform->wheel(steps);
    } else if (ok && command == QLatin1String("exit")) {
        const int code = words.at(1).toInt(&ok);
        if (ok)
            QCoreApplication::exit(code);
    } else {
        ok = false;
    }
    if (ok)
        qInfo().noquote() << "Simulator command" << line;
    else
        qWarning().noquote() << "Simulator command refused:" << line;
}

bool SimulatorHooks::hold(const QString& name, const QString& milliseconds)
{
    bool ok = false;
    const int delay = milliseconds.toInt(&ok);
    if (!ok || delay < 0 || m_holds.contains(name) || !m_platform->press(name, true))
        return false;
    Hold& held = m_holds[name];
    held.timer = new QTimer(this);
    held.timer->setSingleShot(true);
    held.timer->setTimerType(Qt::PreciseTimer);
    held.sincePress.start();
    connect(held.timer, &QTimer::timeout, this, [this, name]() { m_platform->press(name, false); });
    // The release is reported once the switch's object has settled on it, after the gesture made of it
    // is on the bus: a command sent after the report finds that gesture handled. The time is the one
    // the gesture was judged by, from the settled press to the settled release.
    const HardwareObjectManager* registry = HardwareObjectManager::ConstInstance();
    auto* button = qobject_cast<AbstractHardwareButton*>(registry ? registry->object(name) : nullptr);
    if (button) {
        held.pressed = connect(button, &AbstractHardwareButton::pressed, this,
            [this, name]() { m_holds[name].sincePress.start(); });
        held.released = connect(
            button, &AbstractHardwareButton::released, this, [this, name]() { reportRelease(name); });
    } else {
        connect(held.timer, &QTimer::timeout, this, [this, name]() { reportRelease(name); });
    }
    held.timer->start(delay);
    return true;
}

void SimulatorHooks::reportRelease(const QString& name)
{
    const qint64 ms = m_holds.value(name).sincePress.elapsed();
    finishHold(name);
    qInfo().noquote() << "Simulator released" << name << "after" << ms << "ms";
}

void SimulatorHooks::finishHold(const QString& name)
{
    const Hold held = m_holds.take(name);
    disconnect(held.pressed);
    disconnect(held.released);
    if (held.timer) {
        // A hold ended early (the pass going) still lets its switch go.
        if (held.timer->isActive())
            m_platform->press(name, false);
        held.timer->deleteLater();
    }
}

bool SimulatorHooks::eventFilter(QObject* watched, QEvent* event)
{
    // An application-wide filter sees a key at its first receiver (the window) and, unconsumed, at
    // every widget it propagates to: mapped keys are taken at the first sight.
    switch (event->type()) {
    case QEvent::Paint:
        if (!m_painted && watched->isWidgetType()) {
            m_painted = true;
            qInfo().noquote() << "Simulator first paint";
        }
        break;
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool down = event->type() == QEvent::KeyPress;
        if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
            if (down)
                m_platform->wheel(key->key() == Qt::Key_Up ? 1 : -1);
            return true;
        }
        const QString name = keyButton(key->key());
        if (name.isEmpty())
            break;
        // A held key is a held switch: the repeats would be presses of their own.
        if (!key->isAutoRepeat())
            m_platform->press(name, down);
        return true;
    }
    case QEvent::Wheel: {
        const int delta = static_cast<QWheelEvent*>(event)->angleDelta().y();
        if (delta != 0)
            m_platform->wheel(delta > 0 ? 1 : -1);
        return true;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
