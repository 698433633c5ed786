#include "nameitem.h"

#include <QListWidget>
#include <QSignalBlocker>
#include <algorithm>

namespace snv::library {

namespace {
bool nameBefore(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) < 0;
}
} // namespace

NameItem::NameItem(const QString &name, int id) : QListWidgetItem(name)
{
    setData(Qt::UserRole, id);
}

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
    // Equal names go in identifier order. Names read in that order already need only this check.
    const auto inOrder = [](const catalogue::NamedId &a, const catalogue::NamedId &b) {
        const int c = a.name.compare(b.name, Qt::CaseInsensitive);
        return c < 0 || (c == 0 && a.id < b.id);
    };
    if (sorted && !std::is_sorted(names.cbegin(), names.cend(), inOrder)) {
        // Folded once each: comparing folded texts orders them as nameBefore does, at a
        // fraction of the cost over tens of thousands of names.
        QList<std::pair<QString, int>> keys;
        keys.reserve(names.size());
        for (int i = 0; i < names.size(); ++i)
            keys.append({names.at(i).name.toCaseFolded(), i});
        std::stable_sort(keys.begin(), keys.end(), [&names](const auto &a, const auto &b) {
            const int c = a.first.compare(b.first);
            return c < 0 || (c == 0 && names.at(a.second).id < names.at(b.second).id);
        });
        QList<catalogue::NamedId> ordered;
        ordered.reserve(names.size());
        for (const auto &key : std::as_const(keys))
            ordered.append(names.at(key.second));
        names = std::move(ordered);
    }
    list->setSortingEnabled(false);
    if (list->count() == 0) {
        // Into an empty list the rows go without a notice each, and the view takes them all in
        // at once: tens of thousands of notices cost more than reading the names.
        {
            const QSignalBlocker quiet(list->model());
            for (const catalogue::NamedId &n : names)
                list->addItem(new NameItem(n.name, n.id));
        }
        list->reset();
    } else {
        for (const catalogue::NamedId &n : names)
            list->addItem(new NameItem(n.name, n.id));
    }
    list->setSortingEnabled(sorted);
}

int idOf(const QListWidgetItem *item)
{
    return item->data(Qt::UserRole).toInt();
}

} // namespace snv::library
