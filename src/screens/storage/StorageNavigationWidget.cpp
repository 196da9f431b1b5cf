/*
 * Lists one folder of a storage as rows under a path bar and keeps a single focus index that runs
 * over the path buttons first, then the rows. Each setter, path button click and folder press
 * calls rebuildEntries. It retires the old widgets, rebuilds the path bar from the storage name
 * and m_relativePath, lists folders then files, and restores the focus index clamped to the new
 * count. Confinement comes from stripping "." and ".." from given paths and from canonical-path
 * checks on the shown folder and each link.
 */
#include "StorageNavigationWidget.h"

#include "CantoraWidgetFactory.h"
#include "EmbeddedButton.h"
#include "KineticScrolling.h"
#include "NavigationEvent.h"
#include "StorageEntryWidget.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <QtDebug>

#include <algorithm>

namespace {

// Passed to KineticScrolling::ShowRow whenever the focused row is brought into view.
constexpr int kVisibleMargin = 50;

QString joined(const QString& base, const QString& part)
{
    // Example: joined("/media/usb", "a") gives "/media/usb/a", joined("/", "a") gives "/a", and an
    // empty part yields the base with exactly one trailing slash.
    if (base.endsWith(QLatin1Char('/')))
        return base + part;
    return base + QLatin1Char('/') + part;
}

} // namespace

StorageNavigationWidget::StorageNavigationWidget(const QDir& root, const QString& storageName,
    const QStringList& nameFilters, bool showDirectories, bool checkable, QWidget* parent)
    : QWidget(parent)
    , InteractiveWidget(this, nullptr)
    , m_root(root)
    , m_storageName(storageName)
    , m_nameFilters(nameFilters)
    , m_showDirectories(showDirectories)
    , m_checkable(checkable)
{
    setObjectName(QStringLiteral("StorageNavigationWidget"));
    auto* mainLayout = new QVBoxLayout(this);
    mainLayout->setSpacing(4);
    mainLayout->setContentsMargins(0, 0, 0, 0);

    auto* pathRow = new QHBoxLayout;
    pathRow->setSpacing(0);
    pathRow->setContentsMargins(0, 0, 0, 0);
    auto* pathBar = new QWidget(this);
    pathBar->setObjectName(QStringLiteral("widgetPath"));
    m_pathLayout = new QHBoxLayout(pathBar);
    m_pathLayout->setSpacing(4);
    m_pathLayout->setContentsMargins(0, 0, 0, 0);
    pathRow->addWidget(pathBar);
    pathRow->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    mainLayout->addLayout(pathRow);

    m_scrollArea = new QScrollArea(this);
    m_scrollArea->setObjectName(QStringLiteral("scrollArea"));
    // Both bars stay off: the list moves by kinetic dragging, and ensureFocusVisible scrolls it
    // when the focus moves.
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setWidgetResizable(true);
    auto* contents = new QWidget;
    contents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    auto* contentsLayout = new QVBoxLayout(contents);
    contentsLayout->setSpacing(0);
    auto* entries = new QWidget(contents);
    entries->setObjectName(QStringLiteral("widgetEntries"));
    m_entriesLayout = new QVBoxLayout(entries);
    m_entriesLayout->setContentsMargins(0, 0, 0, 0);
    contentsLayout->addWidget(entries);
    contentsLayout->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
    m_scrollArea->setWidget(contents);
    mainLayout->addWidget(m_scrollArea);

    KineticScrolling::Grab(m_scrollArea->viewport());

    rebuildEntries();
    // Focus starts on the storage's path button, index 0, which every re-read creates.
    m_focus = 0;
    clampFocus();
    updateHighlight();
}

StorageNavigationWidget::~StorageNavigationWidget()
{
    KineticScrolling::Release(m_scrollArea->viewport());
}

void StorageNavigationWidget::setStorage(const QString& rootPath, const QString& storageName)
{
    // A new storage opens at its root; the focus index is kept as a number and clamped by the
    // re-read.
    m_root = QDir(rootPath);
    m_storageName = storageName;
    m_relativePath.clear();
    rebuildEntries();
}

QStringList StorageNavigationWidget::cleanComponents(const QString& path)
{
    // "." and ".." would walk the listing out of its storage; they are never folder names here.
    QStringList parts;
    // Example: "a//b/./../c" gives [a, b, c]; ".." is dropped, not resolved, so it never climbs.
    for (const QString& part : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part != QLatin1String(".") && part != QLatin1String(".."))
            parts.append(part);
    }
    return parts;
}

void StorageNavigationWidget::setRelativePath(const QString& path)
{
    m_relativePath = cleanComponents(path);
    rebuildEntries();
}

void StorageNavigationWidget::setNameFilters(const QStringList& filters)
{
    m_nameFilters = filters;
    rebuildEntries();
}

void StorageNavigationWidget::setCheckable(bool checkable)
{
    m_checkable = checkable;
    rebuildEntries();
}

void StorageNavigationWidget::refresh()
{
    rebuildEntries();
}

QString StorageNavigationWidget::currentPath() const
{
    if (m_relativePath.isEmpty())
        return m_root.absolutePath();
    return joined(m_root.absolutePath(), relativePath());
}

QString StorageNavigationWidget::entryPath(const QString& name) const
{
    return joined(currentPath(), name);
}

QStringList StorageNavigationWidget::checkedFiles() const
{
    // Collects every ticked row in listing order, folders before files; ticks live only in the
    // rows, so any re-read drops them.
    QStringList files;
    for (StorageEntryWidget* entry : m_entries) {
        if (entry->isChecked())
            files.append(entryPath(entry->text()));
    }
    return files;
}

bool StorageNavigationWidget::isInsideRoot(const QString& canonicalPath) const
{
    // A root that does not exist has an empty canonical path, so nothing is inside it; a broken
    // link also resolves to empty and is refused.
    const QString root = m_root.canonicalPath();
    if (root.isEmpty() || canonicalPath.isEmpty())
        return false;
    // The prefix carries a trailing slash, so with root /media/usb the path /media/usb2/x is
    // outside while /media/usb/x is inside.
    return canonicalPath == root || canonicalPath.startsWith(joined(root, QString()));
}

QStringList StorageNavigationWidget::listNames(
    const QDir& folder, QDir::Filters filters, const QStringList& nameFilters) const
{
    QStringList names;
    const QFileInfoList infos = folder.entryInfoList(nameFilters, filters, QDir::NoSort);
    for (const QFileInfo& info : infos) {
        // A stick may carry links that lead out of it or nowhere: such an entry is not the stick's.
        if (info.isSymLink() && !isInsideRoot(info.canonicalFilePath()))
            continue;
        names.append(info.fileName());
    }
    // Plain code-unit order, as the device always listed: upper case before lower, digit by digit.
    std::sort(names.begin(), names.end(),
        [](const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseSensitive) < 0; });
    return names;
}

void StorageNavigationWidget::clearEntries()
{
    // Later, not now: the re-read may run inside a signal of the very row or button being removed.
    auto retire = [this](QWidget* widget) {
        // Hidden at once so it leaves the screen now, and disconnected so no later signal of the
        // dying widget reaches this pane.
        widget->hide();
        widget->disconnect(this);
        widget->deleteLater();
    };
    for (EmbeddedButton* button : m_pathButtons) {
        m_pathLayout->removeWidget(button);
        retire(button);
    }
    for (StorageEntryWidget* entry : m_entries) {
        m_entriesLayout->removeWidget(entry);
        retire(entry);
    }
    m_pathButtons.clear();
    m_entries.clear();
}

void StorageNavigationWidget::rebuildEntries()
{
    // Focus is kept by index, not by item: focus 7 over a new list of 5 items becomes 4.
    const int focus = m_focus;
    // A row shown inside a shown list lays the whole list out again at once, which made a re-read
    // quadratic in the rows: the list is hidden while its rows are replaced and shown once at the end,
    // every row with it, before the re-read returns.
    QWidget* rows = m_entriesLayout->parentWidget();
    rows->hide();
    clearEntries();

    QStringList levels { m_storageName };
    levels.append(m_relativePath);
    for (int i = 0; i < levels.size(); ++i) {
        // Made inside their containers and shown at once: a re-read of a shown list must not leave
        // them hidden until the next event turn.
        EmbeddedButton* button
            = CantoraWidgetFactory::MakeStoragePathButton(levels.at(i), m_pathLayout->parentWidget());
        m_pathLayout->addWidget(button);
        button->show();
        // Button i keeps i folder levels: i = 0, the storage, empties m_relativePath, and i = 2
        // keeps the first two components.
        connect(button, &EmbeddedButton::clicked, this, [this, i] { goToLevel(i - 1); });
        m_pathButtons.append(button);
    }

    const QDir folder(m_relativePath.isEmpty()
            ? m_root.path()
            : joined(m_root.path(), m_relativePath.join(QLatin1Char('/'))));
    QStringList folders;
    QStringList files;
    // The shown folder itself may be a link inside the storage; one leading out lists nothing.
    if (isInsideRoot(QFileInfo(folder.path()).canonicalFilePath())) {
        if (m_showDirectories)
            folders = listNames(folder, QDir::Dirs | QDir::NoDotAndDotDot, QStringList());
        files = listNames(folder, QDir::Files | QDir::NoDotAndDotDot, m_nameFilters);
    }

    auto addRow = [this](const QString& name, int type) {
        // With a null palette, each row takes the theme's storageEntry palette or the default.
        auto* entry = new StorageEntryWidget(m_entriesLayout->parentWidget(), nullptr);
        entry->setText(name);
        entry->setType(type);
        entry->setCheckable(m_checkable);
        connect(entry, &StorageEntryWidget::buttonEvent, this,
            [this, entry](ButtonControllerObject::ButtonEvent event) {
                // A touch that scrolled the list was a swipe, not a choice of the row it began on.
                if (!scrolledSincePress())
                    onElementClicked(entry, event);
            });
        // Records the scroll position at the press, the baseline that scrolledSincePress compares
        // against.
        connect(entry, &StorageEntryWidget::pressed, this,
            [this] { m_pressScrollValue = m_scrollArea->verticalScrollBar()->value(); });
        m_entriesLayout->addWidget(entry);
        entry->show();
        m_entries.append(entry);
    };
    // Folders come first, then files; row i of m_entries has focus index m_pathButtons.size() + i.
    for (const QString& name : folders)
        addRow(name, StorageEntryWidget::Folder);
    for (const QString& name : files)
        addRow(name, StorageEntryWidget::File);
    rows->show();

    m_focus = focus;
    clampFocus();
    updateHighlight();
}

void StorageNavigationWidget::goToLevel(int n)
{
    // Keeps n + 1 components: n = -1 returns to the storage root, and n = 0 keeps the first
    // folder.
    while (m_relativePath.size() > n + 1)
        m_relativePath.removeLast();
    rebuildEntries();
}

void StorageNavigationWidget::focusShownFolder()
{
    // With 3 path buttons, an empty folder focuses index 2, its own button; otherwise the focus
    // goes to index 3, its first row.
    m_focus = m_entries.isEmpty() ? m_pathButtons.size() - 1 : m_pathButtons.size();
    clampFocus();
    updateHighlight();
    ensureFocusVisible();
}

void StorageNavigationWidget::clampFocus()
{
    m_focus = qBound(0, m_focus, itemCount() - 1);
}

void StorageNavigationWidget::updateHighlight()
{
    // Highlights show only while the pane itself is Selected or Activated, and at the pane's own
    // level.
    const bool active = state() == Selected || state() == Activated;
    const int level = state() == Activated ? Activated : Selected;
    for (int i = 0; i < m_pathButtons.size(); ++i)
        m_pathButtons.at(i)->setState(active && i == m_focus ? InteractionState(level) : Normal);
    for (int i = 0; i < m_entries.size(); ++i)
        m_entries.at(i)->setHighlight(active && m_pathButtons.size() + i == m_focus ? level : int(Normal));
}

void StorageNavigationWidget::ensureFocusVisible()
{
    // Path buttons sit outside the scroll area, so only focus on a row scrolls.
    const int row = m_focus - m_pathButtons.size();
    if (row < 0 || row >= m_entries.size())
        return;
    KineticScrolling::ShowRow(m_scrollArea, m_entries.at(row), kVisibleMargin);
}

bool StorageNavigationWidget::scrolledSincePress() const
{
    // True when the kinetic motion is still running, or when the list stopped at another offset
    // than at the press.
    return KineticScrolling::IsMoving(m_scrollArea->viewport())
        || m_scrollArea->verticalScrollBar()->value() != m_pressScrollValue;
}

void StorageNavigationWidget::onElementClicked(
    StorageEntryWidget* entry, ButtonControllerObject::ButtonEvent event)
{
    // As a public slot it may receive a null row or one from an earlier listing; both are ignored.
    if (!entry || !m_entries.contains(entry))
        return;
    // The row dies with the re-read below; what it names is read first.
    const QString name = entry->text();
    const int type = entry->type();

    // Focus moves to the pressed row first, so after a tick or a long press it rests there.
    m_focus = m_pathButtons.size() + m_entries.indexOf(entry);
    clampFocus();
    updateHighlight();
    ensureFocusVisible();

    if (event == ButtonControllerObject::ShortPress) {
        // Opening a folder re-reads the list, then focuses its first row or, when it is empty, its
        // path button.
        if (type == StorageEntryWidget::Folder) {
            m_relativePath.append(name);
            rebuildEntries();
            focusShownFolder();
        } else if (type == StorageEntryWidget::File) {
            // In checkable mode a file press toggles its tick instead of reporting the file.
            if (m_checkable)
                entry->setChecked(!entry->isChecked());
            else
                emit fileSelected(entryPath(name));
        } else {
            qWarning() << Q_FUNC_INFO << "Unhandled short press event on type" << type;
        }
        return;
    }
    // Every event other than a short press, on folders too, becomes a long press carrying the
    // absolute path.
    emit longPress(entryPath(name));
}

bool StorageNavigationWidget::isActivable() const
{
    return false;
}

bool StorageNavigationWidget::handleEvent(int event)
{
    // While the pane is not selected the base class decides, and the inner focus stays put.
    if (state() != Selected && state() != Activated)
        return InteractiveWidget::handleEvent(event);
    clampFocus();
    switch (event) {
    case NavigationEvent::Next:
        // Next at the last item, like Previous at index 0, returns false and is left unconsumed.
        if (m_focus + 1 >= itemCount())
            return false;
        ++m_focus;
        break;
    case NavigationEvent::Previous:
        if (m_focus <= 0)
            return false;
        --m_focus;
        break;
    case NavigationEvent::Click:
        if (m_focus < m_pathButtons.size())
            m_pathButtons.at(m_focus)->click();
        else
            onElementClicked(
                m_entries.at(m_focus - m_pathButtons.size()), ButtonControllerObject::ShortPress);
        // The click may have re-read the list, so the focus is bounded again against the new
        // count.
        clampFocus();
        break;
    default:
        return false;
    }
    updateHighlight();
    ensureFocusVisible();
    return true;
}

bool StorageNavigationWidget::select(int event)
{
    clampFocus();
    // Entering forward focuses the first item, the storage button, and entering backward the last
    // one; any other event keeps the clamped focus.
    if (event == NavigationEvent::Next)
        m_focus = 0;
    else if (event == NavigationEvent::Previous)
        m_focus = itemCount() - 1;
    const bool result = InteractiveWidget::select(event);
    updateHighlight();
    ensureFocusVisible();
    return result;
}

bool StorageNavigationWidget::unselect(int event)
{
    const bool result = InteractiveWidget::unselect(event);
    // Runs after the base, so updateHighlight sees the new state.
    updateHighlight();
    return result;
}
