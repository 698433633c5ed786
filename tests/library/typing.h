// Types any text into a widget key by key, letters outside ASCII included (QTest::keyClicks
// only knows ASCII).
#pragma once

#include <QTest>

namespace snv::test {

inline void typeText(QWidget *widget, const QString &text)
{
    for (const QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

} // namespace snv::test
