/*
 * The switcher's view: a wrap-around text wheel of project names inside the form's container. It
 * marks the open project as active and carries a separate focus, and it forwards the wheel's
 * focusedIndexChanged as its own signal for the controller. Each accessor tolerates a missing
 * wheel, and the getters then give -1.
 */
#include "ScreenWidgetProjectNav.h"

#include "EmbeddedTextWheel.h"
#include "ScreenManager.h"
#include "ValueScreen.h"
#include "ui_ScreenWidgetProjectNav.h"

#include <QLayout>

ScreenWidgetProjectNav::ScreenWidgetProjectNav(QWidget* parent)
    : AbstractScreenWidget(parent)
    , m_ui(new Ui::ScreenWidgetProjectNav)
{
    m_ui->setupUi(this);
    m_textWheel = new EmbeddedTextWheel(this);
    m_textWheel->setWrapAround(true);
    m_ui->widgetTextWheel->layout()->addWidget(m_textWheel);
    connect(m_textWheel, &EmbeddedTextWheel::focusedIndexChanged, this,
        &ScreenWidgetProjectNav::focusedIndexChanged);
}

ScreenWidgetProjectNav::~ScreenWidgetProjectNav()
{
    delete m_ui;
}

void ScreenWidgetProjectNav::setEntries(const QStringList& names)
{
    // The wheel receives the member's address, not the argument's, so it points at a list owned by
    // this widget.
    if (names != m_entries)
        m_entries = names;
    if (m_textWheel)
        m_textWheel->setItems(&m_entries);
}

void ScreenWidgetProjectNav::setFocusedIndex(int index)
{
    if (m_textWheel)
        m_textWheel->setFocusedIndex(index);
}

int ScreenWidgetProjectNav::focusedIndex() const
{
    return m_textWheel ? m_textWheel->focusedIndex() : -1;
}

void ScreenWidgetProjectNav::moveFocus(int step)
{
    if (m_textWheel)
        m_textWheel->moveFocus(step);
}

void ScreenWidgetProjectNav::setCurrentIndex(int index)
{
    if (m_textWheel)
        m_textWheel->setActiveIndex(index);
}

int ScreenWidgetProjectNav::currentIndex() const
{
    return m_textWheel ? m_textWheel->activeIndex() : -1;
}

QList<InteractiveWidget*> ScreenWidgetProjectNav::interactiveWidgets() const
{
    // Empty, because the controller drives the wheel from its own button and wheel events.
    return {};
}

void ScreenWidgetProjectNav::onActivated()
{
    // The bottom bar is hidden and the top bar gets this screen's fixed title.
    if (ScreenManager* screens = ScreenManager::Instance())
        screens->setBottomBarVisible(false);
    ValueScreen::showTopBarWithTitle(tr("SÉLECTION PROJET"));
}
