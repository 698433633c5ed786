// Filling an occasion drop-down list from the shared Occasion recordset, with the entry that
// the card's record or the list itself had chosen.
#include "data/dataset.h"
#include "library/occasionlist.h"
#include "libraryfixture.h"
#include "testenvironment.h"

#include <QComboBox>
#include <QTest>
#include <memory>

using namespace snv;
using namespace snv::test;
using library::FillOccasionList;

// The three occasions are stored out of identifier order, and the combo box is expected to list
// them by identifier: Birthday 1, Noël 2, Wedding 3.
class TestOccasionList : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup() { m_env.reset(); }
    void selectsTheRecordsOccasion_data();
    void selectsTheRecordsOccasion();
    void keepsTheListsChoice_data();
    void keepsTheListsChoice();
    void sizeDoesNotFollowTheNames();

private:
    std::unique_ptr<TestEnvironment> m_env;
};

void TestOccasionList::init()
{
    m_env = std::make_unique<TestEnvironment>();
    QVERIFY(m_env->openNewDataSet());
    addOccasion(3, QStringLiteral("Wedding"));
    addOccasion(1, QStringLiteral("Birthday"));
    addOccasion(2, QStringLiteral("Noël"));
}

void TestOccasionList::selectsTheRecordsOccasion_data()
{
    QTest::addColumn<QVariant>("occasionId");
    QTest::addColumn<int>("selected");
    QTest::newRow("listed") << QVariant(QStringLiteral("000002")) << 1;
    QTest::newRow("first entry") << QVariant(QStringLiteral("000001")) << 0;
    QTest::newRow("Null") << QVariant() << -1;
    QTest::newRow("blanked by a delete") << QVariant(QStringLiteral(" ")) << -1;
    QTest::newRow("not listed") << QVariant(QStringLiteral("000009")) << -1;
}

// Earlier entries are replaced. The chosen entry is the one whose identifier the photo record
// holds; a null value, a blank left by a delete or an unknown identifier chooses nothing.
void TestOccasionList::selectsTheRecordsOccasion()
{
    QFETCH(QVariant, occasionId);
    addCard(1, {{"OccasionID", occasionId}});
    data::DataSet &set = data::currentDataSet();
    // The photo recordset is placed on the card's record before the list is filled.
    set.photo().moveFirst();
    QComboBox list;
    list.addItem(QStringLiteral("stale"), 7);
    FillOccasionList(&list, set.occasion(), &set.photo());

    QCOMPARE(list.count(), 3);
    QCOMPARE(list.itemText(0), QStringLiteral("Birthday"));
    QCOMPARE(list.itemText(1), QStringLiteral("Noël"));
    QCOMPARE(list.itemData(2).toInt(), 3);
    QTEST(list.currentIndex(), "selected");
}

void TestOccasionList::keepsTheListsChoice_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("after");
    QTest::newRow("first entry") << 0 << 1;
    QTest::newRow("later entry") << 2 << 3;
    QTest::newRow("nothing chosen") << -1 << -1;
}

// Refilling keeps the occasion the list had chosen, not its index. An occasion added ahead of it
// shifts the index by one, and no choice stays no choice.
void TestOccasionList::keepsTheListsChoice()
{
    QFETCH(int, before);
    data::DataSet &set = data::currentDataSet();
    QComboBox list;
    // No record is passed, so only the list's own choice can carry over.
    FillOccasionList(&list, set.occasion(), nullptr);
    list.setCurrentIndex(before);
    addOccasion(0, QStringLiteral("Anniversary")); // comes first in identifier order
    FillOccasionList(&list, set.occasion(), nullptr);
    QCOMPARE(list.count(), 4);
    QTEST(list.currentIndex(), "after");
}

// Thousands of occasions would all be measured for a size that follows the longest name.
void TestOccasionList::sizeDoesNotFollowTheNames()
{
    // The width hint is the same with a 300-character name as without one, so it does not depend
    // on the names' lengths.
    data::DataSet &set = data::currentDataSet();
    QComboBox shortNames;
    FillOccasionList(&shortNames, set.occasion());
    addOccasion(4, QString(300, QLatin1Char('W')));
    QComboBox longName;
    FillOccasionList(&longName, set.occasion());
    QCOMPARE(longName.count(), 4);
    QCOMPARE(longName.sizeHint().width(), shortNames.sizeHint().width());
}

// QTEST_MAIN supplies the application object QComboBox needs and runs each slot.
QTEST_MAIN(TestOccasionList)
#include "tst_occasionlist.moc"
