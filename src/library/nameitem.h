// List entries that carry a name's identifier (as a number, under Qt::UserRole) and sort
// alphabetically ignoring case in a sorted list.
#pragma once

#include "catalogue/names.h"

#include <QListWidgetItem>

namespace snv::library {

class NameItem : public QListWidgetItem {
public:
    NameItem(const QString &name, int id);
    bool operator<(const QListWidgetItem &other) const override;
};

QListWidgetItem *addName(QListWidget *list, const QString &name, int id);
// Appends `names` in the list's order in one pass, rather than placing each among the others.
void addNames(QListWidget *list, QList<catalogue::NamedId> names);
int idOf(const QListWidgetItem *item);

} // namespace snv::library
