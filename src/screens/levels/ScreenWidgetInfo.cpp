/*
 * Shows the licence page for the current interface language. The page is read from a resource file
 * named after the language code, its version placeholder is replaced with the application version,
 * and the result is placed in an EmbeddedHtmlViewer at row 2, column 0 of the form's grid. When
 * the file cannot be opened, the viewer gets no content.
 */
#include "ScreenWidgetInfo.h"

#include "EmbeddedHtmlViewer.h"
#include "LicenseResources.h"
#include "ScreenManager.h"
#include "TranslateManager.h"
#include "ValueScreen.h"
#include "ui_ScreenWidgetInfo.h"

#include <QCoreApplication>
#include <QFile>
#include <QGridLayout>

ScreenWidgetInfo::ScreenWidgetInfo(QWidget* parent)
    : AbstractScreenWidget(parent)
    , m_ui(new Ui::ScreenWidgetInfo)
{
    m_ui->setupUi(this);
    m_htmlViewer = new EmbeddedHtmlViewer(this);
    m_ui->gridLayout->addWidget(m_htmlViewer, 2, 0);
    const TranslateManager* translations = TranslateManager::ConstInstance();
    // Without a TranslateManager the code is empty, so the path becomes ":licenses/license_.html".
    const QString html = page(translations ? translations->currentLanguageCode() : QString(),
        QCoreApplication::applicationVersion());
    if (!html.isEmpty())
        m_htmlViewer->setHtmlContent(html);
}

ScreenWidgetInfo::~ScreenWidgetInfo()
{
    // The viewer is deleted explicitly, before the form.
    delete m_htmlViewer;
    delete m_ui;
}

QString ScreenWidgetInfo::page(const QString& languageCode, const QString& version)
{
    // Called before the resource path is opened, on every call.
    LicenseResources::Initialize();
    QFile file(QStringLiteral(":licenses/license_%0.html").arg(languageCode));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    // The pages are UTF-8 whatever the locale's codec says.
    const QByteArray bytes = file.readAll();
    // qstrnlen stops at the first zero byte, so anything after an embedded NUL in the file is
    // dropped.
    const QString html
        = QString::fromUtf8(bytes.constData(), int(qstrnlen(bytes.constData(), uint(bytes.size()))));
    return fillVersion(html, version);
}

QString ScreenWidgetInfo::fillVersion(QString html, const QString& version)
{
    return html.replace(QLatin1String(VersionPlaceholder), version, Qt::CaseSensitive);
}

QList<InteractiveWidget*> ScreenWidgetInfo::interactiveWidgets() const
{
    return { m_htmlViewer };
}

void ScreenWidgetInfo::onActivated()
{
    if (ScreenManager* screens = ScreenManager::Instance())
        screens->setBottomBarVisible(false);
    ValueScreen::showTopBarWithTitle(tr("INFO"));
}
