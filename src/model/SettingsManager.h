#pragma once

#include "SavableJsonObject.h"

#include <QTimer>

// The user's playback and display preferences, kept in "settings.json" of the application directory:
// what happens at the end of playback (play again, or go on to the next project), whether playback
// starts by itself after a project change, whether next and previous go through the project
// navigation screen, and the display luminosity. Auto next and auto loop are never both on.
//
// A pedal is often switched off at the wall, so the document is not only written at destruction: a
// change of a stored value is saved once, at most half a second later (changes in between share that
// write). Singleton, main thread only; built after the persistence object and the languages and before
// the hardware objects.
class SettingsManager : public SavableJsonObject
{
    Q_OBJECT

public:
    static constexpr int MinLuminosity = 5; // percent of the panel's maximum; never dark
    static constexpr int MaxLuminosity = 40;
    static constexpr int SaveDelayMs = 500;

    static void Initialize(QObject* parent);
    static void Deinitialize();
    static SettingsManager* Instance();
    static const SettingsManager* ConstInstance();

    explicit SettingsManager(QObject* parent = nullptr);
    ~SettingsManager() override;

    bool autoNext() const { return m_autoNext; }
    bool autoStart() const { return m_autoStart; }
    bool autoLoop() const { return m_autoLoop; }
    quint8 luminosity() const { return m_luminosity; }
    bool projectNav() const { return m_projectNav; }

    // On also switches auto loop off.
    void setAutoNext(bool on);
    // On also switches auto next off.
    void setAutoLoop(bool on);
    void setAutoStart(bool on);
    void setProjectNav(bool on);
    // Bounded to 5..40 as an integer (so 300 gives 40, never a wrapped value), then applied at once.
    void setLuminosity(int percent);

    // Sends the stored luminosity to the hardware object "panel", when there is a registry and a
    // panel of that name; otherwise nothing happens.
    void applyLuminosity() const;

    QJsonObject toJson() const override;
    bool fromJson(const QJsonObject& object) override;

private:
    void changed();

    bool m_autoNext = false;
    bool m_autoStart = false;
    bool m_autoLoop = false;
    quint8 m_luminosity = MaxLuminosity;
    bool m_projectNav = true;
    QTimer m_saveTimer;

    static SettingsManager* s_instance;
};
