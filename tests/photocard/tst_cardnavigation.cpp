// Finding a card (or an album) by its identifier in a shared set, wherever another window left it.
#include "catalogueseed.h"
#include "testenvironment.h"

#include "data/dataset.h"
#include "data/engine/database.h"
#include "photocard/cardnavigation.h"

#include <QTest>

using namespace snv;
using data::SeekOp;
using photocard::MoveToCard;
using photocard::MoveToKey;

// Each test gets a new data set holding cards 1, 3 and 5. The gaps at 2 and 4 let the rows ask for
// a key that is missing and seek forward past it.
class TestCardNavigation : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TestEnvironment> m_env;

    // Reads whichever data set is current, which is the one init() opened.
    data::Database &db() { return data::currentDataSet().db(); }

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<test::TestEnvironment>();
        QVERIFY(m_env->openNewDataSet());
        // Cards are added in ascending order, so rowid order and identifier order agree here.
        for (int id : {1, 3, 5})
            test::addCard(id);
    }
    void cleanup() { m_env.reset(); }

    void moveToKey_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<SeekOp>("op");
        QTest::addColumn<QString>("landsOn"); // empty: not found
        QTest::newRow("the key") << "000003" << SeekOp::Equal << "000003";
        QTest::newRow("a missing key") << "000004" << SeekOp::Equal << "";
        // From a missing key, GreaterOrEqual lands on the next key: 000004 is absent, so the seek
        // stops at 000005.
        QTest::newRow("from a missing key on") << "000004" << SeekOp::GreaterOrEqual << "000005";
        QTest::newRow("from the key on") << "000003" << SeekOp::GreaterOrEqual << "000003";
        // 000006 lies beyond the last card, 000005, so there is nothing to land on and the call
        // returns false.
        QTest::newRow("past the last") << "000006" << SeekOp::GreaterOrEqual << "";
    }

    void moveToKey()
    {
        QFETCH(QString, key);
        QFETCH(SeekOp, op);
        QFETCH(QString, landsOn);
        auto table = db().openTable(QStringLiteral("Photo"));
        table->moveLast(); // where another window left it
        // MoveToKey returns true exactly in the rows whose landsOn is not empty.
        QCOMPARE(MoveToKey(*table, QStringLiteral("PhotoID"), key, op), !landsOn.isEmpty());
        // An empty index() means the seek left no index set on the table.
        QCOMPARE(table->index(), QString()); // the set's own order is kept
        if (!landsOn.isEmpty())
            QCOMPARE(table->text(QStringLiteral("PhotoID")), landsOn);
    }

    void anAlbumsCardsAreLookedThrough()
    {
        // This result set has no index to seek on and runs backwards: 000005, then 000001.
        // MoveToCard has to step through the rows, finding 000001 in the last row, and 000003 is
        // not in the set at all.
        auto album =
            db().openQuery(QStringLiteral("SELECT * FROM Photo WHERE PhotoID <> '000003' ORDER BY rowid DESC"));
        QVERIFY(MoveToCard(*album, QStringLiteral("000001")));
        QCOMPARE(album->text(QStringLiteral("PhotoID")), QStringLiteral("000001"));
        QVERIFY(!MoveToCard(*album, QStringLiteral("000003")));
    }
};

QTEST_MAIN(TestCardNavigation)
#include "tst_cardnavigation.moc"
