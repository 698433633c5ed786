/*
 * Provides a single function-local static notifier that is created on first use.
 */
#include "librarynotifier.h"

namespace snv::library {

LibraryNotifier &LibraryNotifier::instance()
{
    static LibraryNotifier notifier;
    return notifier;
}

} // namespace snv::library
