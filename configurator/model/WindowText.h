#pragma once

// The texts the model makes for lumoset's window are written here in Russian, the interface's own
// language, as plain string literals (the model has no Qt). Each is marked with
// LUMORA_WINDOW_TEXT, which lupdate reads as Qt's QT_TRANSLATE_NOOP (configurator/CMakeLists.txt
// gives it -tr-function-alias), so that it is in lumoset's translation files under the context
// "LumosetModel"; the window shows it through QCoreApplication::translate(kWindowTextContext,
// text). The context must be written out in every mark: lupdate reads only literals.
#define LUMORA_WINDOW_TEXT(context, text) text

namespace lumora {

inline constexpr char kWindowTextContext[] = "LumosetModel";

}  // namespace lumora
