/*
 * Turns the one-shot update report left on disk into a message dialog controller. It finds the
 * file through the persistence singleton, reads one INI value, deletes the file and then picks the
 * success or the error message.
 */
#include "UpdateResultMessage.h"

#include "DialogControllerMessage.h"
#include "Persistence.h"

#include <QCoreApplication>
#include <QFile>
#include <QSettings>

DialogControllerMessage* UpdateResultMessage::take()
{
    const Persistence* persistence = Persistence::ConstInstance();
    // Without the persistence singleton there is nothing to read, so no message is made, as when
    // the file is absent.
    if (!persistence)
        return nullptr;
    const QString path = persistence->appFilePath(QStringLiteral("update.result"));
    if (!QFile::exists(path))
        return nullptr;
    QString status;
    {
        // The settings object lives in its own block so that it is gone before the file is removed
        // below.
        const QSettings file(path, QSettings::IniFormat);
        const QVariant value = file.value(QStringLiteral("update/status"));
        // Only a string or byte-array value is read; a value of any other type leaves status
        // empty, which leads to the error message.
        if (value.type() == QVariant::String || value.type() == QVariant::ByteArray)
            status = value.toString();
    }
    // Shown once: removed before the message is seen, whatever it held.
    QFile::remove(path);
    // The texts belong to the application object that shows the report.
    if (status == QLatin1String("success"))
        return new DialogControllerMessage(
            QCoreApplication::translate("CantoraApplication", "System has been successfully updated !"),
            DialogWidgetMessage::Validate, 0, nullptr);
    return new DialogControllerMessage(QCoreApplication::translate("CantoraApplication",
                                           "The system encountered an error during the update. A log file "
                                           "update.log is available in the user area for more details."),
        DialogWidgetMessage::Cancel, 0, nullptr);
}
