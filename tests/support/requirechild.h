// The named child widget (or action) a test drives. A missing one fails the running test function
// with its name; the test functions after it still run and report.
#pragma once

#include <QAnyStringView>
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTest>
#include <memory>
#include <source_location>
#include <type_traits>

namespace snv::test {

// Never null: for a missing child the test function is failed at the caller's line and the rest of
// it acts on a hidden stand-in, so the calls that follow (often through a fixture's accessors) do not
// crash the whole program. The stand-ins live until the program ends.
template <typename T>
T *requireChild(const QObject *parent, QAnyStringView name,
                const std::source_location where = std::source_location::current())
{
    T *found = parent ? parent->findChild<T *>(name.toString()) : nullptr;
    if (found)
        return found;
    const QByteArray message = QByteArray("No ") + T::staticMetaObject.className() + " named \""
        + name.toString().toUtf8() + "\" in "
        + (parent ? parent->objectName().toUtf8() : QByteArray("a window that is not open"));
    if constexpr (std::is_default_constructible_v<T>) {
        QTest::qFail(message.constData(), where.file_name(), int(where.line()));
        return new T;
    } else {
        qFatal("%s", message.constData());
    }
}

template <typename T>
T *requireChild(const QObject &parent, QAnyStringView name,
                const std::source_location where = std::source_location::current())
{
    return requireChild<T>(&parent, name, where);
}

template <typename T, typename Parent>
T *requireChild(const std::unique_ptr<Parent> &parent, QAnyStringView name,
                const std::source_location where = std::source_location::current())
{
    return requireChild<T>(parent.get(), name, where);
}

} // namespace snv::test
