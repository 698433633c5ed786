/*
 * Each entry builds its library window on the stack and runs it modally. The people library loads
 * its list before it is shown, and showPeopleLibrary tags it with DisableSelection first.
 */
#include "libraries.h"

#include "occasionlibrarywindow.h"
#include "peoplelibrarywindow.h"

namespace snv::library {

void showOccasionLibrary(QWidget *parent)
{
    OccasionLibraryWindow window(parent);
    window.exec();
}

void showPeopleLibrary(QWidget *parent)
{
    PeopleLibraryWindow window(parent);
    window.setTag(DisableSelection);
    window.Load_List();
    window.exec();
}

bool choosePeople(QWidget *parent)
{
    PeopleLibraryWindow window(parent);
    window.Load_List();
    return window.exec() == QDialog::Accepted;
}

} // namespace snv::library
