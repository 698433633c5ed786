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
    if (sorted) {
        // Folded once each: comparing folded texts orders them as nameBefore does, at a
        // fraction of the cost over tens of thousands of names.
        QList<std::pair<QString, int>> keys;
        keys.reserve(names.size());
        for (int i = 0; i < names.size(); ++i)
            keys.append({names.at(i).name.toCaseFolded(), i});
        std::stable_sort(keys.begin(), keys.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
        QList<catalogue::NamedId> ordered;
        ordered.reserve(names.size());
        for (const auto &key : std::as_const(keys))
            ordered.append(names.at(key.second));
        names = std::move(ordered);
    }
    list->setSortingEnabled(false);
    for (const catalogue::NamedId &n : names)
        list->addItem(new NameItem(n.name, n.id));
    list->setSortingEnabled(sorted);
}

int idOf(const QListWidgetItem *item) { return item->data(Qt::UserRole).toInt(); }

} // namespace snv::library
