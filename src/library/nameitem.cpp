#include "nameitem.h"

#include <QListWidget>

namespace snv::library {

NameItem::NameItem(const QString &name, int id) : QListWidgetItem(name) { setData(Qt::UserRole, id); }

bool NameItem::operator<(const QListWidgetItem &other) const
{
    return text().compare(other.text(), Qt::CaseInsensitive) < 0;
}

QListWidgetItem *addName(QListWidget *list, const QString &name, int id)
{
    auto *item = new NameItem(name, id);
    list->addItem(item);
    return item;
}

int idOf(const QListWidgetItem *item) { return item->data(Qt::UserRole).toInt(); }

} // namespace snv::library
