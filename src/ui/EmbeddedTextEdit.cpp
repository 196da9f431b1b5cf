/*
 * Builds a text field's form in code: a title over a disabled line edit, a show/hide column beside
 * the line edit and a keyboard area spanning the bottom row. m_value, the placeholder, the echo
 * mode and the validator hold the field's state. Every setter that changes what is shown ends in
 * refresh(), which recomputes validity, picks the colours, masks the text and emits
 * validityChanged only when validity flips. Keyboard events arrive through onKeyboardEvent, which
 * appends or chops the value, then refreshes and emits valueChanged. Theme palettes are looked up
 * by name when the button and the keyboard are created.
 */
#include "EmbeddedTextEdit.h"

#include "EmbeddedButton.h"
#include "EmbeddedButtonPalette.h"
#include "Keyboard.h"
#include "KeyboardPalette.h"
#include "MainPalette.h"
#include "ThemeManager.h"

#include <QApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QtDebug>

namespace {
const QString kShowIcon = QStringLiteral(":/icons/show.svg");
const QString kHideIcon = QStringLiteral(":/icons/hide.svg");

// Returns null when there is no ThemeManager instance; the callers' qobject_cast then also yields
// null, as it does for a palette of the wrong type.
const AbstractPalette* themePalette(const char* name)
{
    return ThemeManager::ConstInstance() ? ThemeManager::ConstInstance()->palette(QLatin1String(name))
                                         : nullptr;
}
} // namespace

EmbeddedTextEdit::EmbeddedTextEdit(int echoMode, QWidget* parent)
    : QWidget(parent)
    , m_echoMode(echoMode)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("EmbeddedTextEdit"));
    resize(400, 200);
    setMinimumSize(400, 200);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setWindowTitle(tr("Form"));

    m_gridLayout = new QGridLayout(this);
    m_gridLayout->setObjectName(QStringLiteral("gridLayout"));
    m_gridLayout->setContentsMargins(0, 0, 0, 0);
    m_labelTitle = new QLabel(tr("Label"), this);
    m_labelTitle->setObjectName(QStringLiteral("labelTitle"));
    m_gridLayout->addWidget(m_labelTitle, 0, 0, 1, 2);
    m_lineEdit = new QLineEdit(this);
    m_lineEdit->setObjectName(QStringLiteral("lineEdit"));
    // Disabled, the line edit takes no typing or focus, so the value changes only through setValue
    // and keyboard events.
    m_lineEdit->setEnabled(false);
    m_lineEdit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    m_gridLayout->addWidget(m_lineEdit, 1, 0);
    m_widgetShowHide = new QWidget(this);
    m_widgetShowHide->setObjectName(QStringLiteral("widgetShowHide"));
    m_widgetShowHide->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_showHideLayout = new QVBoxLayout(m_widgetShowHide);
    m_showHideLayout->setObjectName(QStringLiteral("verticalLayout_2"));
    m_showHideLayout->setSpacing(0);
    m_showHideLayout->setContentsMargins(0, 0, 0, 0);
    m_gridLayout->addWidget(m_widgetShowHide, 1, 1);
    m_widgetKeyboard = new QWidget(this);
    m_widgetKeyboard->setObjectName(QStringLiteral("widgetKeyboard"));
    m_widgetKeyboard->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_keyboardLayout = new QVBoxLayout(m_widgetKeyboard);
    m_keyboardLayout->setObjectName(QStringLiteral("verticalLayout"));
    m_keyboardLayout->setSpacing(0);
    m_keyboardLayout->setContentsMargins(0, 0, 0, 0);
    m_gridLayout->addWidget(m_widgetKeyboard, 2, 0, 1, 2);
    // The show/hide column starts hidden; only setShowHideButtonVisible shows it.
    m_widgetShowHide->hide();

    m_showHideButton = EmbeddedButton::createIconButton(QString(),
        qobject_cast<const EmbeddedButtonPalette*>(themePalette("showHideButton")), m_widgetShowHide);
    m_showHideLayout->addWidget(m_showHideButton);
    // The button toggles the mask: any mode other than Normal goes to Normal, and Normal goes to
    // Password.
    connect(m_showHideButton, &EmbeddedButton::clicked, this,
        [this]() { setEchoMode(m_echoMode != Normal ? Normal : Password); });
    // Brings the icon and the line edit in step with the starting echo mode before the first show.
    updateShowHideIcon();
    refresh();
}

bool EmbeddedTextEdit::setKeyboard(const QString& descriptorPath)
{
    // Returns before anything is touched, so the present keyboard and its connection stay in
    // place.
    if (!QFileInfo::exists(descriptorPath))
        return false;
    if (m_keyboard) {
        // Later: this may run from the old keyboard's own release handling.
        m_keyboardLayout->removeWidget(m_keyboard);
        m_keyboard->hide();
        // Cuts the old keyboard's connections to this edit, so that nothing it sends before
        // deletion reaches onKeyboardEvent.
        m_keyboard->disconnect(this);
        m_keyboard->deleteLater();
    }
    // The palette may be null when the theme lacks a "keyboard" entry of the right type; it is
    // passed on as it is.
    m_keyboard = new Keyboard(
        descriptorPath, qobject_cast<const KeyboardPalette*>(themePalette("keyboard")), m_widgetKeyboard);
    m_keyboardLayout->addWidget(m_keyboard);
    connect(m_keyboard, &Keyboard::keyboardEvent, this, &EmbeddedTextEdit::onKeyboardEvent);
    return true;
}

void EmbeddedTextEdit::resetKeyboardPage()
{
    if (m_keyboard)
        m_keyboard->setCurrentPage(0);
}

void EmbeddedTextEdit::setValue(const QString& value)
{
    m_value = value;
    refresh();
}

// Returns nullopt only when the value is empty and no placeholder is set. A placeholder that is an
// empty string is still returned.
std::optional<QString> EmbeddedTextEdit::effectiveValue() const
{
    if (!m_value.isEmpty())
        return m_value;
    return m_placeholder;
}

void EmbeddedTextEdit::setPlaceholder(const std::optional<QString>& placeholder)
{
    m_placeholder = placeholder;
    refresh();
}

// Any int is accepted. For example, mode 2 shows the show icon (it is not Normal) but leaves the
// text unmasked, because refresh masks only in Password mode.
void EmbeddedTextEdit::setEchoMode(int echoMode)
{
    m_echoMode = echoMode;
    updateShowHideIcon();
    refresh();
}

void EmbeddedTextEdit::setValidator(const EmbeddedTextEditValidator& validator)
{
    m_validator = validator;
    refresh();
}

void EmbeddedTextEdit::setTitle(const QString& title)
{
    m_labelTitle->setText(title);
}

QString EmbeddedTextEdit::title() const
{
    return m_labelTitle->text();
}

void EmbeddedTextEdit::setShowHideButtonVisible(bool visible)
{
    m_widgetShowHide->setVisible(visible);
}

bool EmbeddedTextEdit::isShowHideButtonVisible() const
{
    // Reports the column's own visibility setting, even while the whole edit is hidden.
    return m_widgetShowHide->isVisibleTo(this);
}

void EmbeddedTextEdit::updateShowHideIcon()
{
    // A masked field offers the show icon; an unmasked field offers the hide icon.
    m_showHideButton->setIcon(m_echoMode != Normal ? kShowIcon : kHideIcon);
}

void EmbeddedTextEdit::onKeyboardEvent(KeyboardEvent event)
{
    switch (event.type()) {
    case KeyboardEvent::Text:
        // The whole event text must match. For example, the filter "[0-9]" accepts "7" but rejects
        // "7a".
        if (m_inputFilter.isEmpty() || !m_inputFilter.isValid() || m_inputFilter.exactMatch(event.text()))
            m_value += event.text();
        // Lets the next refresh show the last character in clear while in Password mode; refresh
        // clears the flag, so it lasts for one refresh only.
        m_lastCharVisible = true;
        break;
    case KeyboardEvent::Backspace:
        // Chopping an empty value leaves it empty.
        m_value.chop(1);
        break;
    // Other event types still reach refresh and valueChanged, although the value is unchanged.
    default:
        break;
    }
    refresh();
    emit valueChanged();
}

void EmbeddedTextEdit::refresh()
{
    // Starts from the application palette each time, so colours from an earlier refresh do not
    // stick.
    QPalette palette = QApplication::palette();
    QColor text = palette.color(QPalette::Text);
    QColor background = palette.color(QPalette::Window);
    // The previous validity is kept so that validityChanged fires only on a real change.
    const bool previous = m_valid;
    m_valid = m_validator.isValid(m_value);

    QString shown;
    if (!m_value.isEmpty()) {
        shown = m_value;
        // Green or red appears only when the validator has rules; otherwise the background keeps
        // the window colour.
        if (m_validator.hasRules())
            background = m_valid ? QColor(Qt::green) : QColor(Qt::red);
    } else if (m_placeholder) {
        shown = *m_placeholder;
        // A shown placeholder counts as valid, even when the validator would reject the empty
        // value.
        m_valid = true;
        const AbstractPalette* main = themePalette("main");
        if (qobject_cast<const MainPalette*>(main))
            text = QColor(Qt::white);
        else
            qCritical() << Q_FUNC_INFO << "Object is not an instance of"
                        << MainPalette::staticMetaObject.className() << main;
    }

    // All three colour groups are set because the line edit is disabled, and the Disabled group is
    // the one it paints with.
    for (QPalette::ColorGroup group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled }) {
        palette.setColor(group, QPalette::Text, text);
        palette.setColor(group, QPalette::Base, background);
    }
    m_lineEdit->setPalette(palette);

    // The placeholder is masked too. For example, "abc" becomes "**c" right after typing and "***"
    // otherwise.
    if (m_echoMode == Password && !shown.isEmpty()) {
        const QChar last = shown.back();
        shown = QString(shown.size() - 1, QLatin1Char('*')) + (m_lastCharVisible ? last : QLatin1Char('*'));
    }
    m_lineEdit->setText(shown);
    m_lastCharVisible = false;
    if (m_valid != previous)
        emit validityChanged();
}
