// The storage browser's re-read, which lists the folder again and rebuilds every row: a folder of 2000
// files against ten re-reads of a folder of 200, measured in alternation in the same run, the browser
// shown in its checkable mode at the storage screen's pane size. A re-read that grows linearly with the
// rows gives a ratio near 1; the figure to hold is at most 1.5. The layout passes and the deletion of
// the retired rows are inside the measured work, as the event loop runs them right after. Run by
// scripts/bench.sh with CANTORA_ROOT set to a scratch folder.
#include "CantoraFontManager.h"
#include "CantoraPersistence.h"
#include "CantoraThemeManager.h"
#include "Persistence.h"
#include "SettingsManager.h"
#include "StorageNavigationWidget.h"

#include "BenchMedian.h"
#include "BenchScreenRoot.h"

#include <QApplication>
#include <QDir>
#include <QFile>

#include <cstdio>

namespace {

bool makeFolder(const QString& path, int files)
{
    if (!QDir().mkpath(path))
        return false;
    for (int i = 0; i < files; ++i) {
        QFile file(QStringLiteral("%1/take %2.wav").arg(path).arg(i, 4, 10, QLatin1Char('0')));
        if (!file.open(QIODevice::WriteOnly))
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (!CantoraBench::startScreenRoot(QStringLiteral(CANTORA_LIGHT_THEME)))
        return 1;
    SettingsManager::Initialize(nullptr);
    CantoraFontManager::Initialize(nullptr);
    CantoraThemeManager::Initialize(nullptr);

    const QString root = Persistence::ConstInstance()->homeFilePath(QStringLiteral("bench-storage"));
    QDir(root).removeRecursively();
    if (!makeFolder(root + QStringLiteral("/large"), 2000)
        || !makeFolder(root + QStringLiteral("/small"), 200)) {
        std::fprintf(stderr, "cannot make the folders under %s\n", qPrintable(root));
        return 1;
    }

    auto shown = [&root](const QString& folder) {
        auto* widget = new StorageNavigationWidget(QDir(root), QStringLiteral("local"), {}, true, true);
        widget->setRelativePath(folder);
        widget->resize(600, 320);
        widget->show();
        return widget;
    };
    StorageNavigationWidget* large = shown(QStringLiteral("large"));
    StorageNavigationWidget* small = shown(QStringLiteral("small"));
    QCoreApplication::processEvents();
    if (large->entries().size() != 2000 || small->entries().size() != 200) {
        std::fprintf(stderr, "listed %d and %d rows, not 2000 and 200\n", int(large->entries().size()),
            int(small->entries().size()));
        return 1;
    }
    auto reread = [](StorageNavigationWidget* widget) {
        widget->refresh();
        // What the event loop does right after: the layout passes, then the retired rows' deletion.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };

    const QPair<double, double> times = CantoraBench::medianNanoseconds([&] { reread(large); },
        [&] {
            for (int i = 0; i < 10; ++i)
                reread(small);
        },
        7);
    const double ratio = times.first / times.second;
    std::printf("storage browser re-read: 2000 rows %.1f ms (%.2f ms per 100 rows), ten of 200 rows %.1f ms "
                "(%.2f ms per 100 rows)\n",
        times.first / 1e6, times.first / 1e6 / 20.0, times.second / 1e6, times.second / 1e6 / 20.0);
    std::printf("ratio 2000 rows / ten times 200 rows: %.2f (at most 1.5)\n", ratio);

    delete large;
    delete small;
    QDir(root).removeRecursively();
    CantoraThemeManager::Deinitialize();
    CantoraFontManager::Deinitialize();
    SettingsManager::Deinitialize();
    CantoraPersistence::Deinitialize();
    return 0;
}
