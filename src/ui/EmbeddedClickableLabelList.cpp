/*
 * Shows a list of strings as a vertical column of clickable labels in a kinetic scroll area, with
 * one selected entry drawn in the frame style of the list's look. Touch and navigation share
 * m_selectedIndex: rebuild, setSelectedIndex and handleEvent all clamp it to the present labels
 * before restyling. A tap counts only when eventFilter saw the press and release on the same label
 * without the list scrolling; onEntryTapped then selects that entry, tells the parent screen and
 * emits elementClicked.
 */
#include "EmbeddedClickableLabelList.h"

#include "AbstractScreenWidget.h"
#include "KineticScrolling.h"
#include "ThemeManager.h"

#include <QEvent>
#include <QGridLayout>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {
// Padding inside each label, in pixels.
constexpr int kLabelMargin = 6;
// Space kept around the selected label when it is scrolled into view.
constexpr int kScrollMargin = 50;

// A palette with any invalid colour would give a broken style sheet, so setEntryPalette replaces
// it with the default.
bool hasAllColours(const WidgetContainerPalette* palette)
{
    return palette->backgroundEnabledColor().isValid() && palette->backgroundDisabledColor().isValid()
        && palette->backgroundSelectedColor().isValid() && palette->backgroundActivatedColor().isValid()
        && palette->borderEnabledColor().isValid() && palette->borderDisabledColor().isValid()
        && palette->borderSelectedColor().isValid() && palette->borderActivatedColor().isValid();
}

// Comma-separated red, green, blue and alpha, for rgba() in a style sheet.
QString rgba(const QColor& colour)
{
    return QStringLiteral("%1, %2, %3, %4")
        .arg(colour.red())
        .arg(colour.green())
        .arg(colour.blue())
        .arg(colour.alpha());
}
} // namespace

EmbeddedClickableLabelList::EmbeddedClickableLabelList(QWidget* parent, const WidgetContainerPalette* palette)
    : EmbeddedClickableLabelList(nullptr, parent, palette)
{
}

EmbeddedClickableLabelList::EmbeddedClickableLabelList(
    const QStringList* entries, QWidget* parent, const WidgetContainerPalette* palette)
    : QWidget(parent)
    , InteractiveWidget(this, palette)
    , m_entries(entries)
    , m_entryPalette(palette)
{
    setUp(palette);
}

EmbeddedClickableLabelList::~EmbeddedClickableLabelList()
{
    // Screens opened and closed again and again must not pile up recognizers.
    KineticScrolling::Release(m_scrollArea->viewport());
}

const WidgetContainerPalette* EmbeddedClickableLabelList::defaultEntryPalette()
{
    // The fallback entry look; every colour is valid, so it passes hasAllColours.
    static const WidgetContainerPalette palette(QColor("#ffffff"), QColor("#555555"), QColor("#ffffff"),
        QColor("#ffffff"), QColor("#000000"), QColor("#000000"), QColor("#0000ff"), QColor("#0000ff"), 2, 2,
        4, 4, 4);
    return &palette;
}

void EmbeddedClickableLabelList::setUp(const WidgetContainerPalette* palette)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("EmbeddedClickableLabelList"));
    // Fixed starting and minimum size of 400x200.
    resize(400, 200);
    setMinimumSize(400, 200);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setWindowTitle(tr("Form"));

    m_gridLayout = new QGridLayout(this);
    m_gridLayout->setObjectName(QStringLiteral("gridLayout"));
    m_gridLayout->setSpacing(0);
    m_gridLayout->setContentsMargins(10, 10, 10, 10);
    m_scrollArea = new QScrollArea(this);
    m_scrollArea->setObjectName(QStringLiteral("scrollArea"));
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setWidgetResizable(true);
    m_contents = new QWidget();
    m_contents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    m_contents->setGeometry(0, 0, 377, 177);
    m_verticalLayout = new QVBoxLayout(m_contents);
    m_verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    m_verticalLayout->setSpacing(0);
    m_verticalLayout->setContentsMargins(0, 0, 0, 0);
    m_scrollArea->setWidget(m_contents);
    m_gridLayout->addWidget(m_scrollArea, 0, 0);

    setEntryPalette(palette);

    // Paired with Release in the destructor.
    KineticScrolling::Grab(m_scrollArea->viewport());

    // Fills the labels; with no entries the layout stays empty and the selection is -1.
    rebuild();
}

void EmbeddedClickableLabelList::setEntries(const QStringList* entries)
{
    m_entries = entries;
    rebuild();
}

void EmbeddedClickableLabelList::setEntryPalette(const WidgetContainerPalette* palette)
{
    // Order of choice: the given palette, then the theme's "clickableLabelListEntry" palette, then
    // the built-in default if the choice is null or lacks a colour.
    const WidgetContainerPalette* chosen = palette;
    if (!chosen && ThemeManager::ConstInstance())
        chosen = qobject_cast<const WidgetContainerPalette*>(
            ThemeManager::ConstInstance()->palette(QStringLiteral("clickableLabelListEntry")));
    if (!chosen || !hasAllColours(chosen))
        chosen = defaultEntryPalette();
    m_entryPalette = chosen;
    WidgetContainer::setPalette(chosen);
    updateStyles();
}

EmbeddedClickableLabel* EmbeddedClickableLabelList::label(int index) const
{
    // Out of range, including -1, gives null, so callers need no bounds check.
    return index >= 0 && index < m_labels.size() ? m_labels.at(index) : nullptr;
}

void EmbeddedClickableLabelList::setSelectedIndex(int index)
{
    m_selectedIndex = index;
    // Any index is accepted: on a list of 5, 9 becomes 4 and -3 becomes 0.
    clampSelection();
    updateStyles();
    scrollToSelection();
}

void EmbeddedClickableLabelList::clampSelection()
{
    if (m_labels.isEmpty())
        m_selectedIndex = -1;
    else
        m_selectedIndex = qBound(0, m_selectedIndex, m_labels.size() - 1);
}

void EmbeddedClickableLabelList::rebuild()
{
    // The selection is kept across the rebuild and clamped to the new count: entry 7 on a new list
    // of 3 becomes 2.
    const int selected = m_selectedIndex;
    while (QLayoutItem* item = m_verticalLayout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // Later, not now: the label may be inside its own release handling (a receiver of
            // elementClicked that replaces the entries).
            widget->hide();
            // Disconnecting stops a late clicked from the dying label from reaching onEntryTapped
            // with an old index.
            widget->disconnect(this);
            widget->deleteLater();
        }
        delete item;
    }
    m_labels.clear();
    if (m_entries) {
        for (int i = 0; i < m_entries->size(); ++i) {
            const QString text = m_entries->at(i);
            auto* label = new EmbeddedClickableLabel(text, m_contents);
            label->setWordWrap(true);
            label->setMargin(kLabelMargin);
            // The filter sees the press and release before the label does, so m_pressed is set
            // before clicked fires.
            label->installEventFilter(this);
            connect(
                label, &EmbeddedClickableLabel::clicked, this, [this, i, text]() { onEntryTapped(i, text); });
            m_verticalLayout->addWidget(label);
            m_labels.append(label);
        }
        // The spacer takes the spare height, keeping the labels at the top.
        m_verticalLayout->addItem(new QSpacerItem(1, 1, QSizePolicy::Minimum, QSizePolicy::Expanding));
    }
    m_selectedIndex = selected;
    clampSelection();
    updateStyles();
}

bool EmbeddedClickableLabelList::isFocused() const
{
    return state() == Selected || state() == Activated;
}

void EmbeddedClickableLabelList::updateStyles()
{
    const WidgetContainerPalette* p = m_entryPalette ? m_entryPalette : defaultEntryPalette();
    for (int i = 0; i < m_labels.size(); ++i) {
        EmbeddedClickableLabel* label = m_labels.at(i);
        // Only the selected label gets a style, and only while the list itself is selected or
        // activated; every other label is reset.
        if (i != m_selectedIndex || !isFocused()) {
            label->setStyleSheet(QString());
            continue;
        }
        QColor background = p->backgroundEnabledColor();
        QColor border = p->borderEnabledColor();
        quint32 width = p->borderEnabledWidth();
        // Disabled wins over the list's own state; an enabled label with no matching state keeps
        // the enabled look.
        if (!label->isEnabled()) {
            background = p->backgroundDisabledColor();
            border = p->borderDisabledColor();
            width = p->borderDisabledWidth();
        } else if (state() == Activated) {
            background = p->backgroundActivatedColor();
            border = p->borderActivatedColor();
            width = p->borderActivatedWidth();
        } else if (state() == Selected) {
            background = p->backgroundSelectedColor();
            border = p->borderSelectedColor();
            width = p->borderSelectedWidth();
        }
        label->setStyleSheet(
            QStringLiteral("background-color: rgba(%1);border: %2px solid rgba(%3);border-radius: %4px;")
                .arg(rgba(background))
                .arg(width)
                .arg(rgba(border))
                .arg(p->cornerRadius()));
    }
}

void EmbeddedClickableLabelList::scrollToSelection()
{
    if (EmbeddedClickableLabel* selected = label(m_selectedIndex))
        KineticScrolling::ShowRow(m_scrollArea, selected, kScrollMargin);
}

bool EmbeddedClickableLabelList::eventFilter(QObject* watched, QEvent* event)
{
    auto* label = qobject_cast<EmbeddedClickableLabel*>(watched);
    // Labels waiting for deleteLater are no longer in m_labels, so their events are ignored.
    if (label && m_labels.contains(label)) {
        if (event->type() == QEvent::MouseButtonPress) {
            m_pressed = true;
            m_pressScrollValue = m_scrollArea->verticalScrollBar()->value();
        } else if (event->type() == QEvent::MouseButtonRelease) {
            // A release away from the label, or after the list scrolled under the finger, ends a
            // scroll gesture, not a tap.
            const auto* mouse = static_cast<QMouseEvent*>(event);
            // Example: a press at scroll value 120 and a release at 135 counts as no tap, even on
            // the same label.
            m_pressed = m_pressed && label->rect().contains(mouse->pos())
                && m_scrollArea->verticalScrollBar()->value() == m_pressScrollValue
                && !KineticScrolling::IsMoving(m_scrollArea->viewport());
        }
    }
    return QWidget::eventFilter(watched, event);
}

void EmbeddedClickableLabelList::onEntryTapped(int index, const QString& text)
{
    // The flag is used once and cleared, so a later clicked without a fresh press is ignored.
    const bool tap = m_pressed;
    m_pressed = false;
    if (!tap)
        return;
    m_selectedIndex = index;
    clampSelection();
    updateStyles();
    scrollToSelection();
    // The screen is told of the touch as a press and a release, so it can move its navigation to
    // this list.
    if (AbstractScreenWidget* screen = AbstractScreenWidget::findParentScreen(this)) {
        screen->notifyTouchPress(this);
        screen->notifyTouchRelease(this);
    }
    emit elementClicked(text);
}

bool EmbeddedClickableLabelList::isSelectable() const
{
    return !m_labels.isEmpty();
}

bool EmbeddedClickableLabelList::isActivable() const
{
    // The list takes navigation events while selected; it never enters the activated state itself.
    return false;
}

bool EmbeddedClickableLabelList::handleEvent(int event)
{
    // Unfocused, the list leaves every event to the base class.
    if (!isFocused())
        return InteractiveWidget::handleEvent(event);
    clampSelection();
    switch (event) {
    case NavigationEvent::Next:
        // At the last entry Next is not used, so the navigation can move on; Previous stops the
        // same way at the first.
        if (m_selectedIndex + 1 >= m_labels.size())
            return false;
        ++m_selectedIndex;
        updateStyles();
        scrollToSelection();
        return true;
    case NavigationEvent::Previous:
        if (m_selectedIndex < 1)
            return false;
        --m_selectedIndex;
        updateStyles();
        scrollToSelection();
        return true;
    case NavigationEvent::Click:
        if (m_selectedIndex < 0)
            return false;
        updateStyles();
        scrollToSelection();
        // Click reports the selected label's text, the same value a tap reports.
        emit elementClicked(m_labels.at(m_selectedIndex)->text());
        return true;
    default:
        return InteractiveWidget::handleEvent(event);
    }
}

bool EmbeddedClickableLabelList::select(int event)
{
    clampSelection();
    if (!m_labels.isEmpty()) {
        // Entering by Next starts at the first entry, by Previous at the last; other events keep
        // the clamped selection.
        if (event == NavigationEvent::Next)
            m_selectedIndex = 0;
        else if (event == NavigationEvent::Previous)
            m_selectedIndex = m_labels.size() - 1;
    }
    const bool result = InteractiveWidget::select(event);
    updateStyles();
    scrollToSelection();
    return result;
}

bool EmbeddedClickableLabelList::unselect(int event)
{
    // Restyled afterwards, so leaving the list clears the selected label's style.
    const bool result = InteractiveWidget::unselect(event);
    updateStyles();
    return result;
}
