// The occasion box of the card windows: leaving it (or saving) with a name the library does not
// hold asks "Add new Occasion" and adds the name on Yes. Typing completes from the list (TypeAhead).
#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QComboBox;

namespace snv::library {

class OccasionBoxCheck : public QObject {
    Q_OBJECT
public:
    // Watches `box` while `editing()` is true; failures are reported under `area`.
    OccasionBoxCheck(QComboBox *box, std::function<bool()> editing, const QString &area);

    // A typed occasion that names an entry chooses it; any other text may be added.
    void check();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void add(const QString &name);

    QComboBox *m_box;
    std::function<bool()> m_editing;
    QString m_area;
    bool m_checking = false;
    QString m_refused; // the name the user would not add, until the text is edited again
};

} // namespace snv::library
