#pragma once

#include "Persistence.h"

// The product's persistence singleton: built first of all managers by the application object, so that
// every directory exists before any file is opened, and deleted last. Main thread only.
class CantoraPersistence : public Persistence
{
    Q_OBJECT

public:
    static void Initialize(QObject* parent);
    static void Deinitialize();

private:
    explicit CantoraPersistence(QObject* parent);
};
