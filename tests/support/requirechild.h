// The named child widget (or action) a test drives; a missing one ends the run with its name,
// instead of a crash on a null pointer further on.
#pragma once

#include <QAnyStringView>
#include <QObject>
#include <QString>
#include <QtGlobal>
#include <memory>

namespace snv::test {

template <typename T> T *requireChild(const QObject *parent, QAnyStringView name)
{
    T *found = parent ? parent->findChild<T *>(name.toString()) : nullptr;
    if (!found)
        qFatal("No %s named \"%s\" in %s", T::staticMetaObject.className(), qPrintable(name.toString()),
               parent ? qPrintable(parent->objectName()) : "a window that is not open");
    return found;
}

template <typename T> T *requireChild(const QObject &parent, QAnyStringView name)
{
    return requireChild<T>(&parent, name);
}

template <typename T, typename Parent> T *requireChild(const std::unique_ptr<Parent> &parent, QAnyStringView name)
{
    return requireChild<T>(parent.get(), name);
}

} // namespace snv::test
