/*
 * Builds and styles one listing row. The generated form supplies the name label, and an icon and a
 * tick box are added into its placeholders, sized from that label. The frame is redrawn as a style
 * sheet after every state or palette change. The palette falls back from the caller's to the
 * theme's to a built-in default, and only a palette with all eight colours set is kept. Gestures
 * are passed on unchanged as buttonEvent.
 */
#include "StorageEntryWidget.h"

#include "CantoraWidgetFactory.h"
#include "EmbeddedCheckbox.h"
#include "EmbeddedIcon.h"
#include "EmbeddedIconPalette.h"
#include "ThemeManager.h"
#include "WidgetContainerPalette.h"
#include "ui_StorageEntryWidget.h"

#include <QColor>
#include <QLabel>
#include <QVBoxLayout>

namespace {

const QString kFileIcon = QStringLiteral(":/icons/file-icon.svg");
const QString kFolderIcon = QStringLiteral(":/icons/folder-icon.svg");

QString iconFor(int type)
{
    // Any type other than File, not only Folder, shows the folder icon.
    return type == StorageEntryWidget::File ? kFileIcon : kFolderIcon;
}

bool hasEveryColour(const WidgetContainerPalette* p)
{
    // All eight state colours must be valid; one invalid colour is enough to reject the palette.
    return p->backgroundEnabledColor().isValid() && p->backgroundDisabledColor().isValid()
        && p->backgroundSelectedColor().isValid() && p->backgroundActivatedColor().isValid()
        && p->borderEnabledColor().isValid() && p->borderDisabledColor().isValid()
        && p->borderSelectedColor().isValid() && p->borderActivatedColor().isValid();
}

} // namespace

StorageEntryWidget::StorageEntryWidget(QWidget* parent, const WidgetContainerPalette* palette)
    : ClickableWidget(parent)
    , InteractiveWidget(this, palette)
    , m_ui(new Ui::StorageEntryWidget)
    , m_gestures(this)
    , m_entryPalette(palette)
{
    m_ui->setupUi(this);
    // A plain QWidget paints a style sheet's background and border only with both of these.
    setAutoFillBackground(true);
    setAttribute(Qt::WA_StyledBackground, true);
    // Replaces the palette InteractiveWidget was given with the checked one chosen there, and
    // already styles the row once.
    setEntryPalette(m_entryPalette);

    // Read before any layout pass: the label's initial height sizes the icon and the tick box square.
    const int side = m_ui->labelName->height();

    // Without a theme manager, or when the theme's group is not an icon palette, the icon gets a
    // null palette.
    const auto* iconPalette = ThemeManager::ConstInstance() ? qobject_cast<const EmbeddedIconPalette*>(
                                  ThemeManager::ConstInstance()->palette(QStringLiteral("storageTypeIcon")))
                                                            : nullptr;
    // m_type is still File here, so every row starts with the file icon until setType changes it.
    m_typeIcon = new EmbeddedIcon(iconFor(m_type), iconPalette, this);
    m_ui->widgetType->layout()->addWidget(m_typeIcon);
    m_ui->widgetType->setFixedSize(side, side);

    m_checkbox = CantoraWidgetFactory::MakeCheckbox(this);
    m_checkbox->setFixedSize(side, side);
    m_ui->widgetCheckbox->setFixedSize(side, side);
    m_ui->widgetCheckbox->layout()->addWidget(m_checkbox);

    connect(&m_gestures, &ButtonControllerObject::buttonEvent, this,
        [this](ButtonControllerObject::ButtonEvent event) { emit buttonEvent(event); });

    applyStyle();
    // Emptied only after its height was read, so whatever the form put in it sizes the squares but
    // is never shown.
    m_ui->labelName->clear();
}

StorageEntryWidget::~StorageEntryWidget() = default;

const WidgetContainerPalette* StorageEntryWidget::defaultPalette()
{
    // Built on the first call and shared by every row that falls back to it; the pointer stays
    // valid for the rest of the program.
    static const WidgetContainerPalette palette(QColor("#ffffff"), QColor("#555555"), QColor("#ffffff"),
        QColor("#ffffff"), QColor("#000000"), QColor("#000000"), QColor("#0000ff"), QColor("#0000ff"), 2, 2,
        4, 4, 4);
    return &palette;
}

void StorageEntryWidget::setText(const QString& text)
{
    m_ui->labelName->setText(text);
}

QString StorageEntryWidget::text() const
{
    return m_ui->labelName->text();
}

void StorageEntryWidget::setType(int type)
{
    if (type == m_type)
        return;
    m_type = type;
    m_typeIcon->setIcon(iconFor(m_type));
}

bool StorageEntryWidget::isChecked() const
{
    return m_checkbox->isChecked();
}

void StorageEntryWidget::setChecked(bool value)
{
    // stateChanged fires only on a real change, and it carries the value read back from the box.
    if (value == m_checkbox->isChecked())
        return;
    m_checkbox->setChecked(value);
    emit stateChanged(m_checkbox->isChecked());
}

void StorageEntryWidget::setCheckable(bool checkable)
{
    // Hides the whole placeholder, not just the box, so the layout closes the gap; the tick itself
    // is kept.
    m_ui->widgetCheckbox->setVisible(checkable);
}

void StorageEntryWidget::setHighlight(int state)
{
    // Out-of-range states are clamped: anything below Normal becomes Normal, and anything above
    // Activated becomes Activated.
    setState(static_cast<InteractionState>(qBound(int(Normal), state, int(Activated))));
    applyStyle();
}

void StorageEntryWidget::setEntryPalette(const WidgetContainerPalette* palette)
{
    // A caller's palette faces the same colour test as a theme's: seven valid colours out of eight
    // still means the default.
    const WidgetContainerPalette* chosen = palette;
    if (!chosen) {
        chosen = ThemeManager::ConstInstance() ? qobject_cast<const WidgetContainerPalette*>(
                     ThemeManager::ConstInstance()->palette(QStringLiteral("storageEntry")))
                                               : nullptr;
        if (!chosen)
            chosen = defaultPalette();
    }
    // A half-written theme group would mix its colours with invisible ones: take the default whole.
    if (!hasEveryColour(chosen))
        chosen = defaultPalette();
    m_entryPalette = chosen;
    WidgetContainer::setPalette(chosen);
    applyStyle();
}

bool StorageEntryWidget::select(int event)
{
    // The base changes the state, and the restyle afterwards makes the frame follow it; the three
    // overrides below work the same way.
    const bool result = InteractiveWidget::select(event);
    applyStyle();
    return result;
}

bool StorageEntryWidget::unselect(int event)
{
    const bool result = InteractiveWidget::unselect(event);
    applyStyle();
    return result;
}

bool StorageEntryWidget::activate(int event)
{
    const bool result = InteractiveWidget::activate(event);
    applyStyle();
    return result;
}

bool StorageEntryWidget::deactivate(int event)
{
    const bool result = InteractiveWidget::deactivate(event);
    applyStyle();
    return result;
}

void StorageEntryWidget::applyStyle()
{
    const QColor background = backgroundColor();
    const QColor border = borderColor();
    const int width = borderWidth();
    const int radius = WidgetContainer::palette() ? int(WidgetContainer::palette()->cornerRadius()) : 4;
    // The selector names the row's own object name, so the rule does not reach the label, icon or
    // tick box; rgba keeps a translucent colour's alpha.
    const QString sheet
        = QStringLiteral("QWidget#StorageEntryWidget { background-color: rgba(%1, %2, %3, %4); "
                         "border: %5px solid rgba(%6, %7, %8, %9); border-radius: %10px; }")
              .arg(background.red())
              .arg(background.green())
              .arg(background.blue())
              .arg(background.alpha())
              .arg(width)
              .arg(border.red())
              .arg(border.green())
              .arg(border.blue())
              .arg(border.alpha())
              .arg(radius);
    // Setting a sheet re-polishes the row and its children even when nothing changed, and a re-read
    // styles every row of the list more than once.
    if (sheet != styleSheet())
        setStyleSheet(sheet);
}
