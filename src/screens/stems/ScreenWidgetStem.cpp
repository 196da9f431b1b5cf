/*
 * Builds the stem view in code as a two-page stack. Page 0 holds a row of storage buttons above a
 * storage file browser and an instruction. Page 1 holds the info text, a spinning loading icon, a
 * percent label and a cancel button. The browser starts on the first local storage; a storage
 * button switches it and recolours the buttons. A change in the storage list rebuilds the buttons
 * and sends the browser back to local storage if its own storage is gone. The browser's file
 * choice and the cancel click are forwarded as the view's own signals, and a timer turns the
 * spinner from construction on.
 */
#include "ScreenWidgetStem.h"

#include "CantoraTopBar.h"
#include "CantoraWidgetFactory.h"
#include "EmbeddedButton.h"
#include "EmbeddedButtonPalette.h"
#include "EmbeddedIcon.h"
#include "FontManager.h"
#include "ScreenManager.h"
#include "StorageManager.h"
#include "StorageNavigationWidget.h"
#include "ThemeManager.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QtMath>

namespace {

constexpr int SpinnerIntervalMs = 16;
// One turn a second at one step every 16 ms.
constexpr double SpinnerStepDegrees = 5.76;

// Returns the first local storage name, or an empty string without a storage manager or local
// storage.
QString firstLocalStorage()
{
    const StorageManager* storages = StorageManager::ConstInstance();
    return storages ? storages->storages(StorageManager::Local).value(0) : QString();
}

QDir storageDirectory(const QString& name)
{
    const StorageManager* storages = StorageManager::ConstInstance();
    return storages ? storages->storageDirectory(name) : QDir(QString());
}

QSpacerItem* spacer()
{
    // A vertical spacer that takes spare height.
    return new QSpacerItem(20, 20, QSizePolicy::Minimum, QSizePolicy::Expanding);
}

} // namespace

ScreenWidgetStem::ScreenWidgetStem(QWidget* parent)
    : AbstractScreenWidget(parent)
{
    auto* root = new QHBoxLayout(this);
    root->setSpacing(0);
    root->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget(this);
    m_stack->setObjectName(QStringLiteral("stackedWidget"));
    root->addWidget(m_stack);

    auto* pageFiles = new QWidget(m_stack);
    pageFiles->setObjectName(QStringLiteral("pageFileSelection"));
    auto* gridFiles = new QGridLayout(pageFiles);
    // Row 0 of the file page; holds the storage buttons made by rebuildStorageButtons.
    m_layoutRoot = new QHBoxLayout;
    m_layoutRoot->setObjectName(QStringLiteral("layoutRoot"));
    gridFiles->addLayout(m_layoutRoot, 0, 0);
    auto* widgetFileNavigation = new QWidget(pageFiles);
    widgetFileNavigation->setObjectName(QStringLiteral("widgetFileNavigation"));
    auto* navigationLayout = new QVBoxLayout(widgetFileNavigation);
    navigationLayout->setContentsMargins(0, 0, 0, 0);
    gridFiles->addWidget(widgetFileNavigation, 1, 0);
    auto* labelInstruction = new QLabel(tr("Select a file to separate in stems"), pageFiles);
    labelInstruction->setObjectName(QStringLiteral("labelInstruction"));
    labelInstruction->setAlignment(Qt::AlignCenter);
    gridFiles->addWidget(labelInstruction, 2, 0);
    m_stack->addWidget(pageFiles);

    auto* pageProgression = new QWidget(m_stack);
    pageProgression->setObjectName(QStringLiteral("pageProgression"));
    auto* gridProgression = new QGridLayout(pageProgression);
    m_labelInfo = new QLabel(QStringLiteral("Steming in progress"), pageProgression);
    m_labelInfo->setObjectName(QStringLiteral("labelInfo"));
    m_labelInfo->setAlignment(Qt::AlignCenter);
    m_labelInfo->setWordWrap(true);
    // Spans all three columns so the text is centred over the cancel row.
    gridProgression->addWidget(m_labelInfo, 0, 0, 1, 3);
    gridProgression->addItem(spacer(), 1, 1);
    auto* widgetLoading = new QWidget(pageProgression);
    widgetLoading->setObjectName(QStringLiteral("widgetLoading"));
    auto* loadingLayout = new QHBoxLayout(widgetLoading);
    loadingLayout->setContentsMargins(0, 0, 0, 0);
    gridProgression->addWidget(widgetLoading, 2, 0, 1, 3);
    m_labelProgression = new QLabel(QStringLiteral("0%"), pageProgression);
    m_labelProgression->setObjectName(QStringLiteral("labelProgression"));
    m_labelProgression->setAlignment(Qt::AlignCenter);
    gridProgression->addWidget(m_labelProgression, 3, 0, 1, 3);
    gridProgression->addItem(spacer(), 4, 0, 1, 3);
    // The expanding spacers in columns 0 and 2 centre the cancel button in column 1.
    gridProgression->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 5, 0);
    auto* widgetCancel = new QWidget(pageProgression);
    widgetCancel->setObjectName(QStringLiteral("widgetCancel"));
    auto* cancelLayout = new QHBoxLayout(widgetCancel);
    cancelLayout->setContentsMargins(0, 0, 0, 0);
    gridProgression->addWidget(widgetCancel, 5, 1);
    gridProgression->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 5, 2);
    m_stack->addWidget(pageProgression);
    // ScreenControllerStem sets the page from the manager's state right after building the view.
    m_stack->setCurrentIndex(1);

    const QString local = firstLocalStorage();
    // The browser opens on the first local storage.
    m_navigation
        = new StorageNavigationWidget(storageDirectory(local), local, QStringList(), true, false, this);
    navigationLayout->addWidget(m_navigation);
    connect(m_navigation, &StorageNavigationWidget::fileSelected, this, &ScreenWidgetStem::fileSelected);

    if (const StorageManager* storages = StorageManager::ConstInstance()) {
        connect(
            storages, &StorageManager::externalStorageAdded, this, &ScreenWidgetStem::onStorageListChanged);
        connect(
            storages, &StorageManager::externalStorageRemoved, this, &ScreenWidgetStem::onStorageListChanged);
    }
    // Buttons are built first, then coloured for the storage the browser shows.
    rebuildStorageButtons();
    updateStorageButtons();

    // Both labels start empty until setInfoText and setProgression fill them.
    m_labelInfo->clear();
    m_labelProgression->clear();
    if (const FontManager* fonts = FontManager::ConstInstance())
        m_labelProgression->setFont(fonts->font(3, false));

    m_spinner = new EmbeddedIcon(QStringLiteral(":/icons/loading.svg"), nullptr, widgetLoading);
    m_spinner->setDrawBackground(false);
    m_spinner->setDrawBorder(false);
    m_spinner->setMinimumSize(80, 80);
    m_spinner->setMargin(6);
    loadingLayout->addWidget(m_spinner);
    connect(&m_timer, &QTimer::timeout, this, &ScreenWidgetStem::stepSpinner);
    // The spinner keeps turning on both pages.
    m_timer.start(SpinnerIntervalMs);

    m_cancelButton = CantoraWidgetFactory::MakeTextButton(tr("Cancel"), 2, this);
    m_cancelButton->setFixedSize(200, 80);
    cancelLayout->addWidget(m_cancelButton);
    connect(m_cancelButton, &EmbeddedButton::clicked, this, &ScreenWidgetStem::cancel);
}

ScreenWidgetStem::~ScreenWidgetStem() = default;

void ScreenWidgetStem::setCurrentPage(int page)
{
    m_stack->setCurrentIndex(page);
}

int ScreenWidgetStem::currentPage() const
{
    return m_stack->currentIndex();
}

void ScreenWidgetStem::setInfoText(const QString& text)
{
    m_labelInfo->setText(text);
}

void ScreenWidgetStem::setProgression(float progression)
{
    // In single precision, as the manager reports it: 0.42f gives 42 here, but 41 through a double.
    // Bounded while still a float: converting infinity, NaN or anything past an int's range is
    // undefined. NaN fails the comparison and shows 0.
    const float percent = progression * 100.0f;
    const float bounded = percent >= 0.0f ? qMin(percent, 100.0f) : 0.0f;
    // Truncated, not rounded: 0.999f shows 99 %, and 1.5f is capped at 100 %.
    m_labelProgression->setText(QString::number(int(bounded)) + QStringLiteral(" %"));
}

QList<InteractiveWidget*> ScreenWidgetStem::interactiveWidgets() const
{
    QList<InteractiveWidget*> widgets;
    // The list is built on each call, so it follows the latest rebuild of the buttons; the buttons
    // come before the browser.
    for (EmbeddedButton* button : m_storageButtons)
        widgets << button;
    widgets << m_navigation;
    return widgets;
}

void ScreenWidgetStem::onActivated()
{
    ScreenManager* screens = ScreenManager::Instance();
    if (!screens)
        return;
    screens->setBottomBarVisible(true);
    // If the top bar is not a CantoraTopBar, the title and menu button are left as they are.
    if (auto* top = qobject_cast<CantoraTopBar*>(screens->topBar())) {
        top->setTitle(tr("STEM"));
        top->setMenuButtonVisible(true);
    }
    screens->setTopBarVisible(true);
}

void ScreenWidgetStem::rebuildStorageButtons()
{
    // Deleted later: a rebuild may come from a button's own click.
    for (EmbeddedButton* button : qAsConst(m_storageButtons)) {
        // Taken out of the layout and hidden at once, so the old buttons disappear before their
        // deferred deletion.
        m_layoutRoot->removeWidget(button);
        button->hide();
        button->deleteLater();
    }
    m_storageButtons.clear();
    const StorageManager* storages = StorageManager::ConstInstance();
    if (!storages)
        return;
    // One button per storage of every kind, in the manager's order, each clicking through to its
    // own name.
    for (const QString& name : storages->storages(StorageManager::All)) {
        EmbeddedButton* button = CantoraWidgetFactory::MakeStoragePathButton(name, this);
        m_layoutRoot->addWidget(button);
        connect(button, &EmbeddedButton::clicked, this, [this, name]() { showStorage(name); });
        m_storageButtons << button;
    }
}

void ScreenWidgetStem::updateStorageButtons()
{
    for (EmbeddedButton* button : qAsConst(m_storageButtons)) {
        // A button counts as active when its text equals the browser's storage name.
        const bool active = button->text() == m_navigation->storageName();
        // The button keeps its palette when the theme lacks the entry or the entry is of another
        // type.
        if (auto* palette = dynamic_cast<const EmbeddedButtonPalette*>(storageButtonPalette(active)))
            button->setPalette(palette);
    }
}

const AbstractPalette* ScreenWidgetStem::storageButtonPalette(bool active) const
{
    const ThemeManager* themes = ThemeManager::ConstInstance();
    if (!themes)
        return nullptr;
    return themes->palette(
        active ? QStringLiteral("buttonStoragePathActive") : QStringLiteral("buttonStoragePath"));
}

void ScreenWidgetStem::showStorage(const QString& name)
{
    m_navigation->setStorage(storageDirectory(name).absolutePath(), name);
    updateStorageButtons();
}

void ScreenWidgetStem::onStorageListChanged()
{
    const StorageManager* storages = StorageManager::ConstInstance();
    // Resets only when the shown storage has left the list. For example, removing an external
    // storage while browsing it sends the browser to the first local storage.
    if (storages && !storages->storages(StorageManager::All).contains(m_navigation->storageName())) {
        const QString local = firstLocalStorage();
        m_navigation->setStorage(storageDirectory(local).absolutePath(), local);
    }
    rebuildStorageButtons();
    updateStorageButtons();
    // Signals that the interactive widgets changed, because the old buttons are gone and new ones
    // were made.
    notifyInteractiveWidgetsChanged();
}

void ScreenWidgetStem::stepSpinner()
{
    double rotation = m_spinner->rotation() + SpinnerStepDegrees;
    // Keeps the angle within 0..360: 357.12 + 5.76 = 362.88 becomes 2.88.
    if (rotation > 360.0)
        rotation -= 360.0;
    m_spinner->setRotation(rotation);
}
