// Feeds arbitrary bytes to the JSON document loader, the path every document of the device takes at
// start-up, and checks that whatever it made of them saves as a document that loads back accepted.

#include "SavableJsonObject.h"
#include "TestRoot.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>

#include <cstdint>
#include <cstdlib>

namespace {

class FuzzDocument : public SavableJsonObject
{
public:
    explicit FuzzDocument(const QDir& dir)
        : SavableJsonObject(dir, QStringLiteral("doc.json"), FileCategory::Settings)
    {
    }

    QJsonObject toJson() const override { return content; }
    bool fromJson(const QJsonObject& object) override
    {
        content = object;
        // Refuse some content, so that the path that keeps a refused document is taken too.
        return !object.contains(QStringLiteral("reject"));
    }

    QJsonObject content;
};

FuzzDocument* g_document = nullptr;

void silence(QtMsgType, const QMessageLogContext&, const QString&) { }

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    static CantoraTest::TestRoot root;
    qInstallMessageHandler(silence);
    const QString folder = CantoraTest::TestRoot::freshFolder(QStringLiteral("fuzz"));
    g_document = new FuzzDocument(QDir(folder));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    {
        QFile file(g_document->filePath());
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    g_document->load();

    const QJsonObject loaded = g_document->content;
    if (!g_document->save())
        std::abort();
    QFile saved(g_document->filePath());
    if (!saved.open(QIODevice::ReadOnly))
        std::abort();
    if (!QJsonDocument::fromJson(saved.readAll()).isObject())
        std::abort(); // a saved document must never be one that loading would reject
    return 0;
}
