#include "configurator/StartUp.h"

#include <QApplication>
#include <QLocale>
#include <QScreen>
#include <QTranslator>
#include <string>

#include "configurator/FullScreenPictures.h"
#include "configurator/WindowLanguage.h"
#include "configurator/widgets/ErrorBox.h"
#include "platform/Registry.h"
#include "rotation/Settings.h"

namespace lumora {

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
    UseWindowLanguage(application, translator, WindowLanguage(QLocale::system().uiLanguages()));
    RunHandler(nullptr, [] { RefreshDisplayResolution(); });
}

}  // namespace lumora
