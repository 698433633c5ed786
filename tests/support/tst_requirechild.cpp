// A missing widget fails the test function that asked for it, not the whole test program.
#include "requirechild.h"

#include <QPushButton>
#include <QTest>
#include <QWidget>

using namespace snv::test;

// Each private slot runs as its own test function, so a failure in one still lets the other run.
class TestRequireChild : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aChildIsFoundByItsName()
    {
        QWidget window;
        auto *ok = new QPushButton(&window);
        ok->setObjectName(QStringLiteral("cmdOK"));
        QCOMPARE(requireChild<QPushButton>(window, QStringLiteral("cmdOK")), ok);
    }

    void aMissingChildFailsItsTestFunctionAndTheRestActsOnAStandIn()
    {
        QWidget window;
        window.setObjectName(QStringLiteral("frmTest"));
        QEXPECT_FAIL("", "the window has no cmdMissing", Continue);
        auto *missing = requireChild<QPushButton>(window, QStringLiteral("cmdMissing"));
        QVERIFY(missing);
        missing->click();
        QVERIFY(!missing->parent());
        QVERIFY(!window.findChild<QPushButton *>());
    }
};

QTEST_MAIN(TestRequireChild)
#include "tst_requirechild.moc"
