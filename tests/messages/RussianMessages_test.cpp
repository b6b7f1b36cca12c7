#include <gtest/gtest.h>

#include <cerrno>
#include <set>
#include <string>
#include <vector>

#include "messages/RussianMessages.h"
#include "platform/Error.h"

namespace lumora {
namespace {

using K = ErrorKind;

enum class With { Nothing, System, Cause };

struct Row {
    ErrorKind kind;
    std::vector<std::string> arguments;
    With with;
    const char* text;
};

// Every kind's Russian text, word for word: the wording users have always read. A kind with a
// system error is shown with ENOENT, one with a cause with «"c" — не целое число».
const Row kRows[] = {
    {K::PreparedText, {"x1"}, With::Nothing, "x1"},
    {K::DataFolderUnknown,
     {},
     With::Nothing,
     "Не удаётся найти папку данных: не заданы LUMORA_PREFIX, XDG_DATA_HOME и HOME"},
    {K::DataFolderUnknownOnWindows,
     {},
     With::Nothing,
     "Не удаётся найти папку данных: не заданы LUMORA_PREFIX и LOCALAPPDATA"},
    {K::FileNameNotUtf8, {"x1"}, With::Nothing, "Имя файла \"x1\" не в кодировке UTF-8"},
    {K::FileNameNotUtf16, {"x1"}, With::Nothing, "Имя файла \"x1\" не в кодировке UTF-16"},
    {K::FileOpenFailed,
     {"x1"},
     With::System,
     "Не удаётся открыть файл \"x1\": нет такого файла или папки"},
    {K::FileNotRegular,
     {"x1"},
     With::Nothing,
     "Не удаётся открыть файл \"x1\": это не обычный файл"},
    {K::FileReadFailed,
     {"x1"},
     With::System,
     "Не удаётся прочитать файл \"x1\": нет такого файла или папки"},
    {K::FileWriteFailed,
     {"x1"},
     With::System,
     "Не удаётся записать файл \"x1\": нет такого файла или папки"},
    {K::FileSizeUnknown,
     {"x1"},
     With::System,
     "Не удаётся узнать размер файла \"x1\": нет такого файла или папки"},
    {K::FolderCreateFailed,
     {"x1"},
     With::System,
     "Не удаётся создать папку \"x1\": нет такого файла или папки"},
    {K::TextNotUtf8, {"x1"}, With::Nothing, "Текст не в кодировке UTF-8: \"x1\""},
    {K::PipeCreateFailed,
     {},
     With::System,
     "Не удаётся создать канал для запуска программы: нет такого файла или папки"},
    {K::RegistryOpenFailed, {"x1", "x2"}, With::Nothing, "Не удаётся открыть реестр \"x1\": x2"},
    {K::RegistryFailed, {"x1", "x2"}, With::Nothing, "Ошибка реестра \"x1\": x2"},
    {K::RegistryOutOfMemory, {"x1"}, With::Nothing, "Не удаётся открыть реестр \"x1\": нет памяти"},
    {K::RegistryKeyFailed,
     {"x1"},
     With::System,
     "Ошибка реестра в разделе \"x1\": нет такого файла или папки"},
    {K::RegistryValueNotText,
     {"x1", "x2", "x3"},
     With::Nothing,
     "Значение \"x1\" раздела реестра \"x2\" не строковое (x3)"},
    {K::RegistryRootNotDeletable,
     {"x1"},
     With::Nothing,
     "Корневой раздел реестра \"x1\" удалить нельзя"},
    {K::RegistryKeyMissing, {"x1"}, With::Nothing, "Раздел реестра \"x1\" не существует"},
    {K::RegistryKeyNameInvalid, {"x1"}, With::Nothing, "Неверное имя раздела реестра \"x1\""},
    {K::RegistryKeyPathEmptyName,
     {"x1"},
     With::Nothing,
     "Неверный путь раздела реестра \"x1\": пустое имя раздела"},
    {K::RegistryValueNameInvalid, {"x1"}, With::Nothing, "Неверное имя значения реестра \"x1\""},
    {K::RegistryValueTypeUnknown,
     {"x1", "x2"},
     With::Nothing,
     "Неизвестный тип \"x1\" значения реестра \"x2\" (допустимы REG_SZ, REG_EXPAND_SZ, REG_DWORD)"},
    {K::RegistryDwordInvalid,
     {"x1", "x2"},
     With::Nothing,
     "Значение реестра \"x1\" типа REG_DWORD должно быть числом от 0 до 4294967295, а не \"x2\""},
    {K::RegistryValueTextInvalid,
     {"x1"},
     With::Nothing,
     "Текст значения реестра \"x1\" не в кодировке UTF-8 или содержит нулевой символ"},
    {K::DesktopUnsupported,
     {"x1", "x2"},
     With::Nothing,
     "Не удаётся сменить обои: x1 (x2). Поддерживаются GNOME, Ubuntu, Budgie, Unity, Cinnamon, "
     "MATE, XFCE, KDE Plasma, LXQt, sway и X11 без рабочего стола"},
    {K::WallpaperFileMissing,
     {"x1", "x2"},
     With::Nothing,
     "Не удаётся сменить обои: файла \"x1\" нет (его называет значение \"Wallpaper\" раздела "
     "\"x2\")"},
    {K::WallpaperNotApplied,
     {"x1"},
     With::System,
     "Не удаётся сменить обои на \"x1\": нет такого файла или папки"},
    {K::WallpaperCopyFailed,
     {"x1", "x2"},
     With::System,
     "Не удаётся передать рабочему столу картинку \"x1\": копия \"x2\" не создаётся: нет такого "
     "файла или папки"},
    {K::PlasmaFailed,
     {},
     With::Cause,
     "Не удаётся показать обои на рабочем столе KDE Plasma: \"c\" — не целое число"},
    {K::PlasmaPathNotUri, {"x1"}, With::Nothing, "путь \"x1\" не переводится в URI"},
    {K::PlasmaScriptFailed,
     {},
     With::Cause,
     "plasmashell не выполнил сценарий: \"c\" — не целое число"},
    {K::XfconfFailed,
     {"x1"},
     With::Nothing,
     "Не удаётся сохранить обои в настройках XFCE (xfconf-query): x1"},
    {K::CommandLineDesktopFailed,
     {"x1", "x2", "x3"},
     With::Nothing,
     "Не удаётся показать обои на рабочем столе x1 (x2): x3"},
    {K::GSettingsFailed,
     {"x1", "x2"},
     With::Cause,
     "Не удаётся сохранить обои в настройках x1 (x2): \"c\" — не целое число"},
    {K::GSettingsSchemaMissing, {}, With::Nothing, "в системе нет этой схемы GSettings"},
    {K::GSettingsDconfWithoutBus,
     {},
     With::Nothing,
     "нет сеансовой шины D-Bus (не задан DBUS_SESSION_BUS_ADDRESS), без неё dconf ничего не "
     "запишет"},
    {K::GSettingsKeyNotWritable, {"x1"}, With::Nothing, "ключ \"x1\" закрыт для записи"},
    {K::GSettingsPathNotUri, {"x1", "x2"}, With::Nothing, "путь \"x1\" не переводится в URI: x2"},
    {K::X11Failed,
     {},
     With::Cause,
     "Не удаётся показать обои на экране X11: \"c\" — не целое число"},
    {K::X11AtomUnanswered, {"x1"}, With::Nothing, "сервер не ответил на запрос атома x1"},
    {K::X11ScreenNotTrueColor,
     {"x1"},
     With::Nothing,
     "экран глубиной x1 бит не хранит цвета как 24-битный TrueColor"},
    {K::X11PixmapRefused,
     {"x1"},
     With::Nothing,
     "создание картинки фона отклонено сервером (код ошибки x1)"},
    {K::X11BackgroundRefused,
     {"x1"},
     With::Nothing,
     "установка фона отклонено сервером (код ошибки x1)"},
    {K::X11DisplayUnreachable, {"x1"}, With::Nothing, "нет связи с дисплеем \"x1\""},
    {K::X11ScreenMissing, {"x1"}, With::Nothing, "нет экрана номер x1"},
    {K::SessionBusMissing,
     {},
     With::Nothing,
     "нет сеансовой шины D-Bus (не задан DBUS_SESSION_BUS_ADDRESS)"},
    {K::SessionBusUnreachable, {"x1"}, With::Nothing, "сеансовая шина D-Bus недоступна: x1"},
    {K::SessionBusCallFailed, {"x1"}, With::Nothing, "x1"},
    {K::AutostartPathWithLineBreak,
     {"x1"},
     With::Nothing,
     "Путь \"x1\" содержит перевод строки: его нельзя записать в элемент автозапуска"},
    {K::AutostartFolderUnknown,
     {},
     With::Nothing,
     "Не удаётся найти папку автозапуска: не заданы XDG_CONFIG_HOME и HOME"},
    {K::JpegDecodeFailed, {"x1", "x2"}, With::Nothing, "Не удаётся декодировать JPEG \"x1\": x2"},
    {K::PictureTypeUnknown,
     {"x1"},
     With::Nothing,
     "Не удаётся прочитать размер картинки \"x1\": это не файл .bmp или .jpg"},
    {K::BmpDamaged,
     {"x1"},
     With::Cause,
     "Файл \"x1\" не является правильным рисунком BMP: \"c\" — не целое число"},
    {K::BmpEndsInHeader, {}, With::Nothing, "заголовок"},
    {K::BmpEndsInMasks, {}, With::Nothing, "битовые маски"},
    {K::BmpEndsInPalette, {}, With::Nothing, "палитра"},
    {K::BmpEndsInPixels, {}, With::Nothing, "данные точек"},
    {K::BmpRleCut, {}, With::Nothing, "данные RLE обрываются до метки конца рисунка"},
    {K::BmpBitsPerPixelInvalid, {"x1"}, With::Nothing, "недопустимое число бит на точку: x1"},
    {K::BmpRle8Bits, {"x1"}, With::Nothing, "сжатие RLE8 при x1 бит на точку (нужно 8)"},
    {K::BmpRle4Bits, {"x1"}, With::Nothing, "сжатие RLE4 при x1 бит на точку (нужно 4)"},
    {K::BmpHuffmanUnsupported, {}, With::Nothing, "сжатие Хаффмана OS/2 не поддерживается"},
    {K::BmpMasksBits, {"x1"}, With::Nothing, "битовые маски при x1 бит на точку (нужно 16 или 32)"},
    {K::BmpRle24Unsupported, {}, With::Nothing, "сжатие RLE24 OS/2 не поддерживается"},
    {K::BmpEmbeddedJpeg, {}, With::Nothing, "вложенный рисунок JPEG не поддерживается"},
    {K::BmpEmbeddedPng, {}, With::Nothing, "вложенный рисунок PNG не поддерживается"},
    {K::BmpCompressionUnknown, {"x1"}, With::Nothing, "неизвестный способ сжатия x1"},
    {K::BmpFileTooShort, {"x1"}, With::Nothing, "файл слишком короткий (в файле x1 байт)"},
    {K::BmpSignatureMissing, {}, With::Nothing, "нет подписи \"BM\" в начале файла"},
    {K::BmpHeaderSizeUnknown, {"x1"}, With::Nothing, "неизвестный размер заголовка: x1 байт"},
    {K::BmpHeaderCut, {"x1"}, With::Nothing, "файл обрывается внутри заголовка (в файле x1 байт)"},
    {K::BmpPlanesInvalid, {"x1"}, With::Nothing, "число плоскостей x1 (должно быть 1)"},
    {K::BmpWidthNegative, {"x1"}, With::Nothing, "отрицательная ширина x1"},
    {K::BmpRleTopDown, {}, With::Nothing, "рисунок со сжатием RLE не может храниться сверху вниз"},
    {K::BmpPaletteTooLarge,
     {"x1", "x2"},
     With::Nothing,
     "заявлена палитра из x1 цветов, которая не помещается в файле (в файле x2 байт)"},
    {K::BmpPaletteCut, {"x1"}, With::Nothing, "файл обрывается внутри палитры (в файле x1 байт)"},
    {K::BmpDataOffsetInHeader,
     {"x1"},
     With::Nothing,
     "смещение данных точек x1 указывает внутрь заголовка"},
    {K::BmpDataOffsetPastEnd,
     {"x1", "x2"},
     With::Nothing,
     "смещение данных точек x1 за концом файла (в файле x2 байт)"},
    {K::BmpPixelsCut,
     {"x1", "x2", "x3"},
     With::Nothing,
     "файл обрезан: точкам нужно x1 байт от смещения x2 (в файле x3 байт)"},
    {K::BmpRowsAllRead, {"x1"}, With::Nothing, "Все строки рисунка \"x1\" уже прочитаны"},
    {K::BmpWriterClosed, {"x1"}, With::Nothing, "Файл \"x1\" уже записан или закрыт"},
    {K::BmpWriterRowOutside,
     {"x1", "x2", "x3", "x4", "x5", "x6"},
     With::Nothing,
     "Строка x1 (точки x2–x3) вне рисунка x4 × x5 в файле \"x6\""},
    {K::PictureTooLargeForMemory,
     {"x1", "x2", "x3"},
     With::Nothing,
     "Рисунок \"x1\" слишком велик: для него нужно x2 МБ памяти, а допускается не более x3 МБ"},
    {K::JpegEndMarkerMissing,
     {"x1"},
     With::Nothing,
     "Не удаётся прочитать картинку \"x1\": файл JPEG оборван, в его конце нет маркера конца "
     "картинки (возможно, он загружен не полностью)"},
    {K::PictureSizeInvalid,
     {"x1"},
     With::Cause,
     "\"\"c\" — не целое число\": недопустимый размер рисунка x1: ширина и высота должны быть не "
     "меньше 1 точки"},
    {K::PictureSizeTooLarge,
     {"x1", "x2"},
     With::Cause,
     "\"\"c\" — не целое число\": слишком большой рисунок x1: допускается не более x2 точек"},
    {K::FileSizeSubject, {"x1"}, With::Nothing, "x1"},
    {K::RasterSizeSubject, {"x1", "x2"}, With::Nothing, "рисунок x1 x x2"},
    {K::ScreenSizeSubject, {}, With::Nothing, "экран"},
    {K::BestCanvasSizeSubject, {}, With::Nothing, "холст для размещения «Лучший вид»"},
    {K::NotAnInteger, {"x1"}, With::Nothing, "\"x1\" — не целое число"},
    {K::TextFileNotUtf8,
     {"x1"},
     With::Nothing,
     "Файл \"x1\" помечен как UTF-8, но содержит недопустимые последовательности байтов"},
    {K::TextLineWithLineBreak,
     {"x1", "x2"},
     With::Nothing,
     "Строку \"x1\" нельзя записать в файл \"x2\": она содержит перевод строки"},
    {K::TextLineNotUtf8,
     {"x1"},
     With::Nothing,
     "Строку нельзя записать в файл \"x1\": она не является текстом UTF-8"},
    {K::SchedulePathUnstorable,
     {"x1"},
     With::Nothing,
     "Путь \"x1\" нельзя сохранить в списке: он содержит символ «|» или перевод строки"},
    {K::BitmapNamesExhausted,
     {"x1", "x2", "x3"},
     With::Nothing,
     "Не удаётся выбрать имя для картинки из \"x1\": в папке \"x2\" заняты все имена вида "
     "\"x3.*.bmp\""},
    {K::PictureNotFittable,
     {"x1"},
     With::Nothing,
     "Не удаётся вписать картинку \"x1\": это не файл .bmp или .jpg"},
    {K::SettingMissing, {"x1", "x2"}, With::Nothing, "Параметр \"x1\" раздела x2 отсутствует"},
    {K::SettingInvalid,
     {"x1", "x2"},
     With::Cause,
     "Параметр \"x1\" раздела x2 неверен: \"c\" — не целое число"},
    {K::ScheduleLineWithoutPath,
     {"x1", "x2", "x3"},
     With::Nothing,
     "Строка x1 файла расписания \"x2\" не содержит пути к картинке и знака «|»: \"x3\""},
    {K::ScheduledPictureMissing,
     {"x1"},
     With::Nothing,
     "Не удаётся показать картинку \"x1\": такого файла нет"},
    {K::ScheduleLineMissing,
     {"x1", "x2", "x3"},
     With::Nothing,
     "Строки x1 нет в файле расписания \"x2\" (строк в нём: x3)"},
    {K::WindowsFolderUnknownOnEnable,
     {"x1"},
     With::Nothing,
     "Не удаётся включить смену обоев: не известна папка Windows, в которой лежат файлы "
     "\"System/LumoraPics.ini\" и \"System/Lumora.ini\". Ничего не изменено. Перезапустите "
     "программу; если ошибка повторится, проверьте значение \"SystemRoot\" раздела реестра \"x1\""},
    {K::WindowsFolderUnknownOnDisable,
     {"x1"},
     With::Nothing,
     "Не удаётся выключить смену обоев: не известна папка Windows, в которой лежат файлы "
     "\"System/LumoraPics.ini\" и \"System/Lumora.ini\". Ничего не изменено. Перезапустите "
     "программу; если ошибка повторится, проверьте значение \"SystemRoot\" раздела реестра \"x1\""},
    {K::RunKeyMissing,
     {"x1"},
     With::Nothing,
     "Не удаётся включить смену обоев: нет раздела реестра \"x1\", в котором lumo4 регистрируется "
     "для запуска при входе"},
    {K::PictureListRowMissing,
     {"x1", "x2"},
     With::Nothing,
     "В списке картинок нет строки x1 (строк: x2)"},
    {K::ListFileLineWithoutBar,
     {"x1", "x2"},
     With::Nothing,
     "Файл списка \"x1\", строка x2: нет разделителя \"|\", список не загружен"},
    {K::PictureNameNotUtf8,
     {"x1"},
     With::Nothing,
     "Файл \"x1\" не добавлен: его имя записано не в кодировке UTF-8"},
    {K::ResolutionMissing,
     {"x1"},
     With::Nothing,
     "Не удаётся прочитать разрешение экрана: нет значения \"Resolution\" в разделе x1"},
    {K::ResolutionInvalid,
     {"x1", "x2"},
     With::Cause,
     "Не удаётся прочитать разрешение экрана: значение \"Resolution\" раздела x1 равно \"x2\", а "
     "нужно «ширина,высота»: \"c\" — не целое число"},
    {K::PictureSizeUnknown, {"x1"}, With::Nothing, "Размер картинки \"x1\" не определён"},
    {K::RegKeyTextEmptyName,
     {"x1"},
     With::Nothing,
     "Неверный раздел реестра \"x1\": пустое имя раздела"},
    {K::RegValueNameWithLineBreak,
     {"x1", "x2"},
     With::Nothing,
     "Имя значения \"x1\" раздела реестра \"x2\" содержит перевод строки и не может быть записано "
     "в файл .reg"},
    {K::RegKeyNameWithLineBreak,
     {"x1"},
     With::Nothing,
     "Имя раздела реестра \"x1\" содержит перевод строки и не может быть записано в файл .reg"},
    {K::RegFileNotUtf16, {"x1"}, With::Nothing, "Файл \"x1\" повреждён: неверный текст UTF-16"},
    {K::RegFileLineInvalid,
     {"x1", "x2"},
     With::Cause,
     "Неверная строка x1 файла \"x2\": \"c\" — не целое число"},
    {K::RegLineNotUtf8, {}, With::Nothing, "текст не в кодировке UTF-8"},
    {K::RegLineUnexpected, {}, With::Nothing, "ожидался раздел [...] или значение \"имя\"=..."},
    {K::RegLineHeaderExpected, {"x1"}, With::Nothing, "ожидался заголовок \"x1\""},
    {K::RegLineKeyUnclosed, {}, With::Nothing, "раздел должен заканчиваться на \"]\""},
    {K::RegLineRootUnknown,
     {"x1"},
     With::Nothing,
     "неизвестный корневой раздел в \"x1\" (допустимы HKEY_LOCAL_MACHINE и HKEY_CURRENT_USER)"},
    {K::RegLineRootDeleted, {}, With::Nothing, "корневой раздел удалить нельзя"},
    {K::RegLineBadEscape, {}, With::Nothing, "после \"\\\" ожидался \"\\\" или кавычка"},
    {K::RegLineQuoteUnclosed, {}, With::Nothing, "нет закрывающей кавычки"},
    {K::RegLineValueBeforeKey, {}, With::Nothing, "значение до первого раздела [...]"},
    {K::RegLineValueInDeletedKey, {}, With::Nothing, "значение в удаляемом разделе [-...]"},
    {K::RegLineEqualsExpected, {}, With::Nothing, "после имени значения ожидался \"=\""},
    {K::RegLineTextAfterQuote, {}, With::Nothing, "лишний текст после закрывающей кавычки"},
    {K::RegLineTypeUnsupported,
     {},
     With::Nothing,
     "тип значения не поддерживается (допустимы строка, dword:, hex(1):, hex(2):)"},
    {K::RegLineValueNameNotUtf8, {}, With::Nothing, "имя значения не в кодировке UTF-8"},
    {K::RegLineDwordInvalid,
     {},
     With::Nothing,
     "после \"dword:\" ожидалось от 1 до 8 шестнадцатеричных цифр"},
    {K::RegLineDataEndsInBackslash, {}, With::Nothing, "данные обрываются на \"\\\" в конце файла"},
    {K::RegLineBytesExpected, {}, With::Nothing, "ожидались байты вида 4c,00,..."},
    {K::RegLineByteExpected, {}, With::Nothing, "после запятой ожидался байт"},
    {K::RegLineDataNotUtf16, {}, With::Nothing, "данные не являются текстом UTF-16"},
    {K::RegUsageUnknownCommand, {"x1"}, With::Nothing, "неизвестная команда \"x1\""},
    {K::RegUsageKeyRootInvalid,
     {"x1"},
     With::Nothing,
     "неверный раздел \"x1\": он должен начинаться с HKLM или HKCU"},
    {K::RegUsageCommandMissing, {}, With::Nothing, "не указана команда"},
    {K::RegUsageKeyMissing, {}, With::Nothing, "не указан раздел"},
    {K::RegUsageFileMissing, {}, With::Nothing, "не указан файл"},
    {K::RegUsageNameMissing, {}, With::Nothing, "не указано имя значения после /v"},
    {K::RegUsageTypeMissing, {}, With::Nothing, "не указан тип после /t"},
    {K::RegUsageDataMissing, {}, With::Nothing, "не указан текст после /d"},
    {K::RegUsageSwitchTwice, {"x1"}, With::Nothing, "параметр \"x1\" указан дважды"},
    {K::RegUsageSwitchUnknown, {"x1"}, With::Nothing, "неизвестный параметр \"x1\""},
    {K::RegUsageTypeUnknown, {"x1"}, With::Nothing, "неизвестный тип \"x1\""},
    {K::RegKeyNotFound, {"x1"}, With::Nothing, "раздел реестра \"x1\" не найден"},
    {K::RegValueNotFound,
     {"x1", "x2"},
     With::Nothing,
     "значение \"x1\" в разделе реестра \"x2\" не найдено"},
    {K::RegDefaultValueNotFound,
     {"x1"},
     With::Nothing,
     "значение (По умолчанию) в разделе реестра \"x1\" не найдено"},
};

Error Made(const Row& row) {
    switch (row.with) {
        case With::System:
            return Error(row.kind, row.arguments, ErrnoError(ENOENT));
        case With::Cause:
            return Error(row.kind, row.arguments, Error(ErrorKind::NotAnInteger, {"c"}));
        case With::Nothing:
            break;
    }
    return Error(row.kind, row.arguments);
}

TEST(RussianMessages, EveryKindHasItsText) {
    std::set<ErrorKind> inTable;
    for (const Row& row : kRows) {
        SCOPED_TRACE(ErrorKindName(row.kind));
        EXPECT_TRUE(inTable.insert(row.kind).second) << "twice in the table";
        EXPECT_EQ(RussianMessages().Text(Made(row)), row.text);
    }
    for (const ErrorKind kind : kAllErrorKinds) {
        EXPECT_TRUE(inTable.contains(kind)) << ErrorKindName(kind) << " has no row";
    }
}

// The texts around the errors in the command-line programs' reports.
TEST(RussianMessages, ReportTextsAreTheProgramsOwn) {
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
        {ReportText::ErrorLine, {"x"}, "Ошибка: x"},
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
    for (const auto& row : rows) {
        EXPECT_EQ(RussianMessages().Text(row.text, row.arguments), row.expected);
    }
}

// The texts nest as the errors do, and what() stays a developer's rendering without the user's
// words.
TEST(RussianMessages, CausesNestAndWhatStaysPlain) {
    const Error bmp(ErrorKind::BmpDamaged, {"/pics/sea.bmp"},
                    Error(ErrorKind::BmpPlanesInvalid, {"3"}));
    EXPECT_EQ(RussianMessages().Text(bmp),
              "Файл \"/pics/sea.bmp\" не является правильным рисунком BMP: число плоскостей 3 "
              "(должно быть 1)");
    EXPECT_EQ(std::string(bmp.what()),
              "BmpDamaged(\"/pics/sea.bmp\"; cause: BmpPlanesInvalid(\"3\"))");
    const Error open(ErrorKind::FileOpenFailed, {"/pics/sea.bmp"}, ErrnoError(EACCES));
    EXPECT_EQ(RussianMessages().Text(open),
              "Не удаётся открыть файл \"/pics/sea.bmp\": нет доступа");
    EXPECT_EQ(std::string(open.what()),
              "FileOpenFailed(\"/pics/sea.bmp\"; system: generic " + std::to_string(EACCES) + ")");
}

}  // namespace
}  // namespace lumora
