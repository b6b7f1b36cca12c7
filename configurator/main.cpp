// lumoset: the configuration program of the wallpaper rotation.
#include <QApplication>
#include <QTranslator>
#include <algorithm>
#include <exception>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "configurator/MainWindow.h"
#include "configurator/ProgramWindows.h"
#include "configurator/StartUp.h"
#include "configurator/widgets/ErrorBox.h"
#include "messages/ProgramOptions.h"
#include "platform/CommandLine.h"

namespace {

// lumoset takes no arguments of its own. --help and --version alone answer before Qt needs a
// display; among Qt's options they answer once Qt has taken its own out (below).
std::optional<int> AnswerCommandLine(int argc, char* argv[]) {
    const std::vector<std::string> args = lumora::CommandLineArguments(argc, argv);
    if (args.empty() || !std::all_of(args.begin(), args.end(), [](const std::string& arg) {
            return lumora::IsHelpOrVersion(arg);
        })) {
        return std::nullopt;
    }
    return lumora::AnswerProgramOptions("lumoset", lumora::ReportText::LumosetUsage, args,
                                        std::cout, std::cerr);
}

}  // namespace

int main(int argc, char* argv[]) {
    if (const auto answered = AnswerCommandLine(argc, argv)) {
        return *answered;
    }
    QApplication application(argc, argv);
    // Qt has taken its own options out; what is left is answered before the start-up writes the
    // display value.
    if (const auto answered = lumora::AnswerProgramOptions(
            "lumoset", lumora::ReportText::LumosetUsage, lumora::CommandLineArguments(argc, argv),
            std::cout, std::cerr)) {
        return *answered;
    }
    QApplication::setStyle("Fusion");
    QTranslator translator;
    lumora::StartApplication(application, translator);
    try {
        lumora::ProgramWindows windows;
        windows.mainWindow().show();
        QApplication::exec();
    } catch (const std::exception& error) {
        lumora::ShowError(nullptr, error);
    }
    return 0;
}
