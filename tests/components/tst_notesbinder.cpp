// The notes binder: notes and child notes kept in the data set's ".qrn" file across openings.
#include "requirechild.h"
#include "testenvironment.h"

#include "app/appcontext.h"
#include "data/dataset.h"
#include "components/notesbinder.h"
#include "catalogue/notes.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

using namespace snv;
using namespace snv::components;
using snv::catalogue::Note;
using snv::catalogue::NotesStore;
using snv::data::currentDataSet;

class TestNotesBinder : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<test::TestEnvironment> m_env;

    // Clicks with the left button on the push button found under w by that object name.
    static void click(QWidget &w, const char *name)
    {
        QTest::mouseClick(test::requireChild<QPushButton>(w, name), Qt::LeftButton);
    }
    // Fills in the note being edited: selectAll makes the typed title replace any existing title
    // rather than add to it. The body is typed line by line with a Return key between lines, so
    // "Rome\nFlorence" becomes "Rome", Return, "Florence". An empty body splits into one empty
    // line, so no key is sent.
    static void type(QWidget &w, const QString &title, const QString &body)
    {
        auto *titleBox = test::requireChild<QLineEdit>(w, "txtTitle");
        titleBox->selectAll();
        QTest::keyClicks(titleBox, title);
        auto *bodyBox = test::requireChild<QPlainTextEdit>(w, "txtBody");
        const QStringList lines = body.split(QLatin1Char('\n'));
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i > 0)
                QTest::keyClick(bodyBox, Qt::Key_Return);
            QTest::keyClicks(bodyBox, lines.at(i));
        }
    }

private Q_SLOTS:
    // Each test starts with its own environment and a freshly opened data set, and stops at once
    // if the data set cannot be opened.
    void init()
    {
        m_env = std::make_unique<test::TestEnvironment>();
        QVERIFY(m_env->openNewDataSet());
    }
    // Dropping the environment after each test keeps one test's data folder and queued dialog
    // answers from reaching the next.
    void cleanup() { m_env.reset(); }

    // Builds a tree through the binder's buttons, then reads it back with a separate NotesStore,
    // which proves the notes went to disk and not only into the widgets.
    void childNotesAndTextSurviveReopening()
    {
        {
            NotesBinder binder;
            binder.setDataPath(m_env->dataFolder());
            binder.show();
            QCOMPARE(binder.objectName(), QStringLiteral("frmNotesBinder"));
            // The ".qrn" file must exist as soon as the binder is shown, before any note is added.
            QVERIFY(QFile::exists(m_env->dataFolder() + QStringLiteral("Snapvale.qrn")));
            click(binder, "cmdNewNote");
            type(binder, QStringLiteral("Holidays"), QStringLiteral("Places to go"));
            click(binder, "cmdNewChild");
            type(binder, QStringLiteral("Italy"), QStringLiteral("Rome\nFlorence"));
            click(binder, "cmdNewNote"); // a sibling of Italy
            type(binder, QStringLiteral("Spain"), QString());
            // Closing inside the inner scope means the binder is gone before the store below opens
            // the same file.
            binder.close();
            QVERIFY(!binder.isOpen());
        }
        NotesStore store(currentDataSet().workspace(), m_env->dataFolder());
        // children(0) gives the top-level notes; children of a note are looked up by its id.
        const QList<Note> top = store.children(0);
        QCOMPARE(top.size(), 1);
        QCOMPARE(top.at(0).title, QStringLiteral("Holidays"));
        QCOMPARE(top.at(0).body, QStringLiteral("Places to go"));
        const QList<Note> under = store.children(top.at(0).id);
        // Spain counts under Holidays because cmdNewNote pressed while a child is selected adds a
        // sibling of that child.
        QCOMPARE(under.size(), 2);
        QCOMPARE(under.at(0).title, QStringLiteral("Italy"));
        QCOMPARE(under.at(0).body, QStringLiteral("Rome\nFlorence"));
        QCOMPARE(under.at(1).title, QStringLiteral("Spain"));
    }

    // Writes a parent and a child straight to the store, then checks that a new binder rebuilds
    // the tree and shows the child's text when the child is selected.
    void reopenedBinderShowsTheTree()
    {
        {
            NotesStore store(currentDataSet().workspace(), m_env->dataFolder());
            const qint64 parent = store.add(0, QStringLiteral("Parent"));
            // add returns the new note's id, which save uses to set the child's title and body.
            store.save(store.add(parent, QStringLiteral("Child")), QStringLiteral("Child"),
                       QStringLiteral("kept text"));
        }
        NotesBinder binder;
        binder.setDataPath(m_env->dataFolder());
        binder.show();
        auto *tree = test::requireChild<QTreeWidget>(binder, "tvNotes");
        QCOMPARE(tree->topLevelItemCount(), 1);
        QCOMPARE(tree->topLevelItem(0)->text(0), QStringLiteral("Parent"));
        tree->setCurrentItem(tree->topLevelItem(0)->child(0));
        QCOMPARE(test::requireChild<QPlainTextEdit>(binder, "txtBody")->toPlainText(), QStringLiteral("kept text"));
    }

    // Deleting a top-level note must remove its child too, leaving only "Other".
    void deletingANoteTakesItsChildren()
    {
        {
            NotesStore store(currentDataSet().workspace(), m_env->dataFolder());
            store.add(store.add(0, QStringLiteral("Parent")), QStringLiteral("Child"));
            store.add(0, QStringLiteral("Other"));
        }
        NotesBinder binder;
        binder.setDataPath(m_env->dataFolder());
        binder.show();
        auto *tree = test::requireChild<QTreeWidget>(binder, "tvNotes");
        tree->setCurrentItem(tree->topLevelItem(0));
        // The answer is queued before the click because the confirmation is asked while cmdDelete
        // is being handled.
        m_env->dialogs().answer(app::Answer::Yes);
        click(binder, "cmdDelete");
        // The question must default to No, so a confirmation by mistake keeps the notes.
        QCOMPARE(m_env->dialogs().asked().at(0).message.defaultAnswer, std::optional<app::Answer>(app::Answer::No));
        binder.close();
        NotesStore store(currentDataSet().workspace(), m_env->dataFolder());
        QCOMPARE(store.children(0).size(), 1);
        QCOMPARE(store.children(0).at(0).title, QStringLiteral("Other"));
        // Checks that nothing is left under id 1.
        QCOMPARE(store.children(1).size(), 0);
    }

    void withoutADataSetItTells()
    {
        // With no data set in the app context, showing the binder must tell the user and leave the
        // tree empty.
        app::ctx().dataSet.reset();
        NotesBinder binder;
        binder.setDataPath(m_env->dataFolder());
        // Ok is queued before show because the message comes up during show.
        m_env->dialogs().answer(app::Answer::Ok);
        binder.show();
        QCOMPARE(m_env->dialogs().lastMessage(), QStringLiteral("Open a data set before using the notes binder."));
        QCOMPARE(test::requireChild<QTreeWidget>(binder, "tvNotes")->topLevelItemCount(), 0);
    }
};

QTEST_MAIN(TestNotesBinder)
#include "tst_notesbinder.moc"
