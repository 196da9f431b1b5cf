#pragma once

#include <QMetaType>

// The two volumes of a track: the one it plays at while not muted and the one while muted.
struct VolumeId
{
    enum Id { Normal = 0, Mute = 1 };
};

Q_DECLARE_METATYPE(VolumeId::Id)
