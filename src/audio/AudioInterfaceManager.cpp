/*
 * Keeps the audio interface settings (headphone and line output attenuation per side, input
 * attenuation and gain, channel modes, phantom power and a line-to-headphones delta) and pushes
 * them to the codec and two GPIO outputs it finds in the hardware registry. Values come from the
 * JSON file at construction and are then clamped. Each setter stores its value and writes the
 * matching codec routes when a codec is attached; takeStoredChange arms a 500 ms save only when
 * toJson differs from the last saved snapshot. When the codec appears, reset, onResetDone and
 * setup run in that order, and any failure schedules another reset one second later. Input
 * attenuation and gain are not stored in the file; they follow the current project.
 */
#include "AudioInterfaceManager.h"

#include "AbstractHardwareGpioOutput.h"
#include "HardwareObjectManager.h"
#include "Persistence.h"
#include "ProjectManager.h"
#include "Tlv320aic3101.h"

#include <QDebug>

namespace {

// Registry names matched exactly in onHardwareObjectAdded; objects with other names are ignored.
const QString kCodecName = QStringLiteral("audio-codec");
const QString kPhantomLeftName = QStringLiteral("phantom_power_left");
const QString kPhantomRightName = QStringLiteral("phantom_power_right");

// Each left and right pair falls back to its other side when read back, through sideValue.
const QString kHeadphonesLeftKey = QStringLiteral("headphones_output_attenuation_left");
const QString kHeadphonesRightKey = QStringLiteral("headphones_output_attenuation_right");
const QString kLineLeftKey = QStringLiteral("output_lines_attenuation_left");
const QString kLineRightKey = QStringLiteral("output_lines_attenuation_right");
const QString kOutputModeKey = QStringLiteral("output_lines_mode");
const QString kInputModeKey = QStringLiteral("input_lines_mode");
const QString kPhantomKey = QStringLiteral("phantom_power");
const QString kDeltaKey = QStringLiteral("global_line_output_to_headphones_delta");

// Clamping bounds: headphones stay within 20..118, line outputs 0..118, input attenuation 0..8 and
// input gain 0..119. kOff is the level given to every route that the current mode leaves unused.
constexpr uchar kHeadphonesMin = 20;
constexpr uchar kOutputMax = 118;
constexpr uchar kInputAttenuationMax = 8;
constexpr uchar kInputGainMax = 119;
constexpr uchar kOff = 255;

constexpr int kResetWaitMs = 100;
constexpr int kRetryMs = 1000;
// Well inside the second within which a change must reach the file.
constexpr int kSaveDelayMs = 500;

// A project value as the manager's argument: out-of-range integers are bounded, not wrapped.
uchar projectValue(const QVariant& value)
{
    // Example: 300 gives 255 and -4 gives 0, where a plain uchar cast of 300 would give 44.
    return uchar(qBound(0, value.toInt(), 255));
}

uchar bound(int value, int low, int high)
{
    return uchar(qBound(low, value, high));
}

// A side's own key, else the other side's, else 0; the field keeps the low 8 bits.
uchar sideValue(const QJsonObject& object, const QString& own, const QString& other)
{
    // Example: a file holding only the left key at 40 gives 40 to both sides; a file holding
    // neither gives 0. Unlike projectValue, 300 becomes 44 here, and the constructor then clamps
    // it.
    const QString& key = object.contains(own) ? own : other;
    return uchar(object.value(key).toInt(0) & 0xFF);
}

AudioChannelMode::Mode modeValue(const QJsonObject& object, const QString& key)
{
    return AudioChannelMode::Mode(AudioChannelMode::fromString(object.value(key).toString()));
}

} // namespace

AudioInterfaceManager* AudioInterfaceManager::s_instance = nullptr;

AudioInterfaceManager::AudioInterfaceManager(QObject* parent)
    : SavableJsonObject(Persistence::ConstInstance()->appDir(), QStringLiteral("audioInterfaceManager.json"),
        FileCategory::AudioInterface, parent)
{
    // The timers are configured before load() so that a codec found at construction can start
    // them.
    m_resetDoneTimer.setSingleShot(true);
    m_resetDoneTimer.setTimerType(Qt::PreciseTimer);
    m_resetDoneTimer.setInterval(kResetWaitMs);
    connect(&m_resetDoneTimer, &QTimer::timeout, this, &AudioInterfaceManager::onResetDone);
    m_retryTimer.setSingleShot(true);
    m_retryTimer.setTimerType(Qt::PreciseTimer);
    m_retryTimer.setInterval(kRetryMs);
    // A retry resets again only if the codec is still attached; removal also stops this timer.
    connect(&m_retryTimer, &QTimer::timeout, this, [this] {
        if (m_codec)
            reset();
    });
    m_saveTimer.setSingleShot(true);
    m_saveTimer.setInterval(kSaveDelayMs);
    connect(&m_saveTimer, &QTimer::timeout, this, &AudioInterfaceManager::saveNow);

    load();

    if (const ProjectManager* projects = ProjectManager::ConstInstance()) {
        connect(projects, &ProjectManager::projectChanged, this, &AudioInterfaceManager::onProjectChanged);
        // Project values are applied from the event loop, after construction has finished.
        QTimer::singleShot(0, this, [this] {
            if (const ProjectManager* current = ProjectManager::ConstInstance())
                onProjectChanged(current->currentProject());
        });
    }

    // A phantom power stored as on is not applied to the GPIOs at start. The flag drops to off and
    // a restore stays pending, and toJson keeps storing on until clearPhantomPowerRestorePending.
    if (m_phantomPower) {
        m_phantomPower = false;
        m_phantomPowerRestorePending = true;
    }

    // Clamping runs after load() so that out-of-range file values are bounded before the snapshot
    // and before any codec write.
    m_headphonesLeft = bound(m_headphonesLeft, kHeadphonesMin, kOutputMax);
    m_headphonesRight = bound(m_headphonesRight, kHeadphonesMin, kOutputMax);
    m_lineLeft = qMin(m_lineLeft, kOutputMax);
    m_lineRight = qMin(m_lineRight, kOutputMax);
    m_inputAttenuationLeft = qMin(m_inputAttenuationLeft, kInputAttenuationMax);
    m_inputAttenuationRight = qMin(m_inputAttenuationRight, kInputAttenuationMax);
    m_inputGainLeft = qMin(m_inputGainLeft, kInputGainMax);
    m_inputGainRight = qMin(m_inputGainRight, kInputGainMax);
    // Clamped values are written with the next change or at tear-down, not on their own.
    m_savedJson = toJson();

    // Signals are connected before the existing objects are looked up, so an object added
    // afterwards still arrives through hardwareObjectAdded.
    if (const HardwareObjectManager* registry = HardwareObjectManager::ConstInstance()) {
        connect(registry, &HardwareObjectManager::hardwareObjectAdded, this,
            &AudioInterfaceManager::onHardwareObjectAdded);
        connect(registry, &HardwareObjectManager::hardwareObjectRemoved, this,
            &AudioInterfaceManager::onHardwareObjectRemoved);
        // The phantom outputs found here get m_phantomPower, which is already false when a restore
        // is pending.
        for (const QString& name : { kCodecName, kPhantomLeftName, kPhantomRightName })
            if (const HardwareObject* object = registry->object(name))
                onHardwareObjectAdded(object);
    }
}

AudioInterfaceManager::~AudioInterfaceManager()
{
    // The pending timer is stopped and save() is called directly, whether or not anything changed.
    m_saveTimer.stop();
    if (!save())
        qWarning() << Q_FUNC_INFO << "Fail to save" << filePath();
}

void AudioInterfaceManager::Initialize(QObject* parent)
{
    // A second call is logged and ignored; the parent of the first call stays.
    if (s_instance) {
        qWarning() << Q_FUNC_INFO << "Try to initialize a singleton that already have an instance";
        return;
    }
    s_instance = new AudioInterfaceManager(parent);
    qInfo() << Q_FUNC_INFO << " Instance created";
}

void AudioInterfaceManager::Deinitialize()
{
    if (!s_instance) {
        qWarning() << Q_FUNC_INFO << "Can't delete singleton that not exist";
        return;
    }
    // s_instance is cleared before the delete, so Instance() returns null while the destructor
    // saves.
    AudioInterfaceManager* instance = s_instance;
    s_instance = nullptr;
    delete instance;
    qInfo() << Q_FUNC_INFO << "Instance deleted";
}

AudioInterfaceManager* AudioInterfaceManager::Instance()
{
    return s_instance;
}

const AudioInterfaceManager* AudioInterfaceManager::ConstInstance()
{
    return s_instance;
}

// Both sides are clamped to 20..118 and the routes are written (this always succeeds when no codec
// is attached). The save is armed and the signal carries the rounded-down average of the two
// sides.
void AudioInterfaceManager::setHeadphonesAttenuation(uchar left, uchar right)
{
    m_headphonesLeft = bound(left, kHeadphonesMin, kOutputMax);
    m_headphonesRight = bound(right, kHeadphonesMin, kOutputMax);
    applyHeadphonesRoutes();
    takeStoredChange();
    emit headPhonesAttenuationChanged(headphonesAttenuation());
}

void AudioInterfaceManager::setHeadphonesAttenuation(uchar value)
{
    setHeadphonesAttenuation(value, value);
}

void AudioInterfaceManager::setLineOutputAttenuation(uchar left, uchar right)
{
    // Only an upper bound is needed: a uchar cannot go below 0.
    m_lineLeft = qMin(left, kOutputMax);
    m_lineRight = qMin(right, kOutputMax);
    applyLineOutputRoutes();
    takeStoredChange();
    emit lineOutputAttenuationChanged(lineOutputAttenuation());
}

void AudioInterfaceManager::setLineOutputAttenuation(uchar value)
{
    setLineOutputAttenuation(value, value);
}

void AudioInterfaceManager::changeHeadphonesAttenuation(int delta)
{
    if (delta == 0)
        return;
    // Works from the average, so unequal sides collapse: left 30 and right 41 average 35, and a
    // delta of +1 sets both to 36.
    setHeadphonesAttenuation(bound(int(headphonesAttenuation()) + delta, kHeadphonesMin, kOutputMax));
}

void AudioInterfaceManager::changeLineOutputAttenuation(int delta)
{
    if (delta == 0)
        return;
    setLineOutputAttenuation(bound(int(lineOutputAttenuation()) + delta, 0, kOutputMax));
}

bool AudioInterfaceManager::setOutputLinesMode(AudioChannelMode::Mode mode)
{
    // The mode is kept and saved even when the codec write fails; the result reports only the
    // write.
    m_outputLinesMode = mode;
    const bool written = applyLineOutputRoutes();
    takeStoredChange();
    return written;
}

bool AudioInterfaceManager::setInputLinesMode(AudioChannelMode::Mode mode)
{
    m_inputLinesMode = mode;
    const bool written = applyInputRoutes();
    takeStoredChange();
    return written;
}

bool AudioInterfaceManager::setInputAttenuation(uchar left, uchar right)
{
    // Not followed by takeStoredChange: input values are not part of toJson, and the project
    // supplies them again.
    m_inputAttenuationLeft = qMin(left, kInputAttenuationMax);
    m_inputAttenuationRight = qMin(right, kInputAttenuationMax);
    return applyInputRoutes();
}

bool AudioInterfaceManager::setInputAttenuation(uchar value)
{
    return setInputAttenuation(value, value);
}

bool AudioInterfaceManager::setInputGain(uchar left, uchar right)
{
    m_inputGainLeft = qMin(left, kInputGainMax);
    m_inputGainRight = qMin(right, kInputGainMax);
    return applyInputRoutes();
}

bool AudioInterfaceManager::setInputGain(uchar value)
{
    return setInputGain(value, value);
}

void AudioInterfaceManager::setPhantomPower(bool on)
{
    m_phantomPower = on;
    // An output attached later receives the value in onHardwareObjectAdded.
    if (m_phantomLeft)
        m_phantomLeft->setValue(on);
    if (m_phantomRight)
        m_phantomRight->setValue(on);
    takeStoredChange();
}

void AudioInterfaceManager::clearPhantomPowerRestorePending()
{
    // After this, toJson stores m_phantomPower alone, so a restore that was never applied is
    // stored as off.
    m_phantomPowerRestorePending = false;
    takeStoredChange();
}

void AudioInterfaceManager::stepGlobalVolume(int steps)
{
    if (steps == 0)
        return;
    // Each iteration moves by one step and adds the moves that actually happened to the delta, so
    // a side held at its bound counts as zero.
    const int dir = steps > 0 ? 1 : -1;
    for (int i = 0; i < qAbs(steps); ++i) {
        const int lineBefore = lineOutputAttenuation();
        const int headphonesBefore = headphonesAttenuation();
        if ((m_lineToHeadphonesDelta > 0 && dir < 0) || (m_lineToHeadphonesDelta < 0 && dir > 0)) {
            // The line catches up with the headphones; once it is at its limit the headphones move
            // instead, so turning up at the loudest line level still raises the headphones.
            changeLineOutputAttenuation(dir);
            if (lineOutputAttenuation() == lineBefore)
                changeHeadphonesAttenuation(dir);
        } else {
            changeLineOutputAttenuation(dir);
            changeHeadphonesAttenuation(dir);
        }
        // Example for the other branch: with headphones at their minimum of 20 and dir of -1, the
        // line moves by -1 and the headphones stay, so the delta changes by -1.
        m_lineToHeadphonesDelta += (int(lineOutputAttenuation()) - lineBefore)
            - (int(headphonesAttenuation()) - headphonesBefore);
    }
    takeStoredChange();
}

uchar AudioInterfaceManager::headphonesAttenuation() const
{
    // Integer average, rounded down: sides of 30 and 41 read as 35.
    return uchar((m_headphonesLeft + m_headphonesRight) / 2);
}

uchar AudioInterfaceManager::lineOutputAttenuation() const
{
    return uchar((m_lineLeft + m_lineRight) / 2);
}

uchar AudioInterfaceManager::inputAttenuation() const
{
    return uchar((m_inputAttenuationLeft + m_inputAttenuationRight) / 2);
}

uchar AudioInterfaceManager::inputGain() const
{
    return uchar((m_inputGainLeft + m_inputGainRight) / 2);
}

QPair<uchar, uchar> AudioInterfaceManager::headphonesAttenuationPair() const
{
    return { m_headphonesLeft, m_headphonesRight };
}

QPair<uchar, uchar> AudioInterfaceManager::lineOutputAttenuationPair() const
{
    return { m_lineLeft, m_lineRight };
}

QPair<uchar, uchar> AudioInterfaceManager::inputAttenuationPair() const
{
    return { m_inputAttenuationLeft, m_inputAttenuationRight };
}

QPair<uchar, uchar> AudioInterfaceManager::inputGainPair() const
{
    return { m_inputGainLeft, m_inputGainRight };
}

AudioChannelMode::Mode AudioInterfaceManager::inputLinesMode() const
{
    return m_inputLinesMode;
}

AudioChannelMode::Mode AudioInterfaceManager::outputLinesMode() const
{
    return m_outputLinesMode;
}

bool AudioInterfaceManager::phantomPower() const
{
    return m_phantomPower;
}

bool AudioInterfaceManager::isPhantomPowerRestorePending() const
{
    return m_phantomPowerRestorePending;
}

bool AudioInterfaceManager::writeRoutes(const Route (&routes)[8], bool inputs)
{
    // Every route is written even after one fails; the result is true only if all writes
    // succeeded. The callers check m_codec first.
    bool written = true;
    for (const Route& route : routes) {
        const bool ok = inputs ? m_codec->setInputLevel(uint(route.output), uint(route.source), route.level)
                               : m_codec->setRouteVolume(uint(route.output), uint(route.source), route.level);
        written = ok && written;
    }
    return written;
}

bool AudioInterfaceManager::applyHeadphonesRoutes()
{
    if (!m_codec)
        return true;
    using C = Tlv320aic3101;
    const uchar l = m_headphonesLeft;
    const uchar r = m_headphonesRight;
    // Each headphone output takes its own side's DAC and PGA at that side's level; the crossed
    // sources get kOff.
    const Route routes[8] = {
        { C::HpLOut, C::DacL1, l },
        { C::HpLOut, C::PgaL, l },
        { C::HpLOut, C::DacR1, kOff },
        { C::HpLOut, C::PgaR, kOff },
        { C::HpROut, C::DacR1, r },
        { C::HpROut, C::PgaR, r },
        { C::HpROut, C::DacL1, kOff },
        { C::HpROut, C::PgaL, kOff },
    };
    return writeRoutes(routes, false);
}

bool AudioInterfaceManager::applyLineOutputRoutes()
{
    if (!m_codec)
        return true;
    using C = Tlv320aic3101;
    const uchar l = m_lineLeft;
    // In stereo each line output takes its own side at its own level. Otherwise LeftLop takes both
    // sides at the left level and RightLop gets kOff from everything. Example: in the non-stereo
    // mode with a left level of 10, LeftLop takes DacL1 and DacR1 at 10.
    const bool stereo = m_outputLinesMode == AudioChannelMode::Stereo;
    const uchar r = stereo ? m_lineRight : kOff;
    const uchar crossed = stereo ? kOff : l;
    const Route routes[8] = {
        { C::LeftLop, C::DacL1, l },
        { C::LeftLop, C::PgaL, l },
        { C::LeftLop, C::DacR1, crossed },
        { C::LeftLop, C::PgaR, crossed },
        { C::RightLop, C::DacR1, r },
        { C::RightLop, C::PgaR, r },
        { C::RightLop, C::DacL1, kOff },
        { C::RightLop, C::PgaL, kOff },
    };
    return writeRoutes(routes, false);
}

bool AudioInterfaceManager::applyInputRoutes()
{
    if (!m_codec)
        return true;
    using C = Tlv320aic3101;
    const uchar a = m_inputAttenuationLeft;
    const uchar b = m_inputAttenuationRight;
    bool written;
    // In stereo each side reads its own Line1 input at its own attenuation. Otherwise Line1L feeds
    // both sides at the left attenuation and the right one is unused. The Mic3 inputs get kOff in
    // both modes.
    if (m_inputLinesMode == AudioChannelMode::Stereo) {
        const Route routes[8] = {
            { C::Left, C::Line1L, a },
            { C::Left, C::Line1R, kOff },
            { C::Left, C::Mic3L, kOff },
            { C::Left, C::Mic3R, kOff },
            { C::Right, C::Line1R, b },
            { C::Right, C::Line1L, kOff },
            { C::Right, C::Mic3L, kOff },
            { C::Right, C::Mic3R, kOff },
        };
        written = writeRoutes(routes, true);
    } else {
        const Route routes[8] = {
            { C::Left, C::Line1L, a },
            { C::Right, C::Line1L, a },
            { C::Left, C::Line1R, kOff },
            { C::Right, C::Line1R, kOff },
            { C::Left, C::Mic3L, kOff },
            { C::Left, C::Mic3R, kOff },
            { C::Right, C::Mic3L, kOff },
            { C::Right, C::Mic3R, kOff },
        };
        written = writeRoutes(routes, true);
    }
    // Gains are written even when the route writes failed; the values are at most 119, so the
    // qint8 cast keeps them.
    const bool gainLeft = m_codec->setPgaGain(C::Left, qint8(m_inputGainLeft));
    const bool gainRight = m_codec->setPgaGain(C::Right, qint8(m_inputGainRight));
    return written && gainLeft && gainRight;
}

QJsonObject AudioInterfaceManager::toJson() const
{
    QJsonObject object;
    object.insert(kHeadphonesLeftKey, int(m_headphonesLeft));
    object.insert(kHeadphonesRightKey, int(m_headphonesRight));
    object.insert(kLineLeftKey, int(m_lineLeft));
    object.insert(kLineRightKey, int(m_lineRight));
    object.insert(kOutputModeKey, AudioChannelMode::toString(m_outputLinesMode));
    object.insert(kInputModeKey, AudioChannelMode::toString(m_inputLinesMode));
    // Until the user has answered, the stored "on" stays what the document says.
    object.insert(kPhantomKey, m_phantomPower || m_phantomPowerRestorePending);
    // The delta is stored as it is, with no bound applied when it is read back.
    object.insert(kDeltaKey, m_lineToHeadphonesDelta);
    return object;
}

bool AudioInterfaceManager::fromJson(const QJsonObject& object)
{
    // Input attenuation and gain are not read, and the result is always true.
    m_headphonesLeft = sideValue(object, kHeadphonesLeftKey, kHeadphonesRightKey);
    m_headphonesRight = sideValue(object, kHeadphonesRightKey, kHeadphonesLeftKey);
    m_lineLeft = sideValue(object, kLineLeftKey, kLineRightKey);
    m_lineRight = sideValue(object, kLineRightKey, kLineLeftKey);
    m_outputLinesMode = modeValue(object, kOutputModeKey);
    m_inputLinesMode = modeValue(object, kInputModeKey);
    m_phantomPower = object.value(kPhantomKey).toBool(false);
    m_lineToHeadphonesDelta = object.value(kDeltaKey).toInt(0);
    return true;
}

void AudioInterfaceManager::onHardwareObjectAdded(const HardwareObject* object)
{
    if (!object)
        return;
    // The registry hands out const pointers; the manager drives the objects it is given.
    HardwareObject* mutableObject = const_cast<HardwareObject*>(object);
    const QString& name = object->name();
    if (name == kCodecName) {
        // A codec-named object that is not a Tlv320aic3101 is ignored. A matching one replaces any
        // earlier codec and starts a full reset.
        if (Tlv320aic3101* codec = qobject_cast<Tlv320aic3101*>(mutableObject)) {
            m_codec = codec;
            m_codecObject = object;
            reset();
        }
        return;
    }
    const bool left = name == kPhantomLeftName;
    if (!left && name != kPhantomRightName)
        return;
    // A phantom-named object that is not a GPIO output is ignored.
    if (AbstractHardwareGpioOutput* output = qobject_cast<AbstractHardwareGpioOutput*>(mutableObject)) {
        (left ? m_phantomLeft : m_phantomRight) = output;
        (left ? m_phantomLeftObject : m_phantomRightObject) = object;
        output->setValue(m_phantomPower);
    }
}

void AudioInterfaceManager::onHardwareObjectRemoved(const HardwareObject* object)
{
    if (!object)
        return;
    // Matched against the pointer kept when the object was added. Both timers stop, so no pending
    // reset or setup reaches the removed codec.
    if (object == m_codecObject) {
        m_codec = nullptr;
        m_codecObject = nullptr;
        m_resetDoneTimer.stop();
        m_retryTimer.stop();
    }
    if (object == m_phantomLeftObject) {
        m_phantomLeft = nullptr;
        m_phantomLeftObject = nullptr;
    }
    if (object == m_phantomRightObject) {
        m_phantomRight = nullptr;
        m_phantomRightObject = nullptr;
    }
}

void AudioInterfaceManager::onProjectChanged(const Project* project)
{
    if (!project)
        return;
    // UniqueConnection stops a second connection when the same project is announced again, for
    // example by both the deferred start-up call and projectChanged.
    connect(project, &Project::updated, this, &AudioInterfaceManager::onProjectUpdated, Qt::UniqueConnection);
    setInputAttenuation(project->inputAttenuation_1_5dB());
    setInputGain(project->inputGain_0_5dB());
}

void AudioInterfaceManager::onProjectUpdated(Project::Parameter parameter, const QVariantList& data)
{
    switch (parameter) {
    case Project::InputAttenuation:
        // An empty list is logged and ignored; only the first element is used, bounded to 0..255
        // before the manager clamps it further.
        if (data.isEmpty())
            qWarning() << Q_FUNC_INFO << "Unconsistent data list for InputAttenuation" << data;
        else
            setInputAttenuation(projectValue(data.at(0)));
        break;
    case Project::InputGain:
        if (data.isEmpty())
            qWarning() << Q_FUNC_INFO << "Unconsistent data list for InputGain" << data;
        else
            setInputGain(projectValue(data.at(0)));
        break;
    default:
        break;
    }
}

void AudioInterfaceManager::reset()
{
    if (!m_codec)
        return;
    qDebug() << Q_FUNC_INFO << "Reset requested";
    // A pending retry is cancelled so that only one reset is in flight, and the 100 ms check
    // restarts from this reset.
    m_retryTimer.stop();
    m_codec->softwareReset();
    m_resetDoneTimer.start();
}

void AudioInterfaceManager::onResetDone()
{
    if (!m_codec)
        return;
    // Checked once; a codec still resetting counts as a failure and causes a full reset one second
    // later.
    if (m_codec->isResetComplete()) {
        qDebug() << Q_FUNC_INFO << "Reset done";
        setup();
    } else {
        qWarning() << Q_FUNC_INFO << "Device reset fail";
        scheduleRetry();
    }
}

void AudioInterfaceManager::setup()
{
    if (!m_codec)
        return;
    using C = Tlv320aic3101;
    Tlv320aic3101& codec = *m_codec;

    // Fixed settings. The stages run in order and each failure returns at once after scheduling a
    // retry, so a later stage runs only after the earlier ones succeeded.
    const C::PllConfig pll { C::Bclk, C::Bclk, false, 2, 1, 32, 0, 1 };
    if (!codec.configurePll(pll)) {
        qWarning() << Q_FUNC_INFO << "Fail to setup PLL";
        scheduleRetry();
        return;
    }
    const C::InterfaceConfig interface {
        C::Bits32, C::I2s
    };
    if (!codec.configureInterface(interface)) {
        qWarning() << Q_FUNC_INFO << "Fail to setup configuration";
        scheduleRetry();
        return;
    }
    // All four calls are made even after a failure, because each call is left of the &&; the ADC
    // check below short-circuits instead.
    bool dacs = codec.setDacPowered(C::Left, true);
    dacs = codec.setDacVolume(C::Left, 0) && dacs;
    dacs = codec.setDacPowered(C::Right, true) && dacs;
    dacs = codec.setDacVolume(C::Right, 0) && dacs;
    if (!dacs) {
        qWarning() << Q_FUNC_INFO << "Fail to enable DACs";
        scheduleRetry();
        return;
    }
    if (!codec.setAdcPowered(C::Left, true) || !codec.setAdcPowered(C::Right, true)) {
        qWarning() << Q_FUNC_INFO << "Fail to enable ADCs";
        scheduleRetry();
        return;
    }
    bool outputs = codec.setOutputEnabled(C::HpLOut, true);
    outputs = codec.setOutputEnabled(C::HpROut, true) && outputs;
    outputs = codec.setOutputEnabled(C::LeftLop, true) && outputs;
    outputs = codec.setOutputEnabled(C::RightLop, true) && outputs;
    if (!outputs) {
        qWarning() << Q_FUNC_INFO << "Fail to enable Outputs";
        scheduleRetry();
        return;
    }
    // Route results are ignored here; a failed route write does not schedule a retry.
    applyHeadphonesRoutes();
    applyLineOutputRoutes();
    applyInputRoutes();
}

void AudioInterfaceManager::scheduleRetry()
{
    m_retryTimer.start();
}

void AudioInterfaceManager::takeStoredChange()
{
    // While the timer runs, saveNow compares again at timeout. A change that returns to the saved
    // state arms nothing.
    if (!m_saveTimer.isActive() && toJson() != m_savedJson)
        m_saveTimer.start();
}

void AudioInterfaceManager::saveNow()
{
    const QJsonObject current = toJson();
    // On failure the old snapshot stays, so the next change arms the timer again; nothing retries
    // the save by itself.
    if (current == m_savedJson)
        return;
    if (save())
        m_savedJson = current;
    else
        qWarning() << Q_FUNC_INFO << "Fail to save" << filePath();
}
