// A stand-in card window for the people library: a widget with the given window name and a
// lstPeopleName list, registered as a calling card.
#pragma once

#include "library/callingcard.h"

#include <QListWidget>
#include <QWidget>

namespace snv::test {

class FakeCard : public QWidget, public library::CallingCard {
public:
    explicit FakeCard(const QString &windowName)
    {
        setObjectName(windowName);
        m_people->setObjectName(QStringLiteral("lstPeopleName"));
        library::registerCallingCard(this, this);
    }
    QListWidget *peopleList() override { return m_people; }

    void setPeople(const QList<std::pair<QString, int>> &people)
    {
        m_people->clear();
        for (const auto &[name, id] : people) {
            auto *item = new QListWidgetItem(name, m_people);
            item->setData(Qt::UserRole, id);
        }
    }

private:
    QListWidget *m_people = new QListWidget(this);
};

} // namespace snv::test
