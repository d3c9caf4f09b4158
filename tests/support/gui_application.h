#pragma once

#include <QApplication>

namespace kobanza::testing {

// One application for the whole run, left to the end of the process: Qt's
// own globals are gone by the time static objects would be destroyed.
inline void ensureApplication()
{
    static int argc = 1;
    static char name[] = "kobanza_tests";
    static char *argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QApplication(argc, argv);
}

} // namespace kobanza::testing
