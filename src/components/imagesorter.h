// The image sorter: lists the images of a folder, ordered by name, date taken or size.
#pragma once

#include "toolwindow.h"

#include <QDateTime>
#include <QFutureWatcher>

class QComboBox;
class QLineEdit;
class QTreeWidget;

namespace snv::shell {

enum class SortKey { Name, DateTaken, Size };

struct ImageEntry {
    QString fileName;
    QDateTime dateTaken; // EXIF date, else the file's modification time
    qint64 size = 0;
    bool fileTime = false; // dateTaken is the file's time: there was no EXIF date
};

// The date column's text: a file time is marked, so that it is not taken for the date the
// photo was taken.
QString dateText(const ImageEntry &entry);

// Orders `entries` by `key`; ties fall back to the name.
void sortImages(QList<ImageEntry> &entries, SortKey key);
ImageEntry readImageEntry(const QString &path);

class ImageSorter : public ToolWindow {
    Q_OBJECT
public:
    explicit ImageSorter(QWidget *parent = nullptr);
    ~ImageSorter() override;

    using ToolWindow::show;
    // 0 shows the window alongside the others; any other value makes it application-modal.
    void show(int mode);

    void setFolder(const QString &folder);
    QString folder() const;
    SortKey sortKey() const;
    // The listed file names, in the order shown.
    QStringList fileNames() const;
    // The full path of a listed file.
    QString pathOf(const QString &fileName) const;

public Q_SLOTS:
    void browse();

Q_SIGNALS:
    // The folder's images have been read and listed.
    void listed();
    // The user asked to see an image (double-click or Enter on it).
    void viewImage(const QString &fullPath, const QString &fileName);

private:
    void buildControls();
    void reload();
    void readingFinished();
    void fillList();

    QLineEdit *m_folder;
    QComboBox *m_sortBy;
    QTreeWidget *m_list;
    QString m_listedFolder;
    QList<ImageEntry> m_entries;
    // The folder being read. A reading that is no longer wanted is cancelled and left to end by
    // itself: the window never waits for a file that may not answer.
    QFutureWatcher<ImageEntry> *m_reading = nullptr;
    void dropReading();
};

} // namespace snv::shell
