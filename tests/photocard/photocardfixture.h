// A fresh data set (seeded with catalogueseed.h) and the PhotoCard window opened on it, found
// and driven by its control names.
#pragma once

#include "catalogueseed.h"
#include "requirechild.h"
#include "testenvironment.h"

#include "data/dataset.h"
#include "data/engine/database.h"
#include "data/identifiers.h"
#include "photocard/photocardaccess.h"
#include "photocard/photocardwindow.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QTest>

namespace snv::test {

// Test helper around a TestEnvironment and the PhotoCard window. Call start() before anything else
// and stop() at the end of each test. The window accessors look the window up again on every call,
// so they always follow the window that exists at that moment.
class PhotoCardFixture {
public:
    bool start()
    {
        // A new environment replaces any earlier one, which is destroyed by the assignment. The
        // return value tells whether a new data set could be opened.
        m_env = std::make_unique<TestEnvironment>();
        return m_env->openNewDataSet();
    }
    void stop()
    {
        // With false, photoCardWindow may return null, and the if skips everything then. The
        // QPointer turns null if the window is deleted elsewhere.
        if (QPointer<photocard::PhotoCardWindow> window = photocard::photoCardWindow(false)) {
            // The Discard answer is queued before close(), so it is already waiting if closing
            // asks about the edits.
            if (window->EditMode() != ui::CardMode::Viewing)
                dialogs().answer(app::Answer::Discard); // the test's unsaved edits go with it
            window->close();
            // The window is destroyed here, before m_env, so it never outlives the environment and
            // dialogs it was using.
            delete window.data();
        }
        m_env.reset();
    }
    ScriptedDialogs &dialogs() { return m_env->dialogs(); }
    QString root() const { return m_env->root(); }
    // Goes through the current data set rather than m_env, so after a stop() and start() it
    // reaches the new database.
    data::Database &db() { return data::currentDataSet().db(); }

    // Opens the window on the catalogue (or an album already opened by the caller).
    photocard::PhotoCardWindow *open()
    {
        // If the caller has put an album on show, that album is kept; otherwise the photo table is
        // opened first.
        if (!data::currentDataSet().photoShowsAlbum())
            data::OpenPhotoTable();
        auto *window = photocard::photoCardWindow(true);
        window->show();
        return window;
    }
    photocard::PhotoCardWindow *window() { return photocard::photoCardWindow(false); }

    // requireChild searches under the window current at call time; T defaults to QWidget.
    template <typename T = QWidget> T *control(const QString &name) { return requireChild<T>(window(), name); }
    QAction *button(const QString &key) { return control<QAction>(key); }
    void press(const QString &key)
    {
        QAction *action = button(key);
        // A disabled action fails the test and returns from press() before trigger(); the calling
        // test itself carries on running.
        QVERIFY2(action->isEnabled(), qPrintable(key + QStringLiteral(" is disabled")));
        action->trigger();
    }
    QString text(const QString &box) { return control<QLineEdit>(box)->text(); }
    void setText(const QString &box, const QString &value) { control<QLineEdit>(box)->setText(value); }

    QVariant field(const QString &photoId, const QString &name)
    {
        // The column name is pasted into the SQL text, while the identifier is bound as ?1.
        return db().scalar(QStringLiteral("SELECT %1 FROM Photo WHERE PhotoID = ?1").arg(name), {photoId});
    }
    qint64 count(const QString &sql, const QVariantList &params = {}) { return db().scalar(sql, params).toLongLong(); }
    QStringList peopleOf(const QString &photoId)
    {
        auto rows = db().openQuery(QStringLiteral("SELECT PeopleID FROM PhotoPeople WHERE PhotoID = ?1 ORDER BY rowid"),
                                   {photoId});
        QStringList ids;
        // recordCount() is checked before moveFirst(), so an empty result returns an empty list.
        // ORDER BY rowid gives the links in the order they were inserted.
        if (rows->recordCount() > 0)
            for (rows->moveFirst(); !rows->eof(); rows->moveNext())
                ids << rows->text(0);
        return ids;
    }
    QStringList listed()
    {
        QStringList names;
        auto *list = control<QListWidget>(QStringLiteral("lstPeopleName"));
        for (int i = 0; i < list->count(); ++i)
            names << list->item(i)->text();
        return names;
    }
    QList<bool> navigationEnabled()
    {
        QList<bool> states;
        // The order is fixed as First, Previous, Next, Last; tests compare the result against a
        // four-element list in that order.
        for (const char *key : {"FirstCard", "PreviousCard", "NextCard", "LastCard"})
            states << button(QLatin1String(key))->isEnabled();
        return states;
    }

private:
    std::unique_ptr<TestEnvironment> m_env;
};

} // namespace snv::test
