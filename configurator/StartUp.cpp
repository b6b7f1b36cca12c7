#include "configurator/StartUp.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QScreen>
#include <QTranslator>
#include <string>

#include "configurator/FullScreenPictures.h"
#include "configurator/widgets/ErrorBox.h"
#include "platform/Registry.h"
#include "rotation/Settings.h"

namespace lumora {

void InstallRussianTranslation(QApplication& application, QTranslator& translator) {
    if (translator.load("qtbase_ru", QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        application.installTranslator(&translator);
    }
}

void RefreshDisplayResolution() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) {
        return;
    }
    const PictureSize size = PhysicalSize(*screen);
    const auto registry = OpenRegistry();
    registry->CreateKey(RegistryRoot::LocalMachine, kDisplaySettingsKey);
    registry->WriteString(RegistryRoot::LocalMachine, kDisplaySettingsKey, "Resolution",
                          std::to_string(size.width) + "," + std::to_string(size.height));
}

void StartApplication(QApplication& application, QTranslator& translator) {
    QCoreApplication::setApplicationName(QString::fromUtf8(kApplicationTitle));
    InstallRussianTranslation(application, translator);
    RunHandler(nullptr, [] { RefreshDisplayResolution(); });
}

}  // namespace lumora
