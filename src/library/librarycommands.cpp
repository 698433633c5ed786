/*
 * Implements Merge, Rename and Delete over a library's list of all names. Each command asks first
 * where it needs to, runs its database work through attempt so that failures are reported, and
 * changes the list only after that work succeeds. load splits the names it reads between the full
 * list and an optional chosen list. enableWithSelection keeps the three buttons in step with the
 * selection, and every item carries its identifier, read back with idOf.
 */
#include "librarycommands.h"

#include "app/appcontext.h"
#include "app/dialogs.h"
#include "ui/busycursor.h"
#include "data/reportfailures.h"
#include "nameitem.h"
#include "catalogue/names.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QListWidget>
#include <QPushButton>

namespace snv::library {

namespace {

const QChar Cr(u'\r');

// Rename and Delete act on the current item, and only while it is selected.
QListWidgetItem *selectedCurrent(QListWidget *list)
{
    QListWidgetItem *current = list->currentItem();
    // A current item that is not selected gives null, so Rename and Delete stay inert.
    return current && current->isSelected() ? current : nullptr;
}

} // namespace

QString strForm(qint64 n)
{
    // For example, 5 gives " 5" and -5 gives "-5".
    return n >= 0 ? QStringLiteral(" %1").arg(n) : QString::number(n);
}

LibraryCommands::LibraryCommands(const catalogue::LibraryKind &kind, QListWidget *all) : m_kind(kind), m_all(all) {}

bool attempt(const catalogue::LibraryKind &kind, const QString &command, const std::function<void()> &work)
{
    // The report area reads "<window caption>, <command>.", for example "…, Merge.".
    return data::ReportFailures(kind.windowCaption + QStringLiteral(", ") + command + QLatin1Char('.'), work);
}

void LibraryCommands::load(const QStringList &chosen, QListWidget *chosenList)
{
    ui::BusyCursor busy;
    QList<catalogue::NamedId> names;
    // readNames is asked to order by name only when the list sorts itself.
    const bool byName = m_all->isSortingEnabled();
    // A failed or empty read returns before the clear, so the list keeps its old entries.
    if (!attempt(m_kind, QStringLiteral("Load"), [&] { names = catalogue::readNames(m_kind, byName); })
        || names.isEmpty())
        return;
    m_all->clear();
    QList<catalogue::NamedId> available, picked;
    for (const catalogue::NamedId &n : names) {
        // Without a chosen list every name goes to the full list; names are matched
        // case-sensitively.
        if (chosenList && chosen.contains(n.name, Qt::CaseSensitive))
            picked.append(n);
        else
            available.append(n);
    }
    // Chosen names are added in identifier order; addNames orders the rest as the list's sorting
    // requires.
    std::stable_sort(picked.begin(), picked.end(), [](const auto &a, const auto &b) { return a.id < b.id; });
    for (const catalogue::NamedId &n : std::as_const(picked))
        addName(chosenList, n.name, n.id);
    addNames(m_all, std::move(available));
}

void LibraryCommands::enableWithSelection(QPushButton *merge, QPushButton *rename, QPushButton *remove)
{
    QListWidget *all = m_all;
    const auto follow = [all, merge, rename, remove] {
        const bool current = selectedCurrent(all) != nullptr;
        // Merge needs a current item and at least two selected rows.
        merge->setEnabled(all->currentItem() && all->selectionModel()->selectedRows().size() >= 2);
        rename->setEnabled(current);
        remove->setEnabled(current);
    };
    // The merge button is the context object, so these connections end when that button is
    // destroyed.
    QObject::connect(all, &QListWidget::itemSelectionChanged, merge, follow);
    QObject::connect(all, &QListWidget::currentItemChanged, merge, follow);
    // Rows deleted by Merge or Delete, and the clear in load, also refresh the buttons.
    QObject::connect(all->model(), &QAbstractItemModel::rowsRemoved, merge, follow);
    QObject::connect(all->model(), &QAbstractItemModel::modelReset, merge, follow);
    follow();
}

void LibraryCommands::merge()
{
    // The current item is the target even when it is not selected.
    QListWidgetItem *target = m_all->currentItem();
    QList<QListWidgetItem *> merged;
    QString listText, targetName;
    QModelIndexList selected = m_all->selectionModel()->selectedRows();
    // Sorted by row so that the prompt lists the names from top to bottom.
    std::sort(selected.begin(), selected.end());
    for (const QModelIndex &index : std::as_const(selected)) {
        QListWidgetItem *item = m_all->item(index.row());
        if (item == target) {
            targetName = item->text();
        } else {
            merged.append(item);
            listText += Cr + item->text();
        }
    }
    // For example, a selected target plus one other selected name counts 2 and goes on; an
    // unselected target needs two other selected names.
    if (!target || merged.size() + (target->isSelected() ? 1 : 0) < 2)
        return;
    // The prompt lists the merged names, then a line of 50 dashes, then "Into: " and the target's
    // name.
    const QString prompt = listText + Cr + QString(50, u'-') + Cr + QStringLiteral("Into: ") + targetName;
    if (!app::askBeforeDestroying(catalogue::MergeTitle, prompt, app::Icon::None))
        return;
    ui::BusyCursor busy;
    QList<int> ids;
    for (const QListWidgetItem *item : merged)
        ids.append(idOf(item));
    if (!attempt(m_kind, QStringLiteral("Merge"), [&] { catalogue::mergeNames(m_kind, idOf(target), ids); }))
        return;
    // The target row stays in the list, unselected; only the merged rows are deleted.
    target->setSelected(false);
    qDeleteAll(merged);
}

void LibraryCommands::rename()
{
    QListWidgetItem *current = selectedCurrent(m_all);
    if (!current)
        return;
    const QString oldName = current->text();
    const std::optional<QString> answer =
        app::dialogs().input({.title = QStringLiteral("Rename"),
                              .prompt = QStringLiteral("New name for '%1':").arg(oldName),
                              .defaultText = oldName});
    // A cancelled, empty or unchanged name does nothing.
    if (!answer || answer->isEmpty() || *answer == oldName)
        return;
    ui::BusyCursor busy;
    std::optional<QList<int>> renamed;
    if (!attempt(m_kind, QStringLiteral("Rename"), [&] { renamed = catalogue::renameName(m_kind, oldName, *answer); }))
        return;
    // An empty optional from renameName is reported as the new name already existing, and the list
    // stays as it is.
    if (!renamed) {
        app::inform(app::ctx().appTitle, QLatin1Char('\'') + *answer + QStringLiteral("' already exist."),
                    app::Icon::None);
        return;
    }
    // Every row whose identifier is in the returned list takes the new name, so more than one row
    // can change.
    for (int row = m_all->count() - 1; row >= 0; --row)
        if (renamed->contains(idOf(m_all->item(row))))
            m_all->item(row)->setText(*answer);
}

void LibraryCommands::remove()
{
    QListWidgetItem *current = selectedCurrent(m_all);
    if (!current)
        return;
    catalogue::Usage usage;
    {
        ui::BusyCursor busy;
        if (!attempt(m_kind, QStringLiteral("Delete"), [&] { usage = catalogue::usageOf(m_kind, idOf(current)); }))
            return;
    }
    // A name with no uses is deleted without a question.
    if (usage.photoCards != 0 || usage.albumCards != 0) {
        // For example, 3 and 0 uses read "In use by  3 PhotoCard's and  0 AlbumCard's", with a
        // double space because strForm adds a leading blank.
        const QString question = QStringLiteral("In use by ") + strForm(usage.photoCards)
            + QStringLiteral(" PhotoCard's and ") + strForm(usage.albumCards) + QStringLiteral(" AlbumCard's") + Cr + Cr
            + QStringLiteral("Delete '") + current->text() + QLatin1Char('\'');
        if (!app::askBeforeDestroying(m_kind.deleteTitle, question))
            return;
    }
    ui::BusyCursor busy;
    if (!attempt(m_kind, QStringLiteral("Delete"), [&] { catalogue::deleteName(m_kind, idOf(current)); }))
        return;
    // The row is removed only after the database delete has succeeded.
    delete current;
}

} // namespace snv::library
