#include "libraries.h"

#include "frmoccasion.h"
#include "frmpeople.h"

namespace snv::library {

void showOccasionLibrary(QWidget *parent)
{
    frmOccasion window(parent);
    window.exec();
}

void showPeopleLibrary(QWidget *parent)
{
    frmPeople window(parent);
    window.setTag(DisableSelection);
    window.Load_List();
    window.exec();
}

bool choosePeople(QWidget *parent)
{
    frmPeople window(parent);
    window.Load_List();
    return window.exec() == QDialog::Accepted;
}

} // namespace snv::library
