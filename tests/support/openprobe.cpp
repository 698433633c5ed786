// snv_open_probe <program folder> <data set file>: opens it exclusively and prints 0, or the
// engine error number; with "hold" as a third argument it keeps it open until stdin closes.
#include "data/credentials.h"
#include "data/engine/engineerror.h"
#include "data/engine/workspace.h"
#include "app/appcontext.h"

#include <QCoreApplication>
#include <cstdio>
#include <iostream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3)
        return 2;
    snv::app::ctx().programFolder = QString::fromLocal8Bit(argv[1]) + QLatin1Char('/');
    using namespace snv::data;
    try {
        auto db = LogOnWorkspace()->openDatabase(QString::fromLocal8Bit(argv[2]), {true, false, false},
                                                 engineCredentials().connectText());
        std::printf("0\n");
        std::fflush(stdout);
        if (argc > 3) {
            std::string line;
            std::getline(std::cin, line);
        }
    } catch (const EngineError &e) {
        std::printf("%d\n", e.number());
    }
    return 0;
}
