// Program entry: the command line, then the Qt application, the one application object, its start-up and the event loop.
#include <iostream>

#include <QApplication>

#include "app/CommandLine.h"
#include "app/MorvoApp.h"

CmorvoApp theApp;

int main(int argc, char** argv)
{
    // Read before Qt starts, so help, version and refusals need no display.
    const CommandLine commandLine = ParseCommandLine(argc, argv);
    if (commandLine.action != CommandLine::Play)
        return ReportCommandLine(commandLine, std::cout, std::cerr);
    QApplication app(argc, argv);
    theApp.SetStartFile(commandLine.file);
    if (!theApp.InitInstance())
        return 0;
    return QApplication::exec();
}
