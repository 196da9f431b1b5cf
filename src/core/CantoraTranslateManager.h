#pragma once

#include "TranslateManager.h"

// The product's language singleton: the 13 interface languages, English first (the fallback).
// Built by the application object right after the persistence object; main thread only.
class CantoraTranslateManager : public TranslateManager
{
    Q_OBJECT

public:
    static void Initialize(QObject* parent);
    static void Deinitialize();

private:
    explicit CantoraTranslateManager(QObject* parent);
};
