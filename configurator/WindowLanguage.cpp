#include "configurator/WindowLanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "configurator/QtText.h"
#include "configurator/model/WindowText.h"
#include "platform/Files.h"
#include "platform/ProgramFiles.h"

namespace lumora {

namespace {

// Where qt_add_translations puts the compiled translations among the program's resources.
constexpr char kTranslationsResource[] = ":/i18n";

// A language's translation files: lumoset's own, built into the program (none for Russian, the
// language its texts are written in), and Qt's texts of its standard dialogs and buttons, from
// Qt's translations folder (none for English, the language Qt's texts are written in).
struct TranslationFiles {
    const char* lumoset = nullptr;
    const char* qt = nullptr;
};

TranslationFiles FilesOf(InterfaceLanguage language) {
    switch (language) {
        case InterfaceLanguage::English:
            return {"lumoset_en", nullptr};
        case InterfaceLanguage::Russian:
            break;
    }
    return {nullptr, "qtbase_ru"};
}

std::string Translated(const std::string& text) {
    return ToUtf8(WindowText(text));
}

}  // namespace

InterfaceLanguage WindowLanguage(const QStringList& uiLanguages) {
    if (uiLanguages.isEmpty()) {
        return InterfaceLanguage::Russian;
    }
    return LanguageOfLocaleName(ToUtf8(uiLanguages.front()));
}

bool LoadOwnTranslation(QTranslator& translator, const std::string& name,
                        const std::filesystem::path& programFolder) {
    // Beside the program or among the installed data files, as the program's other own files.
    const std::filesystem::path installed =
        OwnFile(std::filesystem::path("translations") / (name + ".qm"), programFolder);
    if (FileExists(installed) && translator.load(ToQString(installed.string()))) {
        return true;
    }
    return translator.load(ToQString(name), kTranslationsResource);
}

InterfaceLanguage UseWindowLanguage(QCoreApplication& application, QTranslator& translator,
                                    InterfaceLanguage language) {
    TranslationFiles files = FilesOf(language);
    if (files.lumoset != nullptr &&
        !LoadOwnTranslation(translator, files.lumoset, ProgramFolder())) {
        // The windows keep their Russian texts: so do the message boxes, and Qt's own texts.
        language = InterfaceLanguage::Russian;
        files = FilesOf(language);
    }
    if (files.qt != nullptr) {
        // Into the translator given while it holds nothing else; else into one the application
        // owns, installed beside it.
        QTranslator* qt = translator.isEmpty() ? &translator : new QTranslator(&application);
        if (qt->load(files.qt, QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
            qt != &translator) {
            application.installTranslator(qt);
        }
    }
    if (!translator.isEmpty()) {
        application.installTranslator(&translator);
    }
    SetProcessInterfaceLanguage(language);
    return language;
}

QString WindowText(const std::string& text) {
    return QCoreApplication::translate(kWindowTextContext, text.c_str());
}

InfoLineTexts TranslatedInfoLineTexts() {
    const InfoLineTexts russian;
    return {Translated(russian.noPicture), Translated(russian.standard),
            Translated(russian.notStandard), Translated(russian.digitGroupSeparator)};
}

}  // namespace lumora
