// Rows for the library tests: names, cards and albums that refer to them, and readers of what
// the tables hold afterwards.
#pragma once

#include "failon.h"

#include <QStringList>
#include <QVariant>

class QListWidget;
class QWidget;

namespace snv::test {

// Adds rows to the open data set; identifiers are numbers written as six-digit texts.
void addOccasion(int id, const QVariant &name);
void addPerson(int id, const QString &name);
void addPhoto(int id, const QVariant &occasionId = {});
void addAlbum(int id, const QVariant &occasionId = {});
void linkPhoto(int photoId, int personId);
void linkAlbum(int albumId, int personId);
// Makes NextID(kind) issue `next` (with an empty free list).
void setNextId(const QString &kind, int next);

// The first column of every row of `sql`, as texts.
QStringList column(const QString &sql, const QVariantList &params = {});
QStringList entries(const QListWidget *list);
QList<int> ids(const QListWidget *list);
// Selects these rows of `list` (extended selection) and makes `current` the current row.
void selectRows(QListWidget *list, const QList<int> &rows, int current);

template <typename T> T *child(QWidget *window, const QString &name);

} // namespace snv::test

#include <QTest>
#include <QWidget>

template <typename T> T *snv::test::child(QWidget *window, const QString &name)
{
    T *found = window->findChild<T *>(name);
    if (!found)
        qFatal("no control named %s", qPrintable(name));
    return found;
}
