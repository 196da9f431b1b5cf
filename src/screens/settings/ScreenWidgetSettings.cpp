/*
 * Builds the settings view from its form plus widgets made in code. The language button cycles
 * through the translation manager's names, and the validate button stays visible only while the
 * shown name differs from the current language. The brightness slider runs 0..100 and drives a
 * percent label. Four checkboxes and the update icon button follow. User actions leave only as
 * signals, while the setters let a controller fill the widgets: the slider setter blocks the
 * slider's signals, and the checkbox setters block nothing. Auto next and auto loop are kept
 * exclusive in the click handlers and again through enforceAutoModes.
 */
#include "ScreenWidgetSettings.h"

#include "CantoraWidgetFactory.h"
#include "EmbeddedButton.h"
#include "EmbeddedCheckbox.h"
#include "EmbeddedSlider.h"
#include "EmbeddedSliderPalette.h"
#include "ScreenManager.h"
#include "ThemeManager.h"
#include "TranslateManager.h"
#include "ValueScreen.h"
#include "ui_ScreenWidgetSettings.h"

#include <QFontMetrics>
#include <QSignalBlocker>

namespace {
QString currentLanguageName()
{
    const TranslateManager* translations = TranslateManager::ConstInstance();
    return translations ? translations->currentLanguageName() : QString();
}

QStringList languageNames()
{
    const TranslateManager* translations = TranslateManager::ConstInstance();
    return translations ? translations->languageNames() : QStringList();
}
} // namespace

ScreenWidgetSettings::ScreenWidgetSettings(QWidget* parent)
    : AbstractScreenWidget(parent)
    , m_ui(new Ui::ScreenWidgetSettings)
{
    m_ui->setupUi(this);

    // With no current language the first table entry is shown, and with no translation manager
    // both lookups are empty and the button starts blank.
    QString language = currentLanguageName();
    if (language.isEmpty())
        language = languageNames().value(0);
    m_languageButton = CantoraWidgetFactory::MakeTextButton(language, 0, this);
    m_languageButton->setFixedWidth(400);
    m_ui->widgetLanguageButton->layout()->addWidget(m_languageButton);
    connect(m_languageButton, &QAbstractButton::clicked, this, &ScreenWidgetSettings::nextLanguage);

    m_validateLanguageButton = CantoraWidgetFactory::MakeValidButton(this);
    m_ui->widgetValidateLanguageButton->layout()->addWidget(m_validateLanguageButton);
    connect(
        m_validateLanguageButton, &QAbstractButton::clicked, this, &ScreenWidgetSettings::languageValidate);
    // Run once at build: the validate button starts hidden when the current language is shown, and
    // visible when only the fallback name could be shown.
    showValidateWhenChanged();

    m_updateButton = CantoraWidgetFactory::MakeIconButton(QStringLiteral(":/icons/update.svg"), 0, this);
    m_ui->widgetButtonUpdate->layout()->addWidget(m_updateButton);
    connect(m_updateButton, &QAbstractButton::clicked, this, &ScreenWidgetSettings::updateClicked);

    const ThemeManager* themes = ThemeManager::ConstInstance();
    m_luminositySlider = new EmbeddedSlider(themes
            ? qobject_cast<const EmbeddedSliderPalette*>(themes->palette(QStringLiteral("slider")))
            : nullptr,
        this);
    m_luminositySlider->setOrientation(Qt::Horizontal);
    m_luminositySlider->setRange(0, 100);
    m_ui->widgetLuminositySlider->layout()->addWidget(m_luminositySlider);
    // Room for the widest value, "100 %", is reserved so the label keeps its width as the slider
    // moves.
    m_ui->labelLuminosityValue->setMinimumWidth(
        QFontMetrics(m_ui->labelLuminosityValue->font()).horizontalAdvance(tr("%0 %").arg(100)));
    // Shows the slider's starting value before any setLuminosity call.
    updateLuminosityLabel();
    connect(m_luminositySlider, &QSlider::valueChanged, this, [this](int value) {
        updateLuminosityLabel();
        emit luminosityChanged(value);
    });

    m_projectNavCheckbox = addCheckbox(m_ui->widgetProjectNav);
    m_autoNextCheckbox = addCheckbox(m_ui->widgetAutoNext);
    m_autoStartCheckbox = addCheckbox(m_ui->widgetAutoStart);
    m_autoLoopCheckbox = addCheckbox(m_ui->widgetAutoLoop);
    connect(m_projectNavCheckbox, &EmbeddedCheckbox::stateChanged, this,
        &ScreenWidgetSettings::projectNavChanged);
    connect(
        m_autoStartCheckbox, &EmbeddedCheckbox::stateChanged, this, &ScreenWidgetSettings::autoStartChanged);
    // The two modes exclude each other: the one switched on last wins.
    connect(m_autoNextCheckbox, &EmbeddedCheckbox::stateChanged, this, [this](bool on) {
        // The change is reported before the other box is cleared, so listeners get this value
        // first.
        emit autoNextChanged(on);
        if (on)
            m_autoLoopCheckbox->setChecked(false);
        enforceAutoModes();
    });
    connect(m_autoLoopCheckbox, &EmbeddedCheckbox::stateChanged, this, [this](bool on) {
        emit autoLoopChanged(on);
        if (on)
            m_autoNextCheckbox->setChecked(false);
        enforceAutoModes();
    });
    // Applied once to the boxes' starting states.
    enforceAutoModes();
}

ScreenWidgetSettings::~ScreenWidgetSettings()
{
    delete m_ui;
}

// The holder must already have a layout from the form; the box is parented to this view.
EmbeddedCheckbox* ScreenWidgetSettings::addCheckbox(QWidget* holder)
{
    EmbeddedCheckbox* box = CantoraWidgetFactory::MakeCheckbox(this);
    holder->layout()->addWidget(box);
    return box;
}

void ScreenWidgetSettings::setLuminosity(int percent)
{
    {
        // The blocker keeps a fill from the settings from emitting luminosityChanged back, which
        // is also why the label has to be refreshed by hand afterwards.
        const QSignalBlocker blocker(m_luminositySlider);
        m_luminositySlider->setValue(percent);
    }
    updateLuminosityLabel();
}

void ScreenWidgetSettings::setProjectNav(bool on)
{
    m_projectNavCheckbox->setChecked(on);
}

void ScreenWidgetSettings::setAutoStart(bool on)
{
    m_autoStartCheckbox->setChecked(on);
}

void ScreenWidgetSettings::setAutoNext(bool on)
{
    m_autoNextCheckbox->setChecked(on);
    // Calls enforceAutoModes after each change: setAutoLoop(true) after setAutoNext(true) still
    // leaves auto loop off.
    enforceAutoModes();
}

void ScreenWidgetSettings::setAutoLoop(bool on)
{
    m_autoLoopCheckbox->setChecked(on);
    enforceAutoModes();
}

QString ScreenWidgetSettings::languageText() const
{
    return m_languageButton->text();
}

void ScreenWidgetSettings::updateLuminosityLabel()
{
    m_ui->labelLuminosityValue->setText(tr("%0 %").arg(m_luminositySlider->value()));
}

void ScreenWidgetSettings::enforceAutoModes()
{
    // Auto loop always gives way here, whichever box changed. After a click the handlers have
    // already cleared the other box, so this acts only when both were set some other way.
    if (m_autoNextCheckbox->isChecked() && m_autoLoopCheckbox->isChecked())
        m_autoLoopCheckbox->setChecked(false);
}

void ScreenWidgetSettings::nextLanguage()
{
    const QStringList names = languageNames();
    const int index = names.indexOf(languageText());
    // Wraps around: with names A, B, C, showing B gives C and showing C gives A. A shown name
    // missing from the table restarts at the first entry.
    const int next = (index < 0 || index + 1 >= names.size()) ? 0 : index + 1;
    m_languageButton->setText(names.value(next));
    showValidateWhenChanged();
}

void ScreenWidgetSettings::showValidateWhenChanged()
{
    // Cycling back to the current language hides the button again.
    m_validateLanguageButton->setVisible(languageText() != currentLanguageName());
}

QList<InteractiveWidget*> ScreenWidgetSettings::interactiveWidgets() const
{
    return { m_languageButton, m_validateLanguageButton, m_luminositySlider, m_projectNavCheckbox,
        m_autoStartCheckbox, m_autoNextCheckbox, m_autoLoopCheckbox, m_updateButton };
}

void ScreenWidgetSettings::onActivated()
{
    // Hides the bottom bar and shows the top bar titled with the screen name.
    if (ScreenManager* screens = ScreenManager::Instance())
        screens->setBottomBarVisible(false);
    ValueScreen::showTopBarWithTitle(tr("SETTINGS"));
}
