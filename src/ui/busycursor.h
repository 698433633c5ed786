// The hourglass pointer for the length of a scope, put back however the scope is left.
#pragma once

#include <QCursor>
#include <QGuiApplication>

namespace snv::ui {

class BusyCursor {
public:
    BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};

} // namespace snv::ui
