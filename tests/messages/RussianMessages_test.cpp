/*
 * Checks the Russian catalogue, the programs' own language, in the same way as the English one.
 * kRows goes through test::ExpectWorkedExamples, and every kind goes through
 * ExpectTextsUseTheirKindsArguments, using the same ENOENT and "c" tails. The second test fixes
 * the report texts word for word, including the usage texts that begin with "Использование:". The
 * last test shows that Text renders nested causes and system errors in Russian, while what() gives
 * a rendering built from kind names and arguments.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <set>
#include <string>
#include <vector>

#include "messages/RussianMessages.h"
#include "platform/Error.h"
#include "tests/messages/CatalogueTable.h"

namespace lumora {
namespace {

using K = ErrorKind;

using With = test::CatalogueRow::With;

// Worked examples, word for word: no arguments, several, a system error (ENOENT), a cause
// («"c" — не целое число»). Every other text is checked by its kind's arguments below.
const test::CatalogueRow kRows[] = {
    {K::UnforeseenFailure, {"std::bad_alloc"}, With::Nothing, "std::bad_alloc"},
    {K::DataFolderUnknown,
     {},
     With::Nothing,
     "Не удаётся найти папку данных: не заданы LUMORA_PREFIX, XDG_DATA_HOME и HOME"},
    {K::FileOpenFailed,
     {"x1"},
     With::System,
     "Не удаётся открыть файл \"x1\": нет такого файла или папки"},
    {K::RegistryValueNotText,
     {"x1", "x2", "x3"},
     With::Nothing,
     "Значение \"x1\" раздела реестра \"x2\" не строковое (x3)"},
    {K::DesktopUnsupported,
     {"x1"},
     With::Cause,
     "Не удаётся сменить обои: \"c\" — не целое число (x1). Поддерживаются GNOME, Ubuntu, Budgie, "
     "Unity, "
     "Cinnamon, MATE, XFCE, KDE Plasma, LXQt, sway и X11 без рабочего стола"},
    {K::BmpWriterRowOutside,
     {"x1", "x2", "x3", "x4", "x5", "x6"},
     With::Nothing,
     "Строка x1 (точки x2–x3) вне рисунка x4 × x5 в файле \"x6\""},
    {K::PictureTooLargeForMemory,
     {"x1", "x2", "x3"},
     With::Nothing,
     "Рисунок \"x1\" слишком велик: для него нужно x2 МБ памяти, а допускается не более x3 МБ"},
    {K::SettingInvalid,
     {"x1", "x2"},
     With::Cause,
     "Параметр \"x1\" раздела x2 неверен: \"c\" — не целое число"},
    {K::ResolutionInvalid,
     {"x1", "x2"},
     With::Cause,
     "Не удаётся прочитать разрешение экрана: значение \"Resolution\" раздела x1 равно \"x2\", а "
     "нужно «ширина,высота»: \"c\" — не целое число"},
    {K::RegValueNotFound,
     {"x1", "x2"},
     With::Nothing,
     "значение \"x1\" в разделе реестра \"x2\" не найдено"},
};

// If a kind has no Russian pattern, it fails the generic check's test that every pattern is
// non-empty, even if no worked example mentions that kind.
TEST(RussianMessages, EveryKindsTextFitsItsArguments) {
    test::ExpectWorkedExamples(RussianMessages(), kRows);
    test::ExpectTextsUseTheirKindsArguments(RussianMessages());
}

// The texts around the errors in the command-line programs' reports.
TEST(RussianMessages, ReportTextsAreTheProgramsOwn) {
    // The rows cover the same thirteen ReportText values as the English test, so both catalogues
    // are checked over the same report texts.
    const struct {
        ReportText text;
        std::vector<std::string> arguments;
        const char* expected;
    } rows[] = {
        {ReportText::PassedOverLine, {"3", "x"}, "Картинка строки 3 расписания пропущена: x"},
        {ReportText::NoGraphicalSession,
         {},
         "Нет графического сеанса (не заданы DISPLAY, WAYLAND_DISPLAY и XDG_CURRENT_DESKTOP): "
         "новые обои будут показаны при следующем входе в систему"},
        {ReportText::LogonProgramFailed, {}, "Программа автозапуска завершилась с ошибкой"},
        {ReportText::LogonStepFailed, {}, "Не удаётся сменить обои при входе"},
        {ReportText::TimedChangeFailed, {}, "Не удаётся сменить обои по расписанию"},
        {ReportText::ReshowFailed, {}, "Не удаётся показать обои на изменившихся мониторах"},
        {ReportText::ErrorLine, {"x"}, "Ошибка: x"},
        {ReportText::Lumo4Usage,
         {},
         "Использование: lumo4 [--help | --version]\n"
         "Без аргументов делает один шаг смены обоев: следующая картинка расписания становится "
         "обоями.\n"},
        {ReportText::LogonUsage,
         {},
         "Использование: lumora-logon [--help | --version]\n"
         "Без аргументов делает то, что делается при входе в систему: запускает программы "
         "автозапуска (раздел Run реестра) и показывает обои. Пока смена обоев включена, "
         "остаётся в сеансе: меняет обои через заданное в lumoset время и показывает их заново, "
         "когда мониторы подключают и отключают.\n"},
        {ReportText::LumosetUsage,
         {},
         "Использование: lumoset [--help | --version] [параметры Qt]\n"
         "Без аргументов открывает окно настройки смены обоев.\n"},
        {ReportText::RegUsage,
         {},
         "Использование:\n"
         "  lumoreg query  РАЗДЕЛ [/v ИМЯ | /ve]\n"
         "  lumoreg add    РАЗДЕЛ [/v ИМЯ | /ve] [/t REG_SZ|REG_EXPAND_SZ|REG_DWORD] [/d ДАННЫЕ] "
         "[/f]\n"
         "  lumoreg delete РАЗДЕЛ [/v ИМЯ | /ve] [/f]\n"
         "  lumoreg export РАЗДЕЛ ФАЙЛ [/y]\n"
         "  lumoreg import ФАЙЛ\n"
         "РАЗДЕЛ: HKLM\\путь или HKCU\\путь (или HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER).\n"
         "/ve - значение по умолчанию. Файл .reg пишется в UTF-8; import читает UTF-8 и "
         "UTF-16LE.\n"},
        {ReportText::RegDone, {}, "Операция успешно завершена.\n"},
        {ReportText::RegDefaultValueName, {}, "(По умолчанию)"},
    };
    // The arguments fill the text in order. For PassedOverLine, "3" goes where the line number
    // belongs and "x" where the reason belongs.
    for (const auto& row : rows) {
        EXPECT_EQ(RussianMessages().Text(row.text, row.arguments), row.expected);
    }
}

// The texts nest as the errors do, and what() stays a developer's rendering without the user's
// words.
TEST(RussianMessages, CausesNestAndWhatStaysPlain) {
    // Here too the cause's text follows the outer text after a colon. The planes count "3" appears
    // inside the cause's own wording.
    const Error bmp(ErrorKind::BmpDamaged, {"/pics/sea.bmp"},
                    Error(ErrorKind::BmpPlanesInvalid, {"3"}));
    EXPECT_EQ(RussianMessages().Text(bmp),
              "Файл \"/pics/sea.bmp\" не является правильным рисунком BMP: число плоскостей 3 "
              "(должно быть 1)");
    // what() shows the kind names with their quoted arguments, and the cause after "; cause: ".
    // None of the catalogue's words appear in it.
    EXPECT_EQ(std::string(bmp.what()),
              "BmpDamaged(\"/pics/sea.bmp\"; cause: BmpPlanesInvalid(\"3\"))");
    // EACCES renders as "нет доступа", which is "access denied" in the English reasons table.
    const Error open(ErrorKind::FileOpenFailed, {"/pics/sea.bmp"}, ErrnoError(EACCES));
    EXPECT_EQ(RussianMessages().Text(open),
              "Не удаётся открыть файл \"/pics/sea.bmp\": нет доступа");
    // In what(), the system error appears as "generic" followed by the errno number. The number is
    // built from EACCES, so the expectation does not depend on its numeric value.
    EXPECT_EQ(std::string(open.what()),
              "FileOpenFailed(\"/pics/sea.bmp\"; system: generic " + std::to_string(EACCES) + ")");
}

}  // namespace
}  // namespace lumora
