#include "configurator/StartUp.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QScreen>
#include <QTranslator>
#include <cmath>
#include <string>

#include "common/Settings.h"
#include "configurator/widgets/ErrorBox.h"
#include "platform/Registry.h"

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
    // Qt counts in device-independent pixels; the desktop's resolution is in physical ones.
    const double ratio = screen->devicePixelRatio();
    const auto physical = [ratio](int side) {
        return std::to_string(static_cast<long>(std::lround(side * ratio)));
    };
    const QSize size = screen->size();
    const auto registry = OpenRegistry();
    registry->CreateKey(RegistryRoot::LocalMachine, kDisplaySettingsKey);
    registry->WriteString(RegistryRoot::LocalMachine, kDisplaySettingsKey, "Resolution",
                          physical(size.width()) + "," + physical(size.height()));
}

void StartApplication(QApplication& application, QTranslator& translator) {
    QCoreApplication::setApplicationName(QString::fromUtf8(kApplicationTitle));
    InstallRussianTranslation(application, translator);
    RunHandler(nullptr, [] { RefreshDisplayResolution(); });
}

}  // namespace lumora
