// Snapvale: a catalogue of photographs and the albums made from it.
#include "startup.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Snapvale"));
    QApplication::setApplicationVersion(QStringLiteral(SNV_VERSION_STRING));
    snv::startup::startProgram();
    return app.exec();
}
