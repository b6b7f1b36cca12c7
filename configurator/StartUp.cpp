#include "configurator/StartUp.h"

#include <QApplication>
#include <QLocale>
#include <QScreen>
#include <QTranslator>

#include "configurator/FullScreenPictures.h"
#include "configurator/ProgramIcon.h"
#include "configurator/WindowLanguage.h"
#include "configurator/widgets/ErrorBox.h"
#include "platform/DisplayResolution.h"

namespace lumora {

void RefreshDisplayResolution() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) {
        return;
    }
    const PictureSize size = PhysicalSize(*screen);
    WriteDisplayResolution(*OpenRegistry(), {size.width, size.height});
}

void StartApplication(QApplication& application, QTranslator& translator) {
    QCoreApplication::setApplicationName(QString::fromUtf8(kApplicationTitle));
    // The launcher's id (cmake/Install.cmake): docks and task switchers match the windows to it
    // (_GTK_APPLICATION_ID and _KDE_NET_WM_DESKTOP_FILE on X11, the app id on Wayland).
    QGuiApplication::setDesktopFileName(QStringLiteral("com.brenvik.lumora"));
    QGuiApplication::setWindowIcon(ProgramIcon());
    UseWindowLanguage(application, translator, WindowLanguage(QLocale::system().uiLanguages()));
    RunHandler(nullptr, [] { RefreshDisplayResolution(); });
}

}  // namespace lumora
