#pragma once

#include <QObject>

// The signal-carrying base of Debounce<T>: a class template cannot declare signals itself.
class DebounceObject : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

signals:
    void valueChanged();
};
