// The Occasion library window: adds, merges, renames and deletes the names of occasions.
#pragma once

#include "librarycommands.h"

#include <QDialog>

class QListWidget;

namespace snv::library {

class OccasionLibraryWindow : public QDialog {
    Q_OBJECT
public:
    explicit OccasionLibraryWindow(QWidget *parent = nullptr);

private:
    QListWidget *m_all;
    LibraryCommands m_commands;
};

} // namespace snv::library
