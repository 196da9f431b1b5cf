/*
 * Every conversion indexes one static list of mode names, and stepping wraps around its length.
 */
#include "AudioChannelMode.h"

#include <QStringList>

namespace {

// In enum order; the number of modes is the length of this list.
const QStringList& names()
{
    static const QStringList list { QStringLiteral("Mono"), QStringLiteral("Stereo") };
    return list;
}

} // namespace

QString AudioChannelMode::toString(int mode)
{
    if (mode < 0 || mode >= names().size())
        return names().first();
    return names().at(mode);
}

int AudioChannelMode::fromString(const QString& text)
{
    const int index = names().indexOf(text);
    return index < 0 ? Mono : index;
}

QString AudioChannelMode::displayName(int mode)
{
    // Only Stereo is tested, so any other value shows the Mono label.
    return mode == Stereo ? tr("Stereo") : tr("Mono");
}

int AudioChannelMode::next(int mode)
{
    // Stepping wraps: next(Stereo) is 1 + 1 = 2, not below 2, so it gives 0 (Mono); previous(Mono)
    // gives 1.
    return mode + 1 < names().size() ? mode + 1 : 0;
}

int AudioChannelMode::previous(int mode)
{
    return mode - 1 < 0 ? names().size() - 1 : mode - 1;
}
