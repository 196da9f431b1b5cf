#pragma once

#include <QObject>
#include <QVariantList>

// The bus that carries every user input that is not a touch on a widget (foot switches, the wheel, the
// top bar's buttons) to the screens, as event lists (see EventType.h). Only the application layer's
// subclass emits, synchronously on the main thread; listeners connect through `ConstInstance`. The
// subclass sets the instance pointer when it creates its singleton and clears it when it deletes it.
class EventManager : public QObject
{
    Q_OBJECT

public:
    explicit EventManager(QObject* parent = nullptr);
    ~EventManager() override;

    // The application's event manager, or null when there is none.
    static EventManager* Instance();
    static const EventManager* ConstInstance();

signals:
    void eventTrigged(QVariantList event_data);

protected:
    static EventManager* s_instance;
};
