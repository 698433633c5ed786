#include "nameitem.h"

#include <QListWidget>

namespace snv::library {

namespace {
bool nameBefore(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; }
} // namespace

NameItem::NameItem(const QString &name, int id) : QListWidgetItem(name) { setData(Qt::UserRole, id); }

bool NameItem::operator<(const QListWidgetItem &other) const
{
    return nameBefore(text(), other.text());
}

QListWidgetItem *addName(QListWidget *list, const QString &name, int id)
{
    auto *item = new NameItem(name, id);
    list->addItem(item);
    return item;
}

void addNames(QListWidget *list, QList<catalogue::NamedId> names)
{
    const bool sorted = list->isSortingEnabled();
    if (sorted)
        std::stable_sort(names.begin(), names.end(),
                         [](const catalogue::NamedId &a, const catalogue::NamedId &b) { return nameBefore(a.name, b.name); });
    list->setSortingEnabled(false);
    for (const catalogue::NamedId &n : names)
        list->addItem(new NameItem(n.name, n.id));
    list->setSortingEnabled(sorted);
}

int idOf(const QListWidgetItem *item) { return item->data(Qt::UserRole).toInt(); }

} // namespace snv::library
