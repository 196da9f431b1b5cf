#pragma once

// Interactive widgets for navigation tests: each writes every call the navigation makes on it into a
// shared trace ("a.select(5)", "a.handle(1)"), then behaves like the toolkit's widgets of its kind.

#include "InteractiveWidget.h"

#include <QSet>
#include <QStringList>
#include <QWidget>

namespace CantoraTest {

class FakeInteractiveWidget : public QWidget, public InteractiveWidget
{
public:
    // Kinds: 'b' a button (uses Click), 's' a slider (activable, uses every step while activated),
    // 'l' a list (uses Next and Previous itself while selected), 'r' a widget that uses nothing,
    // 'x' one that is never selectable.
    FakeInteractiveWidget(const QString& name, QChar kind, QStringList* trace, QWidget* parent)
        : QWidget(parent)
        , InteractiveWidget(this, nullptr)
        , m_name(name)
        , m_kind(kind)
        , m_trace(trace)
    {
        resize(40, 20);
    }

    QString name() const { return m_name; }

    bool isSelectable() const override { return m_kind != QLatin1Char('x'); }
    bool isActivable() const override { return m_kind == QLatin1Char('s'); }

    bool handleEvent(int event) override
    {
        record(QStringLiteral("handle"), event);
        switch (m_kind.toLatin1()) {
        case 'b':
            return event == NavigationEvent::Click;
        case 's':
            return state() == Activated && event != NavigationEvent::None && event != NavigationEvent::Click;
        case 'l':
            return event == NavigationEvent::Next || event == NavigationEvent::Previous;
        default:
            return false;
        }
    }
    bool select(int event) override
    {
        record(QStringLiteral("select"), event);
        return InteractiveWidget::select(event);
    }
    bool unselect(int event) override
    {
        record(QStringLiteral("unselect"), event);
        return InteractiveWidget::unselect(event);
    }
    bool activate(int event) override
    {
        record(QStringLiteral("activate"), event);
        return InteractiveWidget::activate(event);
    }
    bool deactivate(int event) override
    {
        record(QStringLiteral("deactivate"), event);
        return InteractiveWidget::deactivate(event);
    }

private:
    void record(const QString& call, int event)
    {
        if (m_trace)
            m_trace->append(QStringLiteral("%1.%2(%3)").arg(m_name, call).arg(event));
    }

    QString m_name;
    QChar m_kind;
    QStringList* m_trace;
};

} // namespace CantoraTest
