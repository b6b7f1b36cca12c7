#pragma once

class QApplication;
class QTranslator;

namespace lumora {

// The application's title: the task bar's name and the title of its error boxes.
inline constexpr char kApplicationTitle[] = LUMORA_APPLICATION_TITLE;

// Writes the primary screen's size in physical pixels as the display value "Resolution" ("W,H"),
// as the operating system keeps it current; a scaled desktop does not halve it.
void RefreshDisplayResolution();

// What the program does before its windows: the application's title first, so that even the
// first error box carries it, its icon and the launcher it belongs to, then the windows' language,
// chosen from the user's languages as Qt lists them (WindowLanguage.h) with its translation loaded
// into `translator`, which must live as long as the application, then the display value (an error
// there is shown, in that language, and the program goes on).
void StartApplication(QApplication& application, QTranslator& translator);

}  // namespace lumora
