// The engine layer over SQLite: table-mode cursors, indexes, seeks, edits, dynasets, blobs,
// transactions and exclusive opening.
#include "data/engine/database.h"
#include "data/engine/engineerror.h"
#include "data/engine/statement.h"
#include "data/engine/workspace.h"

#include <QTemporaryDir>
#include <QTest>
#include <sqlite3.h>

using namespace snv::data;

namespace {

// A file system over SQLite's own whose writes fail while `failing` is set: a disk that fills up
// at the moment a transaction commits. Made the default while an instance lives.
class FailingWrites {
public:
    // Copies the current default file system, renames the copy and swaps in its own open, so every
    // other entry still points at the base's functions. Registering it as the default means any
    // database opened after construction goes through it, until the destructor runs.
    FailingWrites()
    {
        // Kept in a static because the open function and the method lambdas are plain functions
        // with no instance pointer, yet they all need the base to forward to.
        s_base = sqlite3_vfs_find(nullptr);
        m_vfs = *s_base;
        m_vfs.zName = "snv_failing_writes";
        // SQLite allocates this many bytes for each open file. The wrapper's File header comes
        // first and the base's own file struct follows it, which real() reaches as this + 1. For a
        // base size of N, each file takes sizeof(File) + N bytes.
        m_vfs.szOsFile = int(sizeof(File)) + s_base->szOsFile;
        m_vfs.xOpen = &open;
        // The second argument makes this file system the default, so a Database that names none
        // picks it up.
        sqlite3_vfs_register(&m_vfs, 1);
    }
    // Unregisters the wrapper and makes the saved base the default again. It also clears the
    // shared flag, so a test that ends while writes are failing does not leave later tests
    // failing.
    ~FailingWrites()
    {
        sqlite3_vfs_unregister(&m_vfs);
        sqlite3_vfs_register(s_base, 1);
        failing = false;
    }

    // Static and shared by every instance. The write lambda reads it on each call, so it can be
    // switched between one write and the next without reopening anything.
    static inline bool failing = false;

private:
    // base must stay the first and only member. SQLite hands the wrapper a sqlite3_file pointer
    // that is cast straight to File, and the base's file struct sits in the bytes just past it.
    struct File {
        sqlite3_file base;
        sqlite3_file *real() { return reinterpret_cast<sqlite3_file *>(this + 1); }
    };
    static File *of(sqlite3_file *f) { return reinterpret_cast<File *>(f); }

    // pMethods is nulled before the base opens: SQLite calls xClose on a file whose pMethods is
    // non-null even when open fails. The wrapper's table is installed only after the base opened
    // its half, so a failed open is never closed through the wrapper.
    static int open(sqlite3_vfs *, sqlite3_filename name, sqlite3_file *f, int flags, int *outFlags)
    {
        File *file = of(f);
        file->base.pMethods = nullptr;
        // The base opens into the storage behind the wrapper header and is passed its own vfs
        // pointer, not the wrapper's.
        const int rc = s_base->xOpen(s_base, name, file->real(), flags, outFlags);
        if (rc == SQLITE_OK)
            file->base.pMethods = &s_methods;
        return rc;
    }

    static inline sqlite3_vfs *s_base = nullptr;
    // A version-1 method table offers only the methods listed here. Each entry forwards to the
    // same method of the base file opened behind the header; the write entry is the only one that
    // differs.
    static inline const sqlite3_io_methods s_methods = {
        1,
        [](sqlite3_file *f) { return of(f)->real()->pMethods->xClose(of(f)->real()); },
        [](sqlite3_file *f, void *b, int n, sqlite3_int64 at) {
            return of(f)->real()->pMethods->xRead(of(f)->real(), b, n, at);
        },
        [](sqlite3_file *f, const void *b, int n, sqlite3_int64 at) {
            // While the flag is set, a write returns SQLITE_FULL without touching the file, so
            // SQLite sees a full disk at whatever write it was doing.
            return failing ? SQLITE_FULL : of(f)->real()->pMethods->xWrite(of(f)->real(), b, n, at);
        },
        [](sqlite3_file *f, sqlite3_int64 size) { return of(f)->real()->pMethods->xTruncate(of(f)->real(), size); },
        [](sqlite3_file *f, int flags) { return of(f)->real()->pMethods->xSync(of(f)->real(), flags); },
        [](sqlite3_file *f, sqlite3_int64 *size) { return of(f)->real()->pMethods->xFileSize(of(f)->real(), size); },
        [](sqlite3_file *f, int lock) { return of(f)->real()->pMethods->xLock(of(f)->real(), lock); },
        [](sqlite3_file *f, int lock) { return of(f)->real()->pMethods->xUnlock(of(f)->real(), lock); },
        [](sqlite3_file *f, int *out) { return of(f)->real()->pMethods->xCheckReservedLock(of(f)->real(), out); },
        [](sqlite3_file *f, int op, void *arg) {
            return of(f)->real()->pMethods->xFileControl(of(f)->real(), op, arg);
        },
        [](sqlite3_file *f) { return of(f)->real()->pMethods->xSectorSize(of(f)->real()); },
        [](sqlite3_file *f) { return of(f)->real()->pMethods->xDeviceCharacteristics(of(f)->real()); },
    };

    // The registered copy. SQLite keeps a pointer to it, so it has to live as long as the instance
    // that unregisters it.
    sqlite3_vfs m_vfs{};
};

} // namespace

// Runs every private slot as a test function. Before each one, init builds a fresh People table
// with four rows, and cleanup closes and deletes the file afterwards, so no test sees another's
// changes.
class TestEngine : public QObject {
    Q_OBJECT

private:
    // The temporary directory lives as long as the test object, and every database file the tests
    // create is placed in it.
    QTemporaryDir m_dir;
    // Replaced by init before each test function and reset by cleanup, so each test owns a newly
    // opened connection.
    std::unique_ptr<Database> m_db;

    // Checks the count first because moveFirst throws on an empty table. The walk leaves the
    // cursor at eof, so callers that need a position afterwards move or seek again.
    static QStringList walk(Recordset &rs, const QString &field)
    {
        QStringList seen;
        if (rs.recordCount() == 0)
            return seen;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            seen << rs.text(field);
        return seen;
    }

    // Has no empty-table guard, so it is only used on recordsets that hold rows. It stops when
    // movePrevious runs past the first record and sets bof.
    static QStringList walkBack(Recordset &rs, const QString &field)
    {
        QStringList seen;
        for (rs.moveLast(); !rs.bof(); rs.movePrevious())
            seen << rs.text(field);
        return seen;
    }

private Q_SLOTS:
    // Builds People with a six-character id, a name and a town. It has a one-field index on
    // PeopleID and a two-field index Town_Name ordered by Town and then Name.
    void init()
    {
        m_db = std::make_unique<Database>(m_dir.filePath(QStringLiteral("t.db")), OpenOptions{true, false, true});
        m_db->createTable({QStringLiteral("People"),
                           {{QStringLiteral("PeopleID"), FieldType::Text, 6},
                            {QStringLiteral("Name"), FieldType::Text, 50},
                            {QStringLiteral("Town"), FieldType::Text, 50}},
                           {{QStringLiteral("PeopleID"), {QStringLiteral("PeopleID")}},
                            {QStringLiteral("Town_Name"), {QStringLiteral("Town"), QStringLiteral("Name")}}}});
        // The rows get rowids 1 to 4 in this order, which differs from id order. Later tests rely
        // on these rowids: the rowid-based deletes and the replace of rowid 1. Alice's town is
        // null, and York and york differ only in case.
        const QList<QVariantList> rows{
            {QStringLiteral("000003"), QStringLiteral("carol"), QStringLiteral("York")},
            {QStringLiteral("000001"), QStringLiteral("Alice"), QVariant()},
            {QStringLiteral("000002"), QStringLiteral("bob"), QStringLiteral("york")},
            {QStringLiteral("000004"), QStringLiteral("Dora"), QStringLiteral("Bath")},
        };
        // Goes through execute with bound parameters, so the rows exist before any recordset
        // opens.
        for (const QVariantList &r : rows)
            m_db->execute(QStringLiteral("INSERT INTO People VALUES (?1, ?2, ?3)"), r);
    }

    // Closes the connection before removing the file, so the file is no longer in use when it is
    // deleted and the next init creates People in a new file.
    void cleanup()
    {
        m_db.reset();
        QFile::remove(m_dir.filePath(QStringLiteral("t.db")));
    }

    // "natural order" walks with no index, in rowid order. The Town_Name case puts Alice first
    // because her town is null, then Dora (Bath). bob and carol follow: york and York tie when
    // case is ignored, so Name decides.
    void walksInIndexOrder_data()
    {
        QTest::addColumn<QString>("index");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("natural order") << QString() << QStringList{"carol", "Alice", "bob", "Dora"};
        QTest::newRow("by id") << QStringLiteral("PeopleID") << QStringList{"Alice", "bob", "carol", "Dora"};
        // Null sorts first; text compares without regard to case.
        QTest::newRow("two fields with null")
            << QStringLiteral("town_name") << QStringList{"Alice", "Dora", "bob", "carol"};
    }

    // Walking back must give exactly the reverse of walking forward. Neither walk may change the
    // record count.
    void walksInIndexOrder()
    {
        QFETCH(QString, index);
        QFETCH(QStringList, names);
        auto rs = m_db->openTable(QStringLiteral("People"));
        rs->setIndex(index);
        QCOMPARE(walk(*rs, QStringLiteral("Name")), names);
        // names is a local copy taken by QFETCH, so it can be reversed in place for the backward
        // check.
        std::reverse(names.begin(), names.end());
        QCOMPARE(walkBack(*rs, QStringLiteral("Name")), names);
        QCOMPARE(rs->recordCount(), 4);
    }

    // Renames Dora to a name with a non-ASCII letter so the read checks that text comes back as
    // stored. The joined strings show a null town turning into empty text, as in "Alice/".
    void textsKeptByTheCallerStayAsTheyWere()
    {
        m_db->execute(QStringLiteral("UPDATE People SET Name = 'Zoë' WHERE PeopleID = '000004'"));
        auto rs = m_db->openTable(QStringLiteral("People"));
        rs->setIndex(QStringLiteral("PeopleID"));
        const int name = rs->fieldIndex(QStringLiteral("Name"));
        const int town = rs->fieldIndex(QStringLiteral("Town"));
        QStringList kept;
        for (rs->moveFirst(); !rs->eof(); rs->moveNext())
            kept << rs->text(name) + QLatin1Char('/') + rs->text(town);
        QCOMPARE(kept, (QStringList{"Alice/", "bob/york", "carol/York", "Zoë/Bath"}));
        // The string read at Alice is kept while the cursor moves on to bob. It must still hold
        // "Alice", so a returned text stays unchanged after the cursor moves.
        rs->moveFirst();
        const QString first = rs->text(name);
        rs->moveNext();
        QCOMPARE(rs->text(name), QStringLiteral("bob"));
        QCOMPARE(first, QStringLiteral("Alice"));
        // bob's town is "york". Stepping back to Alice then gives a null string for her null town,
        // not merely an empty one.
        QVERIFY(rs->text(town).isEmpty() == false);
        rs->movePrevious();
        QVERIFY(rs->text(town).isNull()); // Null reads as empty text
    }

    // Past the last record, eof is set. A further moveNext or any read throws, while movePrevious
    // brings the cursor back to the last record in rowid order, Dora.
    void boundaries()
    {
        auto rs = m_db->openTable(QStringLiteral("People"));
        QVERIFY(!rs->bof() && !rs->eof()); // opened on the first record
        rs->moveLast();
        rs->moveNext();
        QVERIFY(rs->eof());
        QVERIFY_THROWS_EXCEPTION(EngineError, rs->moveNext());
        QVERIFY_THROWS_EXCEPTION(EngineError, rs->value(QStringLiteral("Name")));
        rs->movePrevious();
        QCOMPARE(rs->text(QStringLiteral("Name")), QStringLiteral("Dora"));

        // With every row deleted, a newly opened table starts with both bof and eof set. Moving to
        // the first record then fails with NoCurrentRecord rather than landing anywhere.
        m_db->execute(QStringLiteral("DELETE FROM People"));
        auto empty = m_db->openTable(QStringLiteral("People"));
        QVERIFY(empty->bof() && empty->eof());
        QCOMPARE(empty->recordCount(), 0);
        try {
            empty->moveFirst();
            QFAIL("moveFirst on an empty table must fail");
        } catch (const EngineError &e) {
            QCOMPARE(e.number(), jet::NoCurrentRecord);
        }
    }

    // The keys are compared as text. "0000025" sorts after "000002" because it is longer with the
    // same start, and before "000003" because its sixth character '2' is less than '3', so >=
    // lands on carol. "000005" lies past "000004", giving no match.
    void seek_data()
    {
        QTest::addColumn<QString>("index");
        QTest::addColumn<int>("op");
        QTest::addColumn<QVariantList>("keys");
        QTest::addColumn<QString>("found"); // empty = no match
        QTest::newRow("equal") << "PeopleID" << int(SeekOp::Equal) << QVariantList{"000002"} << "bob";
        QTest::newRow("equal missing") << "PeopleID" << int(SeekOp::Equal) << QVariantList{"000009"} << "";
        QTest::newRow(">= exact") << "PeopleID" << int(SeekOp::GreaterOrEqual) << QVariantList{"000003"} << "carol";
        QTest::newRow(">= between") << "PeopleID" << int(SeekOp::GreaterOrEqual) << QVariantList{"0000025"} << "carol";
        QTest::newRow(">= beyond") << "PeopleID" << int(SeekOp::GreaterOrEqual) << QVariantList{"000005"} << "";
        // Case is ignored: YORK and CAROL match the York/carol entry. A single key matches the
        // first entry of its Town group, so "york" finds bob, who sorts before carol. A null key
        // finds Alice.
        QTest::newRow("equal ignores case")
            << "Town_Name" << int(SeekOp::Equal) << QVariantList{"YORK", "CAROL"} << "carol";
        QTest::newRow("equal on a prefix") << "Town_Name" << int(SeekOp::Equal) << QVariantList{"york"} << "bob";
        QTest::newRow("equal null") << "Town_Name" << int(SeekOp::Equal) << QVariantList{QVariant()} << "Alice";
        // In the York group "bz" lies between bob and carol, so the match is carol. In the Bath
        // group "E" sorts after Dora, the group's only name, so the seek goes on to the next
        // group's first entry, bob.
        QTest::newRow(">= two fields") << "Town_Name" << int(SeekOp::GreaterOrEqual) << QVariantList{"York", "bz"}
                                       << "carol";
        QTest::newRow(">= two fields next group")
            << "Town_Name" << int(SeekOp::GreaterOrEqual) << QVariantList{"Bath", "E"} << "bob";
    }

    // noMatch must be set exactly when no name is expected. After a match, the seek is repeated
    // because walk moved the cursor away.
    void seek()
    {
        QFETCH(QString, index);
        QFETCH(int, op);
        QFETCH(QVariantList, keys);
        QFETCH(QString, found);
        auto rs = m_db->openTable(QStringLiteral("People"));
        rs->setIndex(index);
        rs->seek(SeekOp(op), keys);
        QCOMPARE(rs->noMatch(), found.isEmpty());
        if (!found.isEmpty()) {
            QCOMPARE(rs->text(QStringLiteral("Name")), found);
            // Walking goes on from the found record in index order.
            const QStringList order = walk(*rs, QStringLiteral("Name"));
            rs->seek(SeekOp(op), keys);
            // From the found record, moveNext must reach the entry that follows it in the full
            // index walk. When the found record is the last one, eof is reached and nothing is
            // compared.
            rs->moveNext();
            if (!rs->eof())
                QCOMPARE(rs->text(QStringLiteral("Name")), order.at(order.indexOf(found) + 1));
        }
    }

    // No index is set, so the table is in natural order and seek has nothing to seek in, so it
    // throws.
    void seekNeedsIndex()
    {
        auto rs = m_db->openTable(QStringLiteral("People"));
        QVERIFY_THROWS_EXCEPTION(EngineError, rs->seek(SeekOp::Equal, {QStringLiteral("x")}));
    }

    // The cursor sits on Alice. The insert of '0000015' sorts between 000001 and 000002, and the
    // delete removes 000002. So the next records reached are Ann and then carol, both changed by
    // plain statements after the cursor opened.
    void seesChangesMadeElsewhere()
    {
        auto rs = m_db->openTable(QStringLiteral("People"));
        rs->setIndex(QStringLiteral("PeopleID"));
        rs->moveFirst();
        QCOMPARE(rs->text(QStringLiteral("Name")), QStringLiteral("Alice"));
        m_db->execute(QStringLiteral("INSERT INTO People VALUES ('0000015', 'Ann', NULL)"));
        m_db->execute(QStringLiteral("DELETE FROM People WHERE PeopleID = '000002'"));
        rs->moveNext();
        QCOMPARE(rs->text(QStringLiteral("Name")), QStringLiteral("Ann"));
        rs->moveNext();
        QCOMPARE(rs->text(QStringLiteral("Name")), QStringLiteral("carol"));
        // The update of the current record shows without moving the cursor. The count is 4: the
        // original four, plus Ann, minus bob.
        m_db->execute(QStringLiteral("UPDATE People SET Town = 'Leeds' WHERE PeopleID = '000003'"));
        QCOMPARE(rs->text(QStringLiteral("Town")), QStringLiteral("Leeds"));
        QCOMPARE(rs->recordCount(), 4);
        // Deleting the current record makes reads throw RecordDeleted. moveNext still goes on to
        // the following id, 000004 (Dora).
        m_db->execute(QStringLiteral("DELETE FROM People WHERE PeopleID = '000003'"));
        try {
            rs->value(QStringLiteral("Name"));
            QFAIL("reading a deleted record must fail");
        } catch (const EngineError &e) {
            QCOMPARE(e.number(), jet::RecordDeleted);
        }
        rs->moveNext();
        QCOMPARE(rs->text(QStringLiteral("Name")), QStringLiteral("Dora"));
    }

    // The bookmark taken at bob must equal lastModified after the edit is saved. The new value is
    // readable before update.
    void editAddDelete()
    {
        auto rs = m_db->openTable(QStringLiteral("People"));
        rs->setIndex(QStringLiteral("PeopleID"));
        rs->seek(SeekOp::Equal, {QStringLiteral("000002")});
        const Bookmark bob = rs->bookmark();
        rs->edit();
        // Quotes, an apostrophe, a backslash and a non-ASCII letter must reach the table exactly
        // as given.
        rs->setValue(QStringLiteral("Name"), QStringLiteral("Bob \"the\" O'Brien \\ Müller"));
        QCOMPARE(rs->text(QStringLiteral("Name")), QStringLiteral("Bob \"the\" O'Brien \\ Müller"));
        rs->update();
        QCOMPARE(rs->lastModified(), bob);
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT Name FROM People WHERE PeopleID = '000002'")).toString(),
                 QStringLiteral("Bob \"the\" O'Brien \\ Müller"));

        // After update, the cursor stays on the record it was on before addNew. Zed is reached
        // only through lastModified, and because '000000' sorts first, stepping back from it gives
        // bof.
        rs->addNew();
        rs->setValue(QStringLiteral("PeopleID"), QStringLiteral("000000"));
        rs->setValue(QStringLiteral("Name"), QStringLiteral("Zed"));
        rs->update();
        QCOMPARE(rs->text(QStringLiteral("PeopleID")), QStringLiteral("000002")); // stays where it was
        rs->setBookmark(rs->lastModified());
        QCOMPARE(rs->text(QStringLiteral("Name")), QStringLiteral("Zed"));
        rs->movePrevious();
        QVERIFY(rs->bof()); // "000000" is first in id order

        // moveFirst lands on Zed, whose deletion makes reads throw. moveNext still reaches Alice.
        // The count is back to 4: four rows, plus Zed, minus Zed.
        rs->moveFirst();
        rs->deleteRecord();
        QVERIFY_THROWS_EXCEPTION(EngineError, rs->value(QStringLiteral("Name")));
        rs->moveNext();
        QCOMPARE(rs->text(QStringLiteral("Name")), QStringLiteral("Alice"));
        QCOMPARE(rs->recordCount(), 4);

        // update with no edit or addNew pending throws, as does a read of a field the table lacks.
        QVERIFY_THROWS_EXCEPTION(EngineError, rs->update()); // no AddNew or Edit
        QVERIFY_THROWS_EXCEPTION(EngineError, rs->value(QStringLiteral("NoSuchField")));
    }

    // Every combination runs: 2 × 2 × 2 × 3 = 24 rows. "update begun before" calls edit before the
    // record is deleted; "update" calls it afterwards.
    void writingARecordDeletedElsewhereFails_data()
    {
        QTest::addColumn<bool>("dynaset");
        QTest::addColumn<bool>("byRecordset"); // deleted through another recordset, else a statement
        QTest::addColumn<bool>("replaced");    // a row added afterwards took the deleted row's place
        QTest::addColumn<QString>("write");    // "update", "update begun before" or "delete"
        for (bool dynaset : {false, true})
            for (bool byRecordset : {false, true})
                for (bool replaced : {false, true})
                    for (const char *write : {"update", "update begun before", "delete"})
                        QTest::addRow("%s, by %s%s, %s", dynaset ? "dynaset" : "table",
                                      byRecordset ? "recordset" : "statement", replaced ? ", replaced" : "", write)
                            << dynaset << byRecordset << replaced << QString::fromLatin1(write);
    }

    // Another window deleted the record this recordset sits on (the last one added, so a row
    // added next may be stored in its place): the write must say so, not report success with
    // nothing written, nor write to the row that came after.
    void writingARecordDeletedElsewhereFails()
    {
        QFETCH(bool, dynaset);
        QFETCH(bool, byRecordset);
        QFETCH(bool, replaced);
        QFETCH(QString, write);
        // Either a dynaset ordered by id or a table cursor on the PeopleID index. In both, Dora is
        // the last record.
        std::unique_ptr<Recordset> rs;
        if (dynaset) {
            rs = m_db->openQuery(QStringLiteral("SELECT * FROM People ORDER BY PeopleID"));
        } else {
            rs = m_db->openTable(QStringLiteral("People"));
            rs->setIndex(QStringLiteral("PeopleID"));
        }
        rs->moveLast();
        QCOMPARE(rs->text(QStringLiteral("Name")), QStringLiteral("Dora"));
        if (write == QLatin1String("update begun before"))
            rs->edit();

        // The record is deleted either through a second table cursor or by a plain statement.
        if (byRecordset) {
            auto other = m_db->openTable(QStringLiteral("People"));
            other->setIndex(QStringLiteral("PeopleID"));
            other->seek(SeekOp::Equal, {QStringLiteral("000004")});
            other->deleteRecord();
        } else {
            m_db->execute(QStringLiteral("DELETE FROM People WHERE PeopleID = '000004'"));
        }
        // Dora holds the highest rowid, 4. Once she is gone, a row inserted next can be given
        // rowid 4 again, so Eve may occupy her place.
        if (replaced)
            m_db->execute(QStringLiteral("INSERT INTO People VALUES ('000005', 'Eve', 'Ely')"));
        // A snapshot of the table taken before the write. The failed write must leave it exactly
        // as it is. Without Eve it reads "Alice,bobyork,carolYork": group_concat joins with
        // commas, and Alice's null town adds nothing.
        const QString expected =
            m_db
                ->scalar(QStringLiteral(
                    "SELECT group_concat(Name || ifnull(Town, '')) FROM (SELECT * FROM People ORDER BY PeopleID)"))
                .toString();

        try {
            if (write == QLatin1String("delete")) {
                rs->deleteRecord();
            } else {
                // Rows that began editing before the delete already have an edit pending. The
                // others begin it here, after the delete.
                if (rs->editMode() == EditMode::None)
                    rs->edit();
                rs->setValue(QStringLiteral("Town"), QStringLiteral("Hull"));
                rs->update();
            }
            QFAIL("writing a deleted record must fail");
        } catch (const EngineError &e) {
            // The write must fail with RecordDeleted. Neither silent success nor a write to Eve is
            // accepted.
            QCOMPARE(e.number(), jet::RecordDeleted);
        }
        QCOMPARE(m_db
                     ->scalar(QStringLiteral(
                         "SELECT group_concat(Name || ifnull(Town, '')) FROM (SELECT * FROM People ORDER BY PeopleID)"))
                     .toString(),
                 expected);
        // After the failure the cursor is still usable: stepping back reaches carol, who comes
        // before the deleted id.
        rs->movePrevious();
        QCOMPARE(rs->text(QStringLiteral("Name")), QStringLiteral("carol"));
    }

    // A row stored in the place of the current record, after that record was deleted, is not it.
    void recordReplacedElsewhereReadsAsDeleted()
    {
        // Dora is deleted and Eve is inserted; Eve may be stored at Dora's rowid. Reading the
        // current record must raise RecordDeleted rather than return Eve. The failure message
        // shows any name that was read.
        auto rs = m_db->openTable(QStringLiteral("People"));
        rs->setIndex(QStringLiteral("PeopleID"));
        rs->moveLast();
        QCOMPARE(rs->text(QStringLiteral("Name")), QStringLiteral("Dora"));
        m_db->execute(QStringLiteral("DELETE FROM People WHERE PeopleID = '000004'"));
        m_db->execute(QStringLiteral("INSERT INTO People VALUES ('000005', 'Eve', 'Ely')"));
        try {
            const QString name = rs->text(QStringLiteral("Name"));
            QFAIL(qPrintable(QStringLiteral("read ") + name));
        } catch (const EngineError &e) {
            QCOMPARE(e.number(), jet::RecordDeleted);
        }
        // From the deleted position, moveNext reaches Eve, because '000005' follows '000004' in id
        // order.
        rs->moveNext();
        QCOMPARE(rs->text(QStringLiteral("Name")), QStringLiteral("Eve"));
    }

    // Changing Alice's id to '000009' moves her record to the end of PeopleID order. The cursor
    // follows the record, so it still reads Alice and the next move reaches eof.
    void editingAnIndexFieldKeepsTheRecordCurrent()
    {
        auto rs = m_db->openTable(QStringLiteral("People"));
        rs->setIndex(QStringLiteral("PeopleID"));
        rs->moveFirst();
        rs->edit();
        rs->setValue(QStringLiteral("PeopleID"), QStringLiteral("000009"));
        rs->update();
        QCOMPARE(rs->text(QStringLiteral("Name")), QStringLiteral("Alice"));
        rs->moveNext();
        QVERIFY(rs->eof());
    }

    // The predicate lowercases the town, and a null town reads as empty. In id order only bob and
    // carol match. A failed findNext sets noMatch and leaves the cursor on carol, the last match.
    void findByCriteria()
    {
        auto rs = m_db->openTable(QStringLiteral("People"));
        rs->setIndex(QStringLiteral("PeopleID"));
        auto inYork = [](const Recordset &r) {
            return r.text(QStringLiteral("Town")).toLower() == QLatin1String("york");
        };
        QVERIFY(rs->findFirst(inYork));
        QCOMPARE(rs->text(QStringLiteral("Name")), QStringLiteral("bob"));
        QVERIFY(rs->findNext(inYork));
        QCOMPARE(rs->text(QStringLiteral("Name")), QStringLiteral("carol"));
        QVERIFY(!rs->findNext(inYork));
        QVERIFY(rs->noMatch());
        QCOMPARE(rs->text(QStringLiteral("Name")), QStringLiteral("carol")); // stays put
        QVERIFY(rs->findLast(inYork));
        QCOMPARE(rs->text(QStringLiteral("Name")), QStringLiteral("carol"));
        QVERIFY(rs->findPrevious(inYork));
        QCOMPARE(rs->text(QStringLiteral("Name")), QStringLiteral("bob"));
    }

    void dynasetEditsItsTable()
    {
        // The parameter 'YORK' matches both york and York, as the count of 2 shows.
        auto q = m_db->openQuery(QStringLiteral("SELECT * FROM People WHERE Town = ?1 ORDER BY PeopleID"),
                                 {QStringLiteral("YORK")});
        QCOMPARE(q->kind(), RecordsetKind::Dynaset);
        QCOMPARE(q->recordCount(), 2);
        QCOMPARE(walk(*q, QStringLiteral("Name")), (QStringList{"bob", "carol"}));
        // The edit and the delete each reach the People row behind the shown record. bob stays in
        // the result with Hull even though he no longer matches. The deletion drops the count to 1
        // and the table to 3 rows.
        q->moveFirst();
        q->edit();
        q->setValue(QStringLiteral("Town"), QStringLiteral("Hull"));
        q->update();
        QCOMPARE(q->text(QStringLiteral("Town")), QStringLiteral("Hull"));
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT Town FROM People WHERE PeopleID = '000002'")).toString(),
                 QStringLiteral("Hull"));
        q->moveNext();
        q->deleteRecord();
        QCOMPARE(q->recordCount(), 1);
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM People")).toInt(), 3);
        // requery runs the query again. bob's town is now Hull and carol is gone, so no row
        // matches, and the result opens with bof and eof both set.
        q->requery();
        QCOMPARE(q->recordCount(), 0);
        QVERIFY(q->bof() && q->eof());

        // n is computed rather than taken from a table column. Reading it works, but update has no
        // column to write to and throws.
        auto computed = m_db->openQuery(QStringLiteral("SELECT COUNT(*) AS n FROM People"));
        QCOMPARE(computed->value(QStringLiteral("n")).toInt(), 3);
        computed->edit();
        computed->setValue(QStringLiteral("n"), 5);
        QVERIFY_THROWS_EXCEPTION(EngineError, computed->update());
    }

    // The Image table has no indexes. The loop fills 300000 bytes with i * 7 cut to a char.
    void longBinaryInChunks()
    {
        m_db->createTable(
            {QStringLiteral("Image"),
             {{QStringLiteral("ImageID"), FieldType::Long}, {QStringLiteral("Image"), FieldType::LongBinary}},
             {}});
        QByteArray bytes;
        for (int i = 0; i < 300000; ++i)
            bytes.append(char(i * 7));
        auto rs = m_db->openTable(QStringLiteral("Image"));
        rs->addNew();
        rs->setValue(QStringLiteral("ImageID"), 1);
        // The ZeroBlob reserves 300000 zero bytes, which writeChunk then overwrites in place. The
        // record is found again through lastModified.
        rs->setValue(QStringLiteral("Image"), QVariant::fromValue(ZeroBlob{bytes.size()}));
        rs->update();
        rs->setBookmark(rs->lastModified());
        // Writes 65536-byte chunks at offsets 0 to 262144. mid gives the last chunk only the
        // remaining 37856 bytes. Reading in 50000-byte pieces takes exactly six pieces.
        for (qint64 at = 0; at < bytes.size(); at += 65536)
            rs->writeChunk(QStringLiteral("Image"), at, bytes.mid(at, 65536));
        QByteArray back;
        for (qint64 at = 0; at < rs->blobSize(QStringLiteral("Image")); at += 50000)
            back += rs->getChunk(QStringLiteral("Image"), at, 50000);
        QCOMPARE(back, bytes);
    }

    // The odd sizes do not divide evenly into pages, so pieces start and end mid-page. The last
    // row reads single bytes, 300000 reads in all.
    void streamingBlob_data()
    {
        QTest::addColumn<qint64>("writePiece");
        QTest::addColumn<qint64>("readPiece");
        QTest::newRow("odd pieces across pages") << qint64(10007) << qint64(4099);
        QTest::newRow("one piece each way") << qint64(300000) << qint64(300000);
        QTest::newRow("single bytes read") << qint64(65536) << qint64(1);
    }

    // One handle writes and reads a value in pieces that straddle page boundaries, then moves to
    // another row; every write counts as a change.
    void streamingBlob()
    {
        QFETCH(qint64, writePiece);
        QFETCH(qint64, readPiece);
        m_db->createTable(
            {QStringLiteral("Image"),
             {{QStringLiteral("ImageID"), FieldType::Long}, {QStringLiteral("Image"), FieldType::LongBinary}},
             {}});
        // The added i / 251 term shifts the pattern every 251 bytes, so it does not simply repeat
        // every 256 bytes.
        QByteArray first(300000, Qt::Uninitialized);
        for (int i = 0; i < first.size(); ++i)
            first[i] = char(i * 7 + i / 251);
        const QByteArray second = QByteArrayLiteral("second row");
        // Explicit rowids let openBlob and reopen name each row. Both values are created as zero
        // bytes of the final length, because the handle writes in place.
        m_db->execute(QStringLiteral("INSERT INTO Image (rowid, ImageID, Image) VALUES (1, 1, ?1), (2, 2, ?2)"),
                      {QVariant::fromValue(ZeroBlob{first.size()}), QVariant::fromValue(ZeroBlob{second.size()})});

        Blob blob = m_db->openBlob(QStringLiteral("Image"), QStringLiteral("Image"), 1, true);
        QCOMPARE(blob.size(), first.size());
        // Every piece must raise the change stamp. std::min trims the last piece: with 10007-byte
        // pieces, 29 full pieces cover 290203 bytes and the last one carries 9797.
        for (qint64 at = 0; at < first.size(); at += writePiece) {
            const qint64 stamp = m_db->changeStamp();
            blob.write(at, first.constData() + at, std::min(writePiece, first.size() - at));
            QVERIFY(m_db->changeStamp() > stamp);
        }
        QByteArray back(first.size(), Qt::Uninitialized);
        for (qint64 at = 0; at < back.size(); at += readPiece)
            blob.read(at, back.data() + at, std::min(readPiece, back.size() - at));
        QVERIFY(back == first);

        // reopen moves the same handle to row 2, whose size is that of "second row", 10 bytes.
        blob.reopen(2);
        QCOMPARE(blob.size(), second.size());
        const qint64 stamp = m_db->changeStamp();
        blob.write(0, second.constData(), second.size());
        QVERIFY(m_db->changeStamp() > stamp);
        QCOMPARE(m_db->readBlob(QStringLiteral("Image"), QStringLiteral("Image"), 2, 0, 100), second);
        // The first row kept its bytes.
        QCOMPARE(m_db->readBlob(QStringLiteral("Image"), QStringLiteral("Image"), 1, 1000, 500), first.mid(1000, 500));
    }

    // Outside a transaction a chunk is committed as it is written; a commit that fails must fail
    // the write, not leave the caller believing the bytes are stored.
    void chunkThatCannotBeCommittedFails()
    {
        // disk is declared before db, so the database opens its files through the wrapper and is
        // destroyed before the wrapper unregisters.
        FailingWrites disk;
        Database db(m_dir.filePath(QStringLiteral("blob.db")), {true, false, true});
        db.createTable(
            {QStringLiteral("Image"),
             {{QStringLiteral("ImageID"), FieldType::Long}, {QStringLiteral("Image"), FieldType::LongBinary}},
             {}});
        db.execute(QStringLiteral("INSERT INTO Image (rowid, ImageID, Image) VALUES (1, 1, ?1)"),
                   {QVariant::fromValue(ZeroBlob{8192})});
        auto rs = db.openTable(QStringLiteral("Image"));
        // The flag is set only around the write. Both branches clear it before anything else, so
        // the later reads and the second write reach the disk.
        FailingWrites::failing = true;
        try {
            rs->writeChunk(QStringLiteral("Image"), 0, QByteArray(8192, 'x'));
            FailingWrites::failing = false;
            QFAIL("the write reported success");
        } catch (const EngineError &e) {
            FailingWrites::failing = false;
            // The failed commit must surface as DiskFull from writeChunk, not as a return that
            // looks like success.
            QCOMPARE(e.number(), jet::DiskFull);
        }
        // The row must still hold the zeros it was created with.
        QCOMPARE(db.readBlob(QStringLiteral("Image"), QStringLiteral("Image"), 1, 0, 8192), QByteArray(8192, '\0'));
        // Once writes work again, the same recordset can still write, so the failure left it
        // usable.
        rs->writeChunk(QStringLiteral("Image"), 0, QByteArray(8192, 'y'));
        QCOMPARE(db.readBlob(QStringLiteral("Image"), QStringLiteral("Image"), 1, 0, 8192), QByteArray(8192, 'y'));
    }

    // The dynaset reads the value first while the row exists. After a plain DELETE removes it,
    // reading a chunk must fail with RecordDeleted, not return the old bytes.
    void longBinaryOfARowDeletedElsewhereReadsAsDeleted()
    {
        m_db->createTable(
            {QStringLiteral("Image"),
             {{QStringLiteral("ImageID"), FieldType::Long}, {QStringLiteral("Image"), FieldType::LongBinary}},
             {}});
        m_db->execute(QStringLiteral("INSERT INTO Image (ImageID, Image) VALUES (1, ?1)"), {QByteArray("abc")});
        auto q = m_db->openQuery(QStringLiteral("SELECT ImageID, Image FROM Image"));
        QCOMPARE(q->getChunk(QStringLiteral("Image"), 0, 3), QByteArray("abc"));
        m_db->execute(QStringLiteral("DELETE FROM Image"));
        try {
            q->getChunk(QStringLiteral("Image"), 0, 3);
            QFAIL("read a deleted row");
        } catch (const EngineError &e) {
            QCOMPARE(e.number(), jet::RecordDeleted);
        }
    }

    // The value is 10 zero bytes.
    void streamingBlobRefusesWhatItCannotDo()
    {
        m_db->createTable(
            {QStringLiteral("Image"),
             {{QStringLiteral("ImageID"), FieldType::Long}, {QStringLiteral("Image"), FieldType::LongBinary}},
             {}});
        m_db->execute(QStringLiteral("INSERT INTO Image (rowid, ImageID, Image) VALUES (1, 1, ?1)"),
                      {QVariant::fromValue(ZeroBlob{10})});
        char bytes[11] = {};
        Blob reader = m_db->openBlob(QStringLiteral("Image"), QStringLiteral("Image"), 1, false);
        // A 6-byte read from offset 5 would end at byte 11, past the 10 bytes, so it throws.
        // Writing through a read-only handle throws. Reopening on rowid 99, or opening on rowid 7,
        // fails because neither row exists.
        QVERIFY_THROWS_EXCEPTION(EngineError, reader.read(5, bytes, 6));  // beyond the end
        QVERIFY_THROWS_EXCEPTION(EngineError, reader.write(0, bytes, 1)); // opened for reading
        QVERIFY_THROWS_EXCEPTION(EngineError, reader.reopen(99));         // no such row
        QVERIFY_THROWS_EXCEPTION(EngineError,
                                 m_db->openBlob(QStringLiteral("Image"), QStringLiteral("Image"), 7, false));
        // The chunk functions read what there is.
        QCOMPARE(m_db->readBlob(QStringLiteral("Image"), QStringLiteral("Image"), 1, 8, 100).size(), 2);
        // Unlike the handle, readBlob returns only what lies in range: 2 bytes from offset 8, none
        // from offset 20.
        QCOMPARE(m_db->readBlob(QStringLiteral("Image"), QStringLiteral("Image"), 1, 20, 100).size(), 0);
    }

    // The value is created as 3 zero bytes and the new record is made current through
    // lastModified. The handle sits in its own scope, so it is closed before the recordset reads
    // the value back.
    void recordsetOpensItsCurrentValue()
    {
        m_db->createTable(
            {QStringLiteral("Image"),
             {{QStringLiteral("ImageID"), FieldType::Long}, {QStringLiteral("Image"), FieldType::LongBinary}},
             {}});
        auto rs = m_db->openTable(QStringLiteral("Image"));
        rs->addNew();
        rs->setValue(QStringLiteral("ImageID"), 1);
        rs->setValue(QStringLiteral("Image"), QVariant::fromValue(ZeroBlob{3}));
        rs->update();
        rs->setBookmark(rs->lastModified());
        {
            Blob blob = rs->openBlob(QStringLiteral("Image"), true);
            blob.write(0, "abc", 3);
        }
        QCOMPARE(rs->value(QStringLiteral("Image")).toByteArray(), QByteArray("abc"));
    }

    void transactionRollsBackUnlessCommitted()
    {
        {
            // inner.commit does not commit the outer transaction. The outer one is destroyed
            // without commit, so both the delete and the inner insert are undone and the count
            // stays 4.
            Transaction tx(*m_db);
            m_db->execute(QStringLiteral("DELETE FROM People"));
            Transaction inner(*m_db);
            m_db->execute(QStringLiteral("INSERT INTO People VALUES ('000009', 'x', 'y')"));
            inner.commit();
        }
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM People")).toInt(), 4);
        {
            // A committed transaction keeps its delete: 4 - 1 = 3.
            Transaction tx(*m_db);
            m_db->execute(QStringLiteral("DELETE FROM People WHERE PeopleID = '000001'"));
            tx.commit();
        }
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM People")).toInt(), 3);
    }

    // Inside the transaction, the count includes the uncommitted Eve (5). After the rollback it
    // must be 4 again, not a kept 5.
    void rollbackLeavesNoStaleCount()
    {
        auto rs = m_db->openTable(QStringLiteral("People"));
        {
            Transaction tx(*m_db);
            m_db->execute(QStringLiteral("INSERT INTO People VALUES ('000005', 'Eve', NULL)"));
            QCOMPARE(rs->recordCount(), 5);
        }
        QCOMPARE(rs->recordCount(), 4);
    }

    // The count is taken once and then follows each change, so every way a row can come or go
    // has to reach it.
    void countFollowsEveryChange_data()
    {
        // "replace of a row" deletes carol at rowid 1 and inserts a row in her place, so the count
        // stays 4. "delete with a condition" removes only Alice, the one null town, leaving 3.
        QTest::addColumn<QStringList>("statements");
        QTest::addColumn<bool>("commit");
        QTest::addColumn<int>("count");
        QTest::newRow("inserts") << QStringList{"INSERT INTO People VALUES ('000005', 'Eve', NULL)",
                                                "INSERT INTO People VALUES ('000006', 'Fay', NULL)"}
                                 << true << 6;
        QTest::newRow("delete with a condition") << QStringList{"DELETE FROM People WHERE Town IS NULL"} << true << 3;
        QTest::newRow("delete of every row") << QStringList{"DELETE FROM People"} << true << 0;
        QTest::newRow("replace of a row")
            << QStringList{"INSERT OR REPLACE INTO People (rowid, PeopleID) VALUES (1, '000007')"} << true << 4;
        QTest::newRow("updates") << QStringList{"UPDATE People SET Town = 'Ely'"} << true << 4;
        QTest::newRow("rolled back") << QStringList{"DELETE FROM People",
                                                    "INSERT INTO People VALUES ('000005', 'Eve', NULL)"}
                                     << false << 4;
        // The second row collides, so the first one is put back too.
        QTest::newRow("statement failing half way")
            << QStringList{"INSERT INTO People (rowid, PeopleID) VALUES (10, '000010'), (1, '000011')"} << true << 4;
        // Changes to another table must leave People's count as it was.
        QTest::newRow("other table") << QStringList{"CREATE TABLE Other (x)", "INSERT INTO Other VALUES (1)"} << true
                                     << 4;
    }

    void countFollowsEveryChange()
    {
        QFETCH(QStringList, statements);
        QFETCH(bool, commit);
        QFETCH(int, count);
        // The lowercase name still opens People. The count is read before the changes, so it is
        // already taken when they happen.
        auto rs = m_db->openTable(QStringLiteral("people"));
        QCOMPARE(rs->recordCount(), 4);
        {
            Transaction tx(*m_db);
            // Errors are swallowed because the colliding insert is expected to fail, and the count
            // is checked afterwards all the same.
            for (const QString &sql : statements) {
                try {
                    m_db->execute(sql);
                } catch (const EngineError &) {}
            }
            // Without commit, the transaction is undone when it leaves scope.
            if (commit)
                tx.commit();
        }
        // The recordset's count must match a fresh COUNT(*) in every case.
        QCOMPARE(rs->recordCount(), count);
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM People")).toInt(), count);
    }

    void emptyAndFewerThanTwo_data()
    {
        // 4 × 2 = 8 rows. "counted" reads the count before the delete, so isEmpty and fewerThan
        // must see the delete rather than a count kept from before it.
        QTest::addColumn<int>("kept");
        QTest::addColumn<bool>("countedFirst");
        for (int kept : {0, 1, 2, 4})
            for (bool counted : {false, true})
                QTest::addRow("%d rows%s", kept, counted ? ", counted" : "") << kept << counted;
    }

    void emptyAndFewerThanTwo()
    {
        QFETCH(int, kept);
        QFETCH(bool, countedFirst);
        auto rs = m_db->openTable(QStringLiteral("People"));
        if (countedFirst)
            QCOMPARE(rs->recordCount(), 4);
        // Rowids 1 to 4 follow init's order, so this keeps the first kept rows. With kept = 4
        // nothing is deleted.
        m_db->execute(QStringLiteral("DELETE FROM People WHERE rowid > ?1"), {kept});
        QCOMPARE(rs->isEmpty(), kept == 0);
        QCOMPARE(rs->fewerThan(2), kept < 2);
        // At most 4 rows remain, so fewerThan(5) holds in every case.
        QCOMPARE(rs->fewerThan(5), true);
        // The dynaset is opened after the delete and must give the same answers as the table
        // cursor.
        auto query = m_db->openQuery(QStringLiteral("SELECT * FROM People"));
        QCOMPARE(query->isEmpty(), kept == 0);
        QCOMPARE(query->fewerThan(2), kept < 2);
    }

    void countFollowsRecordsetEdits()
    {
        // other never moves or edits; it only reads the count. Adds and deletes made through rs
        // must still reach its count.
        auto rs = m_db->openTable(QStringLiteral("People"));
        auto other = m_db->openTable(QStringLiteral("People"));
        rs->addNew();
        rs->setValue(QStringLiteral("PeopleID"), QStringLiteral("000005"));
        rs->update();
        QCOMPARE(other->recordCount(), 5);
        // Each moveFirst lands on whatever is now first in rowid order. Two deletions from five
        // rows leave 3 in both recordsets.
        rs->moveFirst();
        rs->deleteRecord();
        rs->moveFirst();
        rs->deleteRecord();
        QCOMPARE(other->recordCount(), 3);
        QCOMPARE(rs->recordCount(), 3);
    }

    // Inside the transaction bob is deleted and the cursor moves to Alice. After the rollback bob
    // is back, and moveNext from Alice must reach him.
    void rollbackRestoresRowsToALiveWalk()
    {
        auto rs = m_db->openTable(QStringLiteral("People"));
        rs->setIndex(QStringLiteral("PeopleID"));
        {
            Transaction tx(*m_db);
            m_db->execute(QStringLiteral("DELETE FROM People WHERE PeopleID = '000002'"));
            rs->moveFirst();
            QCOMPARE(rs->text(QStringLiteral("Name")), QStringLiteral("Alice"));
        }
        rs->moveNext();
        QCOMPARE(rs->text(QStringLiteral("Name")), QStringLiteral("bob"));
    }

    // Eve is inserted inside the transaction and made current as the last id. After the rollback
    // her row is gone, and reading it must raise RecordDeleted.
    void rolledBackRecordIsNoLongerCurrent()
    {
        auto rs = m_db->openTable(QStringLiteral("People"));
        rs->setIndex(QStringLiteral("PeopleID"));
        {
            Transaction tx(*m_db);
            m_db->execute(QStringLiteral("INSERT INTO People VALUES ('000009', 'Eve', NULL)"));
            rs->moveLast();
            QCOMPARE(rs->text(QStringLiteral("Name")), QStringLiteral("Eve"));
        }
        try {
            rs->value(QStringLiteral("Name"));
            QFAIL("a rolled-back record must not be read");
        } catch (const EngineError &e) {
            QCOMPARE(e.number(), jet::RecordDeleted);
        }
    }

    void closeLetsGoOfTheFileWhileRecordsetsRemain()
    {
        const QString path = m_dir.filePath(QStringLiteral("t.db"));
        auto rs = m_db->openTable(QStringLiteral("People"));
        rs->setIndex(QStringLiteral("PeopleID"));
        // The recordset is left positioned on bob and stays alive past close.
        rs->moveFirst();
        rs->moveNext();
        // close must release the file even so. The -wal and -shm files that SQLite keeps beside a
        // database must be gone afterwards.
        m_db->close();
        QVERIFY(!QFile::exists(path + QStringLiteral("-wal")));
        QVERIFY(!QFile::exists(path + QStringLiteral("-shm")));
        // Opening again with other options still finds the four rows, so nothing was lost by
        // closing.
        Database again(path, {true, false, false});
        QCOMPARE(again.scalar(QStringLiteral("SELECT COUNT(*) FROM People")).toInt(), 4);
    }

    void dynasetEditsTheRowItShows()
    {
        // ORDER BY 1 sorts on the first column by position.
        auto ordered = m_db->openQuery(QStringLiteral("SELECT PeopleID FROM People ORDER BY 1"));
        QCOMPARE(walk(*ordered, QStringLiteral("PeopleID")), (QStringList{"000001", "000002", "000003", "000004"}));
        // Every row now has the same name, so the edit lands on 000004 only if the dynaset keeps
        // track of the row it shows, not of the values shown.
        m_db->execute(QStringLiteral("UPDATE People SET Name = 'Ann'"));
        auto q = m_db->openQuery(QStringLiteral("SELECT Name FROM People ORDER BY PeopleID DESC"));
        q->moveFirst(); // 000004
        q->edit();
        q->setValue(QStringLiteral("Name"), QStringLiteral("Dora"));
        q->update();
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT Name FROM People WHERE PeopleID = '000004'")).toString(),
                 QStringLiteral("Dora"));
        // In descending order 000003 comes next, and its deletion must remove exactly that row.
        q->moveNext(); // 000003
        q->deleteRecord();
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM People WHERE PeopleID = '000003'")).toInt(), 0);

        auto byPosition = m_db->openQuery(QStringLiteral("SELECT PeopleID, Name FROM People ORDER BY 1"));
        QCOMPARE(walk(*byPosition, QStringLiteral("PeopleID")), (QStringList{"000001", "000002", "000004"}));
    }

    // A long result over one table (an album's cards) is read as it is visited: each row shows
    // the values it has when first reached, rows deleted meanwhile are passed over (also when
    // another row has taken their rowid), and edits reach the row shown.
    void aLongDynasetReadsRowsAsVisited()
    {
        // Card has an index on CardID. Pick records, for each card in insertion order, a tag.
        m_db->createTable(
            {QStringLiteral("Card"),
             {{QStringLiteral("CardID"), FieldType::Text, 6}, {QStringLiteral("Town"), FieldType::Text, 50}},
             {{QStringLiteral("CardID"), {QStringLiteral("CardID")}}}});
        m_db->createTable(
            {QStringLiteral("Pick"),
             {{QStringLiteral("CardID"), FieldType::Text, 6}, {QStringLiteral("Tag"), FieldType::Text, 6}},
             {}});
        // The 6000 rows of each table go in under one committed transaction. Ids are zero-padded
        // to six digits, so card 1 is "000001".
        constexpr int Cards = 6000;
        QStringList ids;
        {
            Transaction tx(*m_db);
            for (int i = 1; i <= Cards; ++i) {
                ids << QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0'));
                m_db->execute(QStringLiteral("INSERT INTO Card VALUES (?1, ?2)"),
                              {ids.last(), QStringLiteral("Town %1").arg(i)});
                m_db->execute(QStringLiteral("INSERT INTO Pick VALUES (?1, 'a')"), {ids.last()});
            }
            tx.commit();
        }
        auto q = m_db->openQuery(QStringLiteral("SELECT Card.* FROM Card INNER JOIN Pick ON Card.CardID = Pick.CardID "
                                                "WHERE Pick.Tag = ?1 ORDER BY Pick.rowid"),
                                 {QStringLiteral("a")});
        // The dynaset opens on the first card with all 6000 rows counted. It lists only Card's
        // columns, because the query selects Card.*.
        QCOMPARE(q->recordCount(), Cards);
        QCOMPARE(q->fieldNames(), (QStringList{QStringLiteral("CardID"), QStringLiteral("Town")}));
        QCOMPARE(q->text(QStringLiteral("CardID")), ids.first());
        // After opening: card 20 becomes Hull, card 10 is deleted, and the last card, rowid 6000,
        // is deleted. The new card then gets rowid 6000, as the check shows.
        m_db->execute(QStringLiteral("UPDATE Card SET Town = 'Hull' WHERE CardID = ?1"), {ids[19]});
        m_db->execute(QStringLiteral("DELETE FROM Card WHERE CardID = ?1"), {ids[9]});
        // The last card goes and a new one takes its rowid.
        m_db->execute(QStringLiteral("DELETE FROM Card WHERE CardID = ?1"), {ids.last()});
        m_db->execute(QStringLiteral("INSERT INTO Card VALUES ('999999', 'Elsewhere')"));
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT rowid FROM Card WHERE CardID = '999999'")).toInt(), Cards);

        // The last index is removed first. Removing 9 first would shift the remaining entries down
        // and leave Cards - 1 out of range.
        QStringList expected = ids;
        expected.removeAt(Cards - 1);
        expected.removeAt(9);
        QCOMPARE(walk(*q, QStringLiteral("CardID")), expected);
        QCOMPARE(q->recordCount(), Cards - 2);
        // From ids[0], each move reaches the next id until card 10, which is skipped. So the 18th
        // move lands on ids[19], showing the Hull set after opening.
        q->moveFirst();
        for (int i = 0; i < 18; ++i)
            q->moveNext();
        QCOMPARE(q->text(QStringLiteral("CardID")), ids[19]);
        QCOMPARE(q->text(QStringLiteral("Town")), QStringLiteral("Hull"));
        // The last card reached is ids[Cards - 2], "005999". Its edit must reach that Card row,
        // while 999999 at the reused rowid keeps "Elsewhere".
        q->moveLast();
        QCOMPARE(q->text(QStringLiteral("CardID")), ids[Cards - 2]);
        q->edit();
        q->setValue(QStringLiteral("Town"), QStringLiteral("Bath"));
        q->update();
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT Town FROM Card WHERE CardID = ?1"), {ids[Cards - 2]}).toString(),
                 QStringLiteral("Bath"));
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT Town FROM Card WHERE CardID = '999999'")).toString(),
                 QStringLiteral("Elsewhere"));
    }

    void statementTextHoldsOneStatement_data()
    {
        // A trailing semicolon, whitespace or comment is accepted. A second statement must be
        // refused with CharactersAfterEnd before anything runs, so even the first delete leaves
        // all 4 rows.
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("number"); // the error raised, 0 for none
        QTest::addColumn<int>("left");   // rows of People afterwards
        const QString first = QStringLiteral("DELETE FROM People WHERE PeopleID = '000001'");
        QTest::newRow("one statement") << first << 0 << 3;
        QTest::newRow("closing semicolon") << first + QStringLiteral(";\n") << 0 << 3;
        QTest::newRow("closing comment") << first + QStringLiteral("; -- the first one") << 0 << 3;
        QTest::newRow("second statement")
            << first + QStringLiteral("; DELETE FROM People") << jet::CharactersAfterEnd << 4;
        QTest::newRow("second after comment")
            << first + QStringLiteral("; /* x */ DELETE FROM People") << jet::CharactersAfterEnd << 4;
    }

    // Text after the statement is refused, not silently left unrun.
    void statementTextHoldsOneStatement()
    {
        QFETCH(QString, sql);
        QFETCH(int, number);
        QFETCH(int, left);
        try {
            m_db->execute(sql);
            // Reached only when execute did not throw, which is wrong whenever an error number is
            // expected.
            QCOMPARE(0, number);
        } catch (const EngineError &e) {
            QCOMPARE(e.number(), number);
        }
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM People")).toInt(), left);
    }

    void tableDefinitionReadsBack()
    {
        // Looked up in lowercase, the definition still gives the name as declared. Field 1 is
        // Name, text of size 50.
        const TableDef def = m_db->tableDef(QStringLiteral("people"));
        QCOMPARE(def.name, QStringLiteral("People"));
        QCOMPARE(def.fields.size(), 3);
        QCOMPARE(def.fields.at(1).type, FieldType::Text);
        QCOMPARE(def.fields.at(1).size, 50);
        QCOMPARE(def.indexes.size(), 2);
        // At this point People is the only table.
        QCOMPARE(m_db->tableNames(), QStringList{QStringLiteral("People")});
    }

    void openErrors_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("create");
        QTest::addColumn<int>("number");
        // With these options a missing file is not created but reported as FileNotFound. The text
        // file is 36 bytes repeated 200 times, 7200 bytes, and must be refused as
        // UnrecognizedFormat.
        QTest::newRow("missing") << QByteArray() << false << jet::FileNotFound;
        QTest::newRow("not a database") << QByteArray("this is a text file, not a database\n").repeated(200) << true
                                        << jet::UnrecognizedFormat;
    }

    void openErrors()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, create);
        QFETCH(int, number);
        const QString path = m_dir.filePath(QStringLiteral("other.cfg"));
        // Removed first so that each row starts without the file, whatever an earlier row or run
        // left behind.
        QFile::remove(path);
        if (create) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        try {
            Database db(path, {true, false, false});
            QFAIL("opening must fail");
        } catch (const EngineError &e) {
            QCOMPARE(e.number(), number);
        }
    }
};

// Builds main without a GUI application. Each private slot runs as a test, with init and cleanup
// around it.
QTEST_GUILESS_MAIN(TestEngine)
#include "tst_engine.moc"
