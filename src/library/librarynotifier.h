// Tells the open card windows that the library changed names they show. Signals are sent only
// after the change has been committed.
#pragma once

#include <QObject>

namespace snv::library {

enum class OccasionReload {
    SelectRecordOccasion, // after Merge: show the occasion of the card's current record
    KeepChoice,           // after Rename and Delete: keep the entry chosen in the list
};

class LibraryNotifier : public QObject {
    Q_OBJECT
public:
    // The process-wide notifier that card windows connect to.
    static LibraryNotifier &instance();

Q_SIGNALS:
    // The Occasion table changed: refill the occasion list with FillOccasionList.
    void occasionsChanged(snv::library::OccasionReload reload);
    // The People table changed (names merged, renamed or deleted).
    void peopleChanged();
};

} // namespace snv::library
