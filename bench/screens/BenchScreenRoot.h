#pragma once

// The start of a benchmark that draws screens: the scratch root that scripts/bench.sh names, the icons,
// the persistence over that root and the product theme copied into its application folder, as the
// device's installer leaves it. The managers that read the theme are the caller's to start.

#include "CantoraPersistence.h"
#include "IconResources.h"
#include "Persistence.h"

#include <QFile>
#include <QString>

#include <cstdio>

namespace CantoraBench {

inline bool startScreenRoot(const QString& lightTheme)
{
    if (qEnvironmentVariableIsEmpty("CANTORA_ROOT")) {
        std::fprintf(stderr, "CANTORA_ROOT must name a scratch folder (scripts/bench.sh sets it)\n");
        return false;
    }
    IconResources::Initialize();
    CantoraPersistence::Initialize(nullptr);
    const QString theme = Persistence::ConstInstance()->appFilePath(QStringLiteral("light.theme"));
    QFile::remove(theme);
    QFile::copy(lightTheme, theme);
    return true;
}

} // namespace CantoraBench
