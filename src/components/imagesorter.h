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
};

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
    void setSortKey(SortKey key);
    SortKey sortKey() const;
    // The listed file names, in the order shown.
    QStringList fileNames() const;

    bool isReading() const { return m_reading.isRunning(); }

public Q_SLOTS:
    void browse();

Q_SIGNALS:
    // The folder's images have been read and listed.
    void listed();

private:
    void buildControls();
    void reload();
    void readingFinished();
    void fillList();

    QLineEdit *m_folder;
    QComboBox *m_sortBy;
    QTreeWidget *m_list;
    QList<ImageEntry> m_entries;
    QFutureWatcher<ImageEntry> m_reading;
};

} // namespace snv::shell
