// lumoset: the configuration program of the wallpaper rotation.
#include <QApplication>
#include <QTranslator>
#include <exception>

#include "configurator/MainWindow.h"
#include "configurator/ProgramWindows.h"
#include "configurator/StartUp.h"
#include "configurator/widgets/ErrorBox.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setStyle("Fusion");
    QTranslator translator;
    lumora::StartApplication(application, translator);
    try {
        lumora::ProgramWindows windows;
        windows.Main().show();
        QApplication::exec();
    } catch (const std::exception& error) {
        lumora::ShowError(nullptr, error);
    }
    return 0;
}
