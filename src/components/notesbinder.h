// The notes binder: a tree of notes with text, kept in the data set's ".qrn" file. The file
// is opened when the window shows and released when it closes.
#pragma once

#include <functional>

#include "toolwindow.h"

#include <memory>

class QLineEdit;
class QPlainTextEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace snv::catalogue {
class NotesStore;
}

namespace snv::components {

class NotesBinder : public ToolWindow {
    Q_OBJECT
public:
    explicit NotesBinder(QWidget *parent = nullptr);
    ~NotesBinder() override;

    void setDataPath(const QString &dataPath) { m_dataPath = dataPath; }
    QString dataPath() const { return m_dataPath; }

public Q_SLOTS:
    void addNote();      // after the current note, at its level
    void addChildNote(); // under the current note
    void deleteNote();
    // Writes the shown note's title and text when they changed.
    void saveCurrent();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildControls();
    bool openStore();
    void fillTree(QTreeWidgetItem *parent, qint64 parentId);
    void addUnder(QTreeWidgetItem *parent);
    void showNote(QTreeWidgetItem *item);
    qint64 idOf(const QTreeWidgetItem *item) const;
    // Runs database work; a failure goes to the error report. True when it succeeded.
    bool report(const std::function<void()> &work);

    std::unique_ptr<catalogue::NotesStore> m_store;
    QTreeWidget *m_tree;
    QLineEdit *m_title;
    QPlainTextEdit *m_body;
    QTreeWidgetItem *m_shown = nullptr;
    QString m_dataPath;
};

} // namespace snv::components
