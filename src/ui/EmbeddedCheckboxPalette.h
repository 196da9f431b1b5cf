#pragma once

#include "WidgetContainerPalette.h"

// The check box's frame plus the margins between the frame's inner rectangle and the check mark. The
// check mark takes the frame's border colour of the present look.
class EmbeddedCheckboxPalette : public WidgetContainerPalette
{
    Q_OBJECT

public:
    EmbeddedCheckboxPalette();
    EmbeddedCheckboxPalette(const WidgetContainerPalette& container, int margins);
    EmbeddedCheckboxPalette(const QString& name, const WidgetContainerPalette& container, int margins);
    EmbeddedCheckboxPalette(const EmbeddedCheckboxPalette& other) = default;
    EmbeddedCheckboxPalette(const QString& name, const QString& themeFile);

    // The palette of a check box that has none.
    static const EmbeddedCheckboxPalette* defaultPalette();

    int margins() const { return m_margins; }
    void setMargins(int margins) { m_margins = margins; }

private:
    int m_margins = 0;
};
