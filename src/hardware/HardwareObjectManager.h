#pragma once

#include <QList>
#include <QObject>
#include <QString>

class HardwareObject;

// The application-wide registry of hardware objects, in order of registration. The rest of the system
// finds hardware only by name here and follows hardwareObjectAdded/hardwareObjectRemoved, because
// objects arrive one event-loop turn after their construction. It does not own the objects.
//
// hardwareObjectRemoved is emitted from HardwareObject's destructor, when the derived parts are gone:
// listeners use the pointer only as a key (and may read name()); a cast to an interface yields null.
// Main thread only; signals are delivered directly.
class HardwareObjectManager : public QObject
{
    Q_OBJECT

public:
    static void Initialize(QObject* parent);
    static void Deinitialize();
    static HardwareObjectManager* Instance();
    static const HardwareObjectManager* ConstInstance();

    // The first registered object with exactly that name, or null.
    HardwareObject* object(const QString& name) const;
    HardwareObject* objectByName(const QString& name) const;
    QList<HardwareObject*> objects() const;

    void addObject(HardwareObject* object);
    void removeObject(HardwareObject* object);

signals:
    void hardwareObjectAdded(const HardwareObject* object);
    void hardwareObjectRemoved(const HardwareObject* object);

private:
    explicit HardwareObjectManager(QObject* parent);
    ~HardwareObjectManager() override;

    QList<HardwareObject*> m_objects;

    static HardwareObjectManager* s_instance;
};
