// A fresh data set with a few occasions, people, cards and albums, and the PhotoCard window
// opened on it, found and driven by its control names.
#pragma once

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

class PhotoCardFixture {
public:
    bool start()
    {
        m_env = std::make_unique<TestEnvironment>();
        return m_env->openNewDataSet();
    }
    void stop()
    {
        if (QPointer<photocard::PhotoCardWindow> window = photocard::photoCardWindow(false)) {
            if (window->EditMode() != CardMode::Viewing)
                dialogs().answer(Answer::Discard); // the test's unsaved edits go with it
            window->close();
            delete window.data();
        }
        m_env.reset();
    }
    ScriptedDialogs &dialogs() { return m_env->dialogs(); }
    QString root() const { return m_env->root(); }
    data::Database &db() { return data::currentDataSet().db(); }

    QString addOccasion(const QString &name)
    {
        const QString id = data::NextID(QStringLiteral("OccasionID"));
        db().execute(QStringLiteral("INSERT INTO Occasion (OccasionID, Occasion) VALUES (?1, ?2)"), {id, name});
        return id;
    }
    QString addPerson(const QString &name)
    {
        const QString id = data::NextID(QStringLiteral("PeopleID"));
        db().execute(QStringLiteral("INSERT INTO People (PeopleID, Name) VALUES (?1, ?2)"), {id, name});
        return id;
    }
    // A card with the given Photo fields and people, linked in the order given.
    QString addCard(const QVariantMap &fields, const QStringList &people = {})
    {
        const QString id = data::NextID(QStringLiteral("PhotoID"));
        QStringList names{QStringLiteral("PhotoID")};
        QVariantList values{id};
        for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
            names << it.key();
            values << it.value();
        }
        QStringList marks;
        for (int i = 1; i <= values.size(); ++i)
            marks << QStringLiteral("?%1").arg(i);
        db().execute(QStringLiteral("INSERT INTO Photo (%1) VALUES (%2)").arg(names.join(','), marks.join(',')), values);
        for (const QString &person : people)
            db().execute(QStringLiteral("INSERT INTO PhotoPeople (PhotoID, PeopleID) VALUES (?1, ?2)"), {id, person});
        return id;
    }
    QString addAlbum(const QString &name, const QString &size, const QString &tabId, const QStringList &cards)
    {
        const QString id = data::NextID(QStringLiteral("SelectionID"));
        db().execute(QStringLiteral("INSERT INTO Selection (SelectionID, AlbumName, AlbumSize, TabID) VALUES (?1, ?2, ?3, ?4)"),
                     {id, name, size, tabId});
        for (const QString &card : cards)
            db().execute(QStringLiteral("INSERT INTO SelectionPhoto (SelectionID, PhotoID) VALUES (?1, ?2)"), {id, card});
        return id;
    }

    // Opens the window on the catalogue (or an album already opened by the caller).
    photocard::PhotoCardWindow *open()
    {
        if (!data::currentDataSet().photoShowsAlbum())
            data::OpenPhotoTable();
        auto *window = photocard::photoCardWindow(true);
        window->show();
        return window;
    }
    photocard::PhotoCardWindow *window() { return photocard::photoCardWindow(false); }

    template <typename T = QWidget>
    T *control(const QString &name)
    {
        return window() ? window()->findChild<T *>(name) : nullptr;
    }
    QAction *button(const QString &key) { return control<QAction>(key); }
    void press(const QString &key)
    {
        QAction *action = button(key);
        QVERIFY2(action, qPrintable(key));
        QVERIFY2(action->isEnabled(), qPrintable(key + QStringLiteral(" is disabled")));
        action->trigger();
    }
    QString text(const QString &box) { return control<QLineEdit>(box)->text(); }
    void setText(const QString &box, const QString &value) { control<QLineEdit>(box)->setText(value); }

    QVariant field(const QString &photoId, const QString &name)
    {
        return db().scalar(QStringLiteral("SELECT %1 FROM Photo WHERE PhotoID = ?1").arg(name), {photoId});
    }
    qint64 count(const QString &sql, const QVariantList &params = {}) { return db().scalar(sql, params).toLongLong(); }
    QStringList peopleOf(const QString &photoId)
    {
        auto rows = db().openQuery(QStringLiteral("SELECT PeopleID FROM PhotoPeople WHERE PhotoID = ?1 ORDER BY rowid"), {photoId});
        QStringList ids;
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
        for (const char *key : {"FirstCard", "PreviousCard", "NextCard", "LastCard"})
            states << button(QLatin1String(key))->isEnabled();
        return states;
    }

private:
    std::unique_ptr<TestEnvironment> m_env;
};

} // namespace snv::test
