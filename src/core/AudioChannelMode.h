#pragma once

#include <QObject>
#include <QString>

// The two ways an input or output pair works: one mono channel or a stereo pair. Converts a mode to and
// from the text stored in the audio interface document, gives its translated label and the cyclic
// next and previous mode that the audio settings screens step through. Static only; any thread
// (`displayName` follows the translator installed in the application).
class AudioChannelMode : public QObject
{
    Q_OBJECT

public:
    enum Mode { Mono = 0, Stereo = 1 };
    Q_ENUM(Mode)

    // "Mono" or "Stereo"; any value that is not a mode gives "Mono".
    static QString toString(int mode);
    // Case-sensitive; Mono for any text that names no mode.
    static int fromString(const QString& text);
    static QString displayName(int mode);
    static int next(int mode);
    static int previous(int mode);

private:
    AudioChannelMode() = delete;
};
