/*
 * Lays out the mixer: a storage browser rooted at the first local storage, a list of chosen files
 * and a play button, whose signals are passed on unchanged as fileSelected, fileRemove and start.
 * The controller feeds the chosen list through setFiles and reads the browsed folder through
 * currentPath.
 */
#include "ScreenWidgetTrackMixer.h"

#include "CantoraTopBar.h"
#include "CantoraWidgetFactory.h"
#include "EmbeddedButton.h"
#include "EmbeddedClickableLabelList.h"
#include "ScreenManager.h"
#include "StorageManager.h"
#include "StorageNavigationWidget.h"
#include "StorageScreenSupport.h"
#include "ui_ScreenWidgetTrackMixer.h"

#include <QDir>
#include <QLayout>

using namespace StorageScreenSupport;

ScreenWidgetTrackMixer::ScreenWidgetTrackMixer(QWidget* parent)
    : AbstractScreenWidget(parent)
    , m_play(CantoraWidgetFactory::MakeIconButton(
          QStringLiteral(":/icons/play.svg"), CantoraWidgetFactory::Normal, this))
    , m_ui(new Ui::ScreenWidgetTrackMixer)
{
    m_ui->setupUi(this);

    // Mixes are made on the internal storage only: a stick may go while the mixer still reads it.
    const QString local = firstStorage(StorageManager::Local);
    const QDir root
        = isKnownStorage(local) ? StorageManager::ConstInstance()->storageDirectory(local) : QDir();
    // The browser is rooted at the storage's absolute directory and tagged with its name.
    m_navigation = new StorageNavigationWidget(QDir(root.absolutePath()), local,
        { QStringLiteral("*.wav"), QStringLiteral("*.mp3") }, true, false, this);
    m_ui->widgetStorageNavigation->layout()->addWidget(m_navigation);
    connect(
        m_navigation, &StorageNavigationWidget::fileSelected, this, &ScreenWidgetTrackMixer::fileSelected);

    m_selected = new EmbeddedClickableLabelList(this);
    // The chosen list takes the spare height.
    m_selected->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    m_ui->widgetSelected->layout()->addWidget(m_selected);
    connect(
        m_selected, &EmbeddedClickableLabelList::elementClicked, this, &ScreenWidgetTrackMixer::fileRemove);

    m_ui->widgetButton->layout()->addWidget(m_play);
    connect(m_play, &EmbeddedButton::clicked, this, &ScreenWidgetTrackMixer::start);
}

ScreenWidgetTrackMixer::~ScreenWidgetTrackMixer() = default;

void ScreenWidgetTrackMixer::setFiles(const QStringList* files)
{
    m_selected->setEntries(files);
}

QString ScreenWidgetTrackMixer::currentPath() const
{
    return m_navigation ? m_navigation->currentPath() : QString();
}

void ScreenWidgetTrackMixer::refreshNavigation()
{
    if (m_navigation)
        m_navigation->refresh();
}

QList<InteractiveWidget*> ScreenWidgetTrackMixer::interactiveWidgets() const
{
    // Wheel order: the browser first, then the chosen list, then play.
    return { m_navigation, m_selected, m_play };
}

void ScreenWidgetTrackMixer::onActivated()
{
    ScreenManager* screens = ScreenManager::Instance();
    if (!screens)
        return;
    screens->setBottomBarVisible(false);
    // The title and menu button are set only if the top bar is a CantoraTopBar; the bar is shown
    // in either case.
    if (auto* bar = qobject_cast<CantoraTopBar*>(screens->topBar())) {
        bar->setTitle(tr("TRACK MIXER"));
        bar->setMenuButtonVisible(true);
    }
    screens->setTopBarVisible(true);
}
