#pragma once

// The whole pedal below the screens for playback and page tests: the look, the language, settings and
// projects (DialogTestSupport), the hardware registry with the simulated codec, the audio interface
// manager and the real engine without a sound device, and the product screen manager with both real
// bars in the panel's 1280 x 480 window.

#include "AudioInterfaceManager.h"
#include "AudioManager.h"
#include "AudioTestEnvironment.h"
#include "AudioTestTools.h"
#include "CantoraBottomBar.h"
#include "CantoraScreenManager.h"
#include "CantoraTopBar.h"
#include "DialogTestSupport.h"
#include "HardwareI2cBus.h"
#include "HardwareObjectManager.h"
#include "MainPalette.h"
#include "Persistence.h"
#include "TestRoot.h"
#include "ThemeManager.h"
#include "Tlv320aic3101.h"

#include <QCoreApplication>
#include <QDir>

#include <memory>

namespace CantoraTest {

class PlaybackTestSupport
{
public:
    static constexpr quint32 Rate = 48000;

    // A quiet stereo sine at 48 kHz in the home directory, made by sox; ".mp3" names make an MP3.
    static QString makeAudio(const QString& name, double seconds)
    {
        const QString path = Persistence::ConstInstance()->homeFilePath(name);
        const bool made = AudioTestTools::makeSox(
            path, { "-r", "48000", "-c", "2" }, { QString::number(seconds), "sine", "440", "vol", "0.5" });
        return made ? path : QString();
    }

    void initBelowScreens()
    {
        qRegisterMetaType<uchar>("uchar");
        AudioTestEnvironment::useNoDevice();
        DialogTestSupport::initManagers();
        HardwareObjectManager::Initialize(nullptr);
        m_bus
            = std::make_unique<HardwareI2cBus>(QStringLiteral("/dev/i2c-0"), QStringLiteral("i2c"), nullptr);
        m_codec = std::make_unique<Tlv320aic3101>(m_bus.get(), 0x18, QStringLiteral("audio-codec"), nullptr);
        QCoreApplication::processEvents(); // hardware objects register on the next turn
        AudioInterfaceManager::Initialize(nullptr);
        AudioManager::Initialize(nullptr);
    }

    // The screen manager with both bars, shown, and nothing on its stack.
    static void initScreens()
    {
        const auto* bar = dynamic_cast<const MainPalette*>(ThemeManager::ConstInstance()->palette("bar"));
        CantoraScreenManager::Initialize(
            new CantoraTopBar(nullptr, bar), new CantoraBottomBar(nullptr, bar), nullptr);
        ScreenManager* screens = ScreenManager::Instance();
        screens->setFixedSize(1280, 480);
        screens->show();
    }

    void deinit()
    {
        DialogTestSupport::deinitScreens();
        AudioManager::Deinitialize();
        AudioInterfaceManager::Deinitialize();
        m_codec.reset();
        m_bus.reset();
        HardwareObjectManager::Deinitialize();
        DialogTestSupport::deinitManagers();
    }

private:
    std::unique_ptr<HardwareI2cBus> m_bus;
    std::unique_ptr<Tlv320aic3101> m_codec;
};

} // namespace CantoraTest
