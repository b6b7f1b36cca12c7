#pragma once

#include <QString>
#include <QStringList>
#include <filesystem>
#include <string>

#include "configurator/model/InfoLine.h"
#include "messages/InterfaceLanguage.h"

class QCoreApplication;
class QTranslator;

namespace lumora {

// The language of lumoset's windows, from the user's languages in Qt's order of preference
// (QLocale::system().uiLanguages()): the first one decides, by the rule the programs without a
// window follow (LanguageOfLocaleName): Russian for ru, C and POSIX, English for any other.
// Russian when the list is empty.
InterfaceLanguage WindowLanguage(const QStringList& uiLanguages);

// Loads lumoset's own translation `name` ("lumoset_en") for a program in `programFolder`
// (ProgramFolder()): the one installed among its data files (share/lumora/translations beside bin)
// when there is one and it loads, so that a corrected translation needs no rebuild; else the one
// built into the program. False when neither loads.
bool LoadOwnTranslation(QTranslator& translator, const std::string& name,
                        const std::filesystem::path& programFolder);

// Loads the language's translation into `translator` and installs it in the application: for
// Russian, the windows' own texts, and Qt's Russian texts (qtbase_ru) for the standard dialogs and
// buttons; for English, lumoset's English translation (LoadOwnTranslation of lumoset_en) over
// Qt's own English. An English translation that cannot be loaded leaves the windows Russian.
// Returns the language the windows speak, and fixes the error texts to it
// (SetProcessInterfaceLanguage), so that the message boxes speak it too. Call it before the
// windows are made; the translator must live as long as the application.
InterfaceLanguage UseWindowLanguage(QCoreApplication& application, QTranslator& translator,
                                    InterfaceLanguage language);

// A text the model made for the window (configurator/model/WindowText.h), in the window's
// language; any other text (a size, a file name) as it is.
QString WindowText(const std::string& text);
// The info line's texts in the window's language.
InfoLineTexts TranslatedInfoLineTexts();

}  // namespace lumora
