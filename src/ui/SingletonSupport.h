#pragma once

#include <QDebug>

// The toolkit managers' singleton entry points share their steps and log lines; each manager passes
// its own Q_FUNC_INFO so the lines begin with its own signature. Main thread only.
namespace SingletonSupport {

// Creates the instance with `args` unless one exists (then only the warning).
template <typename T, typename... Args> void initialize(T*& instance, const char* function, Args&&... args)
{
    if (instance) {
        qWarning() << function << "Try to initialize a singleton that already have an instance";
        return;
    }
    instance = new T(std::forward<Args>(args)...);
    qInfo() << function << " Instance created";
}

template <typename T> void deinitialize(T*& instance, const char* function)
{
    if (!instance) {
        qWarning() << function << "Can't delete singleton that not exist";
        return;
    }
    T* doomed = instance;
    instance = nullptr;
    delete doomed;
    qInfo() << function << "Instance deleted";
}

} // namespace SingletonSupport
