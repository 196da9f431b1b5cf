/*
 * Builds the menu grid from a fixed table of entries. Each entry becomes a model item that carries
 * its translated caption, its icon path and its menu id, placed row-major into a six-by-two model
 * that the embedded app list shows. A click reads the id back from the item and emits it. The
 * model is filled at construction and again on each retranslation, and activation sets up the
 * shared top and bottom bars.
 */
#include "ScreenWidgetMenu.h"

#include "CantoraTopBar.h"
#include "EmbeddedAppList.h"
#include "EmbeddedAppListPalette.h"
#include "ScreenManager.h"
#include "ThemeManager.h"
#include "ui_ScreenWidgetMenu.h"

#include <QStandardItem>

namespace {

// One grid cell. The caption is only a translation key marked for extraction; it is translated in
// retranslate, so the table itself stays in the source language.
struct MenuEntry
{
    const char* caption;
    const char* icon;
    ScreenWidgetMenu::MenuId id;
};

// Row-major: the first six fill the top row. The display test has no entry of its own.
const MenuEntry Entries[] = {
    { QT_TRANSLATE_NOOP("ScreenWidgetMenu", "Levels"), ":/icons/levels.svg", ScreenWidgetMenu::Mixer },
    { QT_TRANSLATE_NOOP("ScreenWidgetMenu", "New"), ":/icons/new-project.svg", ScreenWidgetMenu::New },
    { QT_TRANSLATE_NOOP("ScreenWidgetMenu", "Open"), ":/icons/open-project.svg", ScreenWidgetMenu::Open },
    { QT_TRANSLATE_NOOP("ScreenWidgetMenu", "Track mixer"), ":/icons/merge.svg",
        ScreenWidgetMenu::TrackMixer },
    { QT_TRANSLATE_NOOP("ScreenWidgetMenu", "Storage"), ":/icons/storage.svg", ScreenWidgetMenu::Storage },
    { QT_TRANSLATE_NOOP("ScreenWidgetMenu", "Remote"), ":/icons/remote.svg", ScreenWidgetMenu::Remote },
    { QT_TRANSLATE_NOOP("ScreenWidgetMenu", "Audio settings"), ":/icons/audio-settings.svg",
        ScreenWidgetMenu::AudioSettings },
    { QT_TRANSLATE_NOOP("ScreenWidgetMenu", "Tempo & Pitch"), ":/icons/tone_and_speed.svg",
        ScreenWidgetMenu::TempoAndPitch },
    { QT_TRANSLATE_NOOP("ScreenWidgetMenu", "IA Stem"), ":/icons/stem.svg", ScreenWidgetMenu::Stem },
    { QT_TRANSLATE_NOOP("ScreenWidgetMenu", "Settings"), ":/icons/settings.svg", ScreenWidgetMenu::Settings },
    { QT_TRANSLATE_NOOP("ScreenWidgetMenu", "about"), ":/icons/info.svg", ScreenWidgetMenu::Info },
    { QT_TRANSLATE_NOOP("ScreenWidgetMenu", "Shutdown"), ":/icons/power.svg", ScreenWidgetMenu::Shutdown },
};

} // namespace

ScreenWidgetMenu::ScreenWidgetMenu(QWidget* parent)
    : AbstractScreenWidget(parent)
    , m_ui(new Ui::ScreenWidgetMenu)
{
    m_ui->setupUi(this);
    const ThemeManager* themes = ThemeManager::ConstInstance();
    // Without a theme manager, or when the "menu" palette is not an EmbeddedAppListPalette, the
    // grid gets a null palette.
    const auto* palette = themes
        ? qobject_cast<const EmbeddedAppListPalette*>(themes->palette(QStringLiteral("menu")))
        : nullptr;
    // The grid keeps the addresses of the model and the size, so both members must outlive it, as
    // the destructor ensures.
    m_appList = new EmbeddedAppList(m_gridSize, &m_model, palette, this);
    m_ui->verticalLayout->addWidget(m_appList);
    connect(m_appList, &EmbeddedAppList::elementClicked, this, &ScreenWidgetMenu::onElementClicked);
    // This first call fills the model; m_appList already exists here, so the model is also handed
    // to it.
    retranslate();
}

ScreenWidgetMenu::~ScreenWidgetMenu()
{
    // The grid reads the model while it goes: delete it before the model member.
    delete m_appList;
    m_appList = nullptr;
    delete m_ui;
}

void ScreenWidgetMenu::onElementClicked(const QModelIndex& index)
{
    // An invalid index from the grid is ignored rather than reported as an entry.
    if (index.row() < 0 || index.column() < 0 || !index.model())
        return;
    bool ok = false;
    const int id = index.data(Qt::UserRole).toInt(&ok);
    // A user role that is not an integer falls back to 0, which is Mixer.
    emit menuClicked(static_cast<MenuId>(ok ? id : 0));
}

void ScreenWidgetMenu::retranslate()
{
    // This removes every old item together with the row and column counts, so a language change
    // rebuilds the grid from nothing.
    m_model.clear();
    int position = 0;
    for (const MenuEntry& entry : Entries) {
        auto* item = new QStandardItem;
        item->setData(tr(entry.caption), Qt::DisplayRole);
        // The grid loads the picture itself from the path.
        item->setData(QString::fromLatin1(entry.icon), Qt::DecorationRole);
        item->setData(int(entry.id), Qt::UserRole);
        item->setEnabled(true);
        // With a width of 6, position 7 lands at row 1, column 1; the twelve entries fill both
        // rows exactly.
        m_model.setItem(position / m_gridSize.width(), position % m_gridSize.width(), item);
        ++position;
    }
    if (m_appList)
        m_appList->setModel(&m_model);
    // This comes after setModel, so the interactive widgets reported from now on are those of the
    // rebuilt grid.
    notifyInteractiveWidgetsChanged();
}

QList<InteractiveWidget*> ScreenWidgetMenu::interactiveWidgets() const
{
    // Before the grid exists, no interactive widgets are reported.
    return m_appList ? m_appList->interactiveWidgets() : QList<InteractiveWidget*>();
}

void ScreenWidgetMenu::onActivated()
{
    ScreenManager* screens = ScreenManager::Instance();
    if (!screens)
        return;
    screens->setTopBarVisible(true);
    if (auto* topBar = qobject_cast<CantoraTopBar*>(screens->topBar()))
        topBar->setTitle(tr("MENU"));
    screens->setBottomBarVisible(false);
}
