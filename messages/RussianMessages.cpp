/*
 * Supplies the Russian wording of the program's messages through one MessageCatalogue object. A
 * private subclass maps each ErrorKind and each ReportText to a pattern string, and maps a
 * std::error_code to a reason sentence. RussianMessages hands out a single function-local
 * instance, so every caller shares the same catalogue and no setup call is needed first. Patterns
 * are string literals returned as std::string_view and carry numbered fields such as {1} and named
 * fields {system} and {cause}; patterns that start in lower case read as clauses that fit inside
 * another pattern's {cause}. The catalogue only picks the text: no field is filled here.
 */
#include "messages/RussianMessages.h"

#include "messages/ErrnoText.h"
#include "platform/SystemErrorText.h"

namespace lumora {
namespace {

// Lives in an unnamed namespace, so only this file can name or construct it; other code reaches it
// only as a MessageCatalogue reference through RussianMessages. It has no data members, so all its
// behaviour comes from the three overrides.
class Russian final : public MessageCatalogue {
public:
    // The two Pattern overloads share one name: the enum type of the argument picks which table is
    // read.
    std::string_view Pattern(ErrorKind kind) const override;
    std::string_view Pattern(ReportText text) const override;
    // Builds the reason text for a failure code. When ErrnoNumberOf yields a number, the Russian
    // text for that number is used; for any code that yields no number, the result of
    // OwnSystemText is returned instead.
    std::string SystemReason(const std::error_code& code) const override {
        // The if-with-initializer keeps `number` scoped to this branch, and the dereference below
        // is valid only because the optional has just been tested.
        if (const std::optional<int> number = ErrnoNumberOf(code)) {
            return RussianErrnoText(*number);
        }
        return OwnSystemText(code);
    }
};

// Has one case per kind and no default label, so a compiler warning for unhandled enumerators can
// flag a kind added without Russian text. Each returned view points at a string literal, which has
// static storage, so callers may keep the view for the life of the program.
std::string_view Russian::Pattern(ErrorKind kind) const {
    using K = ErrorKind;
    switch (kind) {
        // A pass-through pattern: the whole message is the first field as given, with no Russian
        // wording around it.
        case K::UnforeseenFailure:
            return "{1}";

        // platform: the prefix, files and folders
        case K::DataFolderUnknown:
            // There are two variants so that each platform's message names only the environment
            // variables it actually looks at.
            return "Не удаётся найти папку данных: не заданы LUMORA_PREFIX, XDG_DATA_HOME и HOME";
        case K::DataFolderUnknownOnWindows:
            return "Не удаётся найти папку данных: не заданы LUMORA_PREFIX и LOCALAPPDATA";
        case K::FileNameNotUtf8:
            return "Имя файла \"{1}\" не в кодировке UTF-8";
        case K::FileNameNotUtf16:
            return "Имя файла \"{1}\" не в кодировке UTF-16";
        case K::FileOpenFailed:
            // Patterns that end in {system} put the reason text last, after a colon, e.g. the text
            // SystemReason produces for the failing call.
            return "Не удаётся открыть файл \"{1}\": {system}";
        case K::FileNotRegular:
            return "Не удаётся открыть файл \"{1}\": это не обычный файл";
        case K::FileReadFailed:
            return "Не удаётся прочитать файл \"{1}\": {system}";
        case K::FileWriteFailed:
            return "Не удаётся записать файл \"{1}\": {system}";
        case K::FileSizeUnknown:
            return "Не удаётся узнать размер файла \"{1}\": {system}";
        case K::FileTooLarge:
            // {1} is the file, {2} its size and {3} the read limit, both in bytes. With 70 and 64
            // the tail reads "70 байт, а читается не больше 64".
            return "Файл \"{1}\" слишком велик: {2} байт, а читается не больше {3}";
        case K::PrefixLockTimedOut:
            // Adjacent literals join into one string at compile time, so the space at the end of
            // the first piece is what keeps "не" and "изменено" apart. {2} is a count of seconds
            // ("с").
            return "Другая программа Lumora держит блокировку \"{1}\" дольше {2} с: ничего не "
                   "изменено";
        case K::FolderCreateFailed:
            return "Не удаётся создать папку \"{1}\": {system}";
        case K::TextNotUtf8:
            return "Текст не в кодировке UTF-8: \"{1}\"";
        case K::PipeCreateFailed:
            return "Не удаётся создать канал для запуска программы: {system}";

        // platform: the registry
        // platform: how a program that was run failed
        case K::ProgramNotGiven:
            // From here to ProgramExitCode the fragments start in lower case: they describe how a
            // started program ended and read as clauses joined to other text.
            return "не задана программа для запуска";
        case K::ProgramNotStarted:
            return "не удаётся запустить \"{1}\": {system}";
        case K::ProgramErrorLine:
            // Another pass-through: a single line of the failed program's own output, or similar
            // text, is shown unchanged.
            return "{1}";
        case K::ProgramTimedOut:
            return "остановлена по истечении времени";
        case K::ProgramKilledBySignal:
            return "завершена сигналом {1}";
        case K::ProgramExitCode:
            return "код завершения {1}";
        case K::RegistryOpenFailed:
            // Unlike the key-level patterns, these take the registry's reason as a numbered field
            // {2} rather than through {system}.
            return "Не удаётся открыть реестр \"{1}\": {2}";
        case K::RegistryFailed:
            return "Ошибка реестра \"{1}\": {2}";
        case K::RegistryOutOfMemory:
            return "Не удаётся открыть реестр \"{1}\": нет памяти";
        case K::RegistryKeyFailed:
            return "Ошибка реестра в разделе \"{1}\": {system}";
        case K::RegistryValueNotText:
            // {1} is the value name, {2} the key and {3} the type the value was actually found to
            // have.
            return "Значение \"{1}\" раздела реестра \"{2}\" не строковое ({3})";
        case K::RegistryRootNotDeletable:
            return "Корневой раздел реестра \"{1}\" удалить нельзя";
        case K::RegistryKeyMissing:
            return "Раздел реестра \"{1}\" не существует";
        case K::RegistryKeyNameInvalid:
            return "Неверное имя раздела реестра \"{1}\"";
        case K::RegistryKeyPathEmptyName:
            return "Неверный путь раздела реестра \"{1}\": пустое имя раздела";
        case K::RegistryValueNameInvalid:
            return "Неверное имя значения реестра \"{1}\"";
        case K::RegistryValueTypeUnknown:
            // The parenthesis lists the three value types this message calls accepted; if another
            // type becomes accepted, this text must change too.
            return "Неизвестный тип \"{1}\" значения реестра \"{2}\" (допустимы REG_SZ, "
                   "REG_EXPAND_SZ, REG_DWORD)";
        case K::RegistryDwordInvalid:
            // 4294967295 is 2^32 − 1, the largest number an unsigned 32-bit REG_DWORD holds. {1}
            // is the value name and {2} the rejected text.
            return "Значение реестра \"{1}\" типа REG_DWORD должно быть числом от 0 до 4294967295, "
                   "а не \"{2}\"";
        case K::RegistryValueTextInvalid:
            // A single sentence covers two separate rejections: text that is not valid UTF-8 and
            // text holding a zero character.
            return "Текст значения реестра \"{1}\" не в кодировке UTF-8 или содержит нулевой "
                   "символ";

        // platform/desktop: the desktop bridge
        case K::DesktopUnsupported:
            // {cause} reads with a lower-case reason such as DesktopNotSupported, and {1} with
            // what was detected. The list of supported desktops is fixed text and appears again in
            // the next pattern, so both must be edited together.
            return "Не удаётся сменить обои: {cause} ({1}). Поддерживаются GNOME, Ubuntu, Budgie, "
                   "Unity, Cinnamon, MATE, XFCE, KDE Plasma, LXQt, sway и X11 без рабочего стола";
        case K::DesktopUnsupportedWithoutSession:
            // Same desktop list word for word as DesktopUnsupported; here the parenthesis names
            // the three unset variables instead of taking a field.
            return "Не удаётся сменить обои: {cause} (не заданы XDG_CURRENT_DESKTOP, DISPLAY и "
                   "WAYLAND_DISPLAY). Поддерживаются GNOME, Ubuntu, Budgie, Unity, Cinnamon, MATE, "
                   "XFCE, KDE Plasma, LXQt, sway и X11 без рабочего стола";
        case K::DesktopNotSupported:
            return "рабочий стол \"{1}\" не поддерживается";
        case K::DesktopWithoutDisplay:
            return "не задан DISPLAY: без дисплея X обои показать негде";
        case K::NoGraphicalSession:
            return "нет графического сеанса";
        case K::DesktopNotRecognised:
            return "рабочий стол не распознан";
        case K::WallpaperFileMissing:
            // {2} is the registry key whose "Wallpaper" value named the missing file {1}.
            return "Не удаётся сменить обои: файла \"{1}\" нет (его называет значение "
                   "\"Wallpaper\" раздела \"{2}\")";
        case K::WallpaperNotApplied:
            return "Не удаётся сменить обои на \"{1}\": {system}";
        case K::WallpaperCopyFailed:
            // {1} is the source picture and {2} the copy that could not be created, followed by
            // the system reason.
            return "Не удаётся передать рабочему столу картинку \"{1}\": копия \"{2}\" не "
                   "создаётся: {system}";
        case K::PlasmaFailed:
            return "Не удаётся показать обои на рабочем столе KDE Plasma: {cause}";
        case K::PlasmaPathNotUri:
            return "путь \"{1}\" не переводится в URI";
        case K::PlasmaScriptFailed:
            // A fragment can itself carry {cause}, so reasons nest more than one level deep, for
            // example PlasmaFailed holding PlasmaScriptFailed holding a deeper reason.
            return "plasmashell не выполнил сценарий: {cause}";
        case K::PlasmaNoDesktop:
            return "plasmashell запущен, но ещё не создал рабочий стол ни на одном экране";
        case K::XfconfFailed:
            return "Не удаётся сохранить обои в настройках XFCE (xfconf-query): {cause}";
        case K::CommandLineDesktopFailed:
            return "Не удаётся показать обои на рабочем столе {1} ({2}): {cause}";
        case K::DesktopServiceNotRunning:
            // {1} is the desktop, {2} the service name and {3} the seconds waited before giving
            // up.
            return "Не удаётся показать обои на рабочем столе {1}: его служба {2} не ответила за "
                   "{3} с ({cause})";
        case K::DesktopSettingNotKept:
            // {1} is the setting and {2} the value read back straight after writing it; a mismatch
            // means the write did not stick.
            return "параметр \"{1}\" после записи читается как \"{2}\": рабочий стол не сохранил "
                   "изменение";
        case K::HyprpaperUnreachable:
            return "Не удаётся связаться с hyprpaper по \"{1}\": {system}";
        case K::HyprpaperRefused:
            return "hyprpaper не принял \"{1}\": его ответ \"{2}\"";
        case K::LockScreenNotShown:
            return "Не удаётся показать картинку на экране блокировки {1}: {cause}";
        case K::UserConfigFolderUnknown:
            return "Не удаётся найти папку настроек пользователя: не задана ни XDG_CONFIG_HOME, ни "
                   "HOME";
        case K::GSettingsFailed:
            return "Не удаётся сохранить обои в настройках {1} ({2}): {cause}";
        case K::GSettingsSchemaMissing:
            return "в системе нет этой схемы GSettings";
        case K::GSettingsDconfWithoutBus:
            // dconf is named because GSettings writes go through it over the session bus; without
            // that bus address there is nowhere to send them.
            return "нет сеансовой шины D-Bus (не задан DBUS_SESSION_BUS_ADDRESS), без неё dconf "
                   "ничего не запишет";
        case K::GSettingsKeyNotWritable:
            return "ключ \"{1}\" закрыт для записи";
        case K::GSettingsPathNotUri:
            return "путь \"{1}\" не переводится в URI: {2}";
        case K::X11Failed:
            return "Не удаётся показать обои на экране X11: {cause}";
        case K::X11AtomUnanswered:
            return "сервер не ответил на запрос атома {1}";
        case K::X11ScreenNotTrueColor:
            return "экран глубиной {1} бит не хранит цвета как 24-битный TrueColor";
        case K::X11PixmapRefused:
            // The X11 refusals carry the server's numeric error code in {1}, shown as a number
            // only.
            return "создание картинки фона отклонено сервером (код ошибки {1})";
        case K::X11BackgroundRefused:
            return "установка фона отклонено сервером (код ошибки {1})";
        case K::X11DisplayUnreachable:
            return "нет связи с дисплеем \"{1}\"";
        case K::X11ScreenMissing:
            return "нет экрана номер {1}";
        case K::SessionBusMissing:
            return "нет сеансовой шины D-Bus (не задан DBUS_SESSION_BUS_ADDRESS)";
        case K::SessionBusUnreachable:
            return "сеансовая шина D-Bus недоступна: {1}";
        case K::SessionBusCallFailed:
            // Pass-through: the bus call's own error text is shown unchanged.
            return "{1}";
        case K::SessionBusAddressUnusable:
            return "адрес сеансовой шины D-Bus \"{1}\" не называет сокета Unix";
        case K::SessionBusConnectFailed:
            return "не удаётся подключиться к сеансовой шине D-Bus по адресу \"{1}\": {system}";
        case K::SessionBusRefused:
            return "сеансовая шина D-Bus отказала в подключении: \"{1}\"";
        case K::SessionBusClosed:
            return "сеансовая шина D-Bus закрыла соединение";
        case K::SessionBusSilent:
            return "сеансовая шина D-Bus не ответила за {1} с";
        case K::SessionBusMessageMalformed:
            return "сеансовая шина D-Bus прислала искажённое сообщение";
        case K::SessionBusCallRefused:
            return "сеансовая шина D-Bus отклонила вызов: {1}: {2}";
        case K::GioMissing:
            return "не удаётся загрузить библиотеку GIO ({1}): {2}";
        case K::AutostartPathWithLineBreak:
            // A line break in the path is refused because the autostart entry would be split
            // across lines.
            return "Путь \"{1}\" содержит перевод строки: его нельзя записать в элемент "
                   "автозапуска";
        case K::AutostartFolderUnknown:
            return "Не удаётся найти папку автозапуска: не заданы XDG_CONFIG_HOME и HOME";

        // platform/desktop: the session's monitors, and the JSON swaymsg prints
        case K::MonitorsWithoutSession:
            return "Не удаётся узнать мониторы: не задан DISPLAY (не заданы XDG_CURRENT_DESKTOP, "
                   "DISPLAY и WAYLAND_DISPLAY)";
        case K::MonitorsWithoutDisplay:
            return "Не удаётся узнать мониторы: не задан DISPLAY ({1})";
        case K::MonitorsDisplayUnreachable:
            return "Не удаётся узнать мониторы: нет связи с дисплеем X \"{1}\"";
        case K::MonitorsScreenMissing:
            return "Не удаётся узнать мониторы: на дисплее X \"{1}\" нет экрана номер {2}";
        case K::SwayOutputsFailed:
            return "Не удаётся узнать мониторы sway ({1}): {cause}";
        case K::SessionWaitFailed:
            return "Не удаётся ждать событий сеанса: {system}";
        case K::SwayOutputsMalformed:
            // {1} is the program that printed the output, quoted in {2}. {cause} reads with the
            // lower-case Sway fragments below; with SwayOutputsNotAList it reads "… вывел не
            // список выводов (вывод: …)".
            return "Не удаётся узнать мониторы sway: {1} вывел {cause} (вывод: \"{2}\")";
        case K::SwayOutputsNotJson:
            // Nests once more: its own {cause} can take a JSON reason such as JsonProblemAt.
            return "не JSON: {cause}";
        case K::SwayOutputsNotAList:
            return "не список выводов";
        case K::SwayOutputWithoutNameOrRect:
            return "вывод без имени или без \"rect\" из целых x, y, width, height";
        case K::SwayOutputWithoutSize:
            return "вывод \"{1}\" без размера";
        case K::SwayNoActiveOutput:
            return "ни одного включённого вывода";
        case K::WaylandUnreachable:
            return "Нет связи с композитором Wayland \"{1}\": {system}";
        case K::WaylandConnectionClosed:
            return "композитор Wayland закрыл соединение";
        case K::WaylandCompositorError:
            return "композитор Wayland отклонил запрос (ошибка {1}: {2})";
        case K::WaylandMessageMalformed:
            return "композитор Wayland прислал сообщение, которое Lumora не может прочитать";
        case K::WaylandNoOutput:
            return "композитор Wayland не сообщил ни одного вывода с режимом";
        case K::SwaybgMissing:
            return "swaybg не установлен: в {1} Lumora показывает обои через swaybg (пакет Debian "
                   "\"swaybg\")";
        case K::SwaybgEnded:
            return "swaybg не смог показать обои в {1}: {2}";
        case K::JsonProblemAt:
            // With JsonExpectedColon in {cause} and 12 in {1}, the text reads `ожидалось ":" в
            // позиции 12`.
            return "{cause} в позиции {1}";
        case K::JsonProblemAtEnd:
            // This variant has no position field, because the problem is that the text ran out.
            return "{cause}: текст кончился";
        case K::JsonTrailingText:
            return "лишний текст после значения";
        case K::JsonExpectedWord:
            return "ожидалось \"{1}\"";
        case K::JsonTooDeep:
            // {1} is the nesting depth limit that was exceeded.
            return "вложенность глубже {1}";
        case K::JsonExpectedValue:
            return "ожидалось значение";
        case K::JsonExpectedName:
            return "ожидалось имя в кавычках";
        case K::JsonExpectedColon:
            return "ожидалось \":\"";
        case K::JsonExpectedCommaOrBrace:
            return "ожидалось \",\" или \"}\"";
        case K::JsonExpectedCommaOrBracket:
            return "ожидалось \",\" или \"]\"";
        case K::JsonBadNumber:
            return "неверное число";
        case K::JsonBadUnicodeEscape:
            return "неверная escape-последовательность \\u";
        case K::JsonControlCharacter:
            return "управляющий символ в строке";
        case K::JsonIncompleteSurrogate:
            return "неполная суррогатная пара \\u";
        case K::JsonBadEscape:
            return "неверная escape-последовательность";
        case K::JsonUnclosedString:
            return "незакрытая строка";

        // imaging
        case K::JpegDecodeFailed:
            // {2} carries the decoder's own message, kept untranslated; the three narrower JPEG
            // patterns below also keep it in parentheses.
            return "Не удаётся декодировать JPEG \"{1}\": {2}";
        case K::JpegNotJpeg:
            return "Не удаётся прочитать картинку \"{1}\": это не файл JPEG (декодер: {2})";
        case K::JpegCutShort:
            return "Не удаётся прочитать картинку \"{1}\": файл JPEG оборван, возможно, он "
                   "загружен не полностью (декодер: {2})";
        case K::JpegUnsupported:
            return "Не удаётся прочитать картинку \"{1}\": такой вид JPEG не поддерживается "
                   "(декодер: {2})";
        case K::PictureTypeUnknown:
            return "Не удаётся прочитать размер картинки \"{1}\": это не файл .bmp или .jpg";
        case K::BmpDamaged:
            // {cause} reads with the BMP fragments that follow; the four BmpEndsIn* patterns are
            // bare nouns that name a part of the file.
            return "Файл \"{1}\" не является правильным рисунком BMP: {cause}";
        case K::BmpEndsInHeader:
            return "заголовок";
        case K::BmpEndsInMasks:
            return "битовые маски";
        case K::BmpEndsInPalette:
            return "палитра";
        case K::BmpEndsInPixels:
            return "данные точек";
        case K::BmpRleCut:
            return "данные RLE обрываются до метки конца рисунка";
        case K::BmpBitsPerPixelInvalid:
            return "недопустимое число бит на точку: {1}";
        case K::BmpRle8Bits:
            // RLE8 needs 8 bits per point and RLE4 needs 4; {1} is the bit count the header
            // declared.
            return "сжатие RLE8 при {1} бит на точку (нужно 8)";
        case K::BmpRle4Bits:
            return "сжатие RLE4 при {1} бит на точку (нужно 4)";
        case K::BmpHuffmanUnsupported:
            return "сжатие Хаффмана OS/2 не поддерживается";
        case K::BmpMasksBits:
            // Bit masks are accepted only with 16 or 32 bits per point, and the text states
            // exactly those two counts.
            return "битовые маски при {1} бит на точку (нужно 16 или 32)";
        case K::BmpRle24Unsupported:
            return "сжатие RLE24 OS/2 не поддерживается";
        case K::BmpEmbeddedJpeg:
            return "вложенный рисунок JPEG не поддерживается";
        case K::BmpEmbeddedPng:
            return "вложенный рисунок PNG не поддерживается";
        case K::BmpCompressionUnknown:
            return "неизвестный способ сжатия {1}";
        case K::BmpFileTooShort:
            // In these BMP fragments "в файле {1} байт" gives the file's total length in bytes.
            return "файл слишком короткий (в файле {1} байт)";
        case K::BmpSignatureMissing:
            return "нет подписи \"BM\" в начале файла";
        case K::BmpHeaderSizeUnknown:
            return "неизвестный размер заголовка: {1} байт";
        case K::BmpHeaderCut:
            return "файл обрывается внутри заголовка (в файле {1} байт)";
        case K::BmpPlanesInvalid:
            return "число плоскостей {1} (должно быть 1)";
        case K::BmpWidthNegative:
            return "отрицательная ширина {1}";
        case K::BmpRleTopDown:
            return "рисунок со сжатием RLE не может храниться сверху вниз";
        case K::BmpPaletteTooLarge:
            return "заявлена палитра из {1} цветов, которая не помещается в файле (в файле {2} "
                   "байт)";
        case K::BmpPaletteCut:
            return "файл обрывается внутри палитры (в файле {1} байт)";
        case K::BmpDataOffsetInHeader:
            return "смещение данных точек {1} указывает внутрь заголовка";
        case K::BmpDataOffsetPastEnd:
            return "смещение данных точек {1} за концом файла (в файле {2} байт)";
        case K::BmpPixelsCut:
            // {1} is the bytes needed, {2} the start offset and {3} the file length; 1200, 54 and
            // 1000 read "точкам нужно 1200 байт от смещения 54 (в файле 1000 байт)".
            return "файл обрезан: точкам нужно {1} байт от смещения {2} (в файле {3} байт)";
        case K::BmpRowsAllRead:
            return "Все строки рисунка \"{1}\" уже прочитаны";
        case K::BmpWriterClosed:
            return "Файл \"{1}\" уже записан или закрыт";
        case K::BmpWriterRowOutside:
            // Uses six fields: row, first and last point, picture width and height, and file. The
            // en dash and "×" are non-ASCII characters, so their bytes depend on the source
            // encoding and on the compiler's execution character set.
            return "Строка {1} (точки {2}–{3}) вне рисунка {4} × {5} в файле \"{6}\"";
        case K::PictureTooLargeForMemory:
            // {2} and {3} are both given in megabytes (МБ): the memory needed and the limit.
            return "Рисунок \"{1}\" слишком велик: для него нужно {2} МБ памяти, а допускается не "
                   "более {3} МБ";
        case K::JpegEndMarkerMissing:
            return "Не удаётся прочитать картинку \"{1}\": файл JPEG оборван, в его конце нет "
                   "маркера конца картинки (возможно, он загружен не полностью)";
        case K::PictureSizeInvalid:
            // {cause} sits in quotes as the thing whose size is wrong; the *SizeSubject patterns
            // below read as such subjects, and {1} is the size.
            return "\"{cause}\": недопустимый размер рисунка {1}: ширина и высота должны быть "
                   "не меньше 1 точки";
        case K::PictureSizeTooLarge:
            return "\"{cause}\": слишком большой рисунок {1}: допускается не более {2} точек";
        case K::FileSizeSubject:
            return "{1}";
        case K::RasterSizeSubject:
            // {1} and {2} are width and height, joined by a plain "x".
            return "рисунок {1} x {2}";
        case K::ScreenSizeSubject:
            return "экран";
        case K::BestCanvasSizeSubject:
            return "холст для размещения «Лучший вид»";

        // common: numbers and text files
        case K::NotAnInteger:
            return "\"{1}\" — не целое число";
        case K::IntegerOutsideRange:
            // With "abc", 1 and 60 this reads "abc" — не целое число от 1 до 60.
            return "\"{1}\" — не целое число от {2} до {3}";
        case K::TextFileNotUtf8:
            return "Файл \"{1}\" помечен как UTF-8, но содержит недопустимые последовательности "
                   "байтов";
        case K::TextLineWithLineBreak:
            return "Строку \"{1}\" нельзя записать в файл \"{2}\": она содержит перевод строки";
        case K::TextLineNotUtf8:
            return "Строку нельзя записать в файл \"{1}\": она не является текстом UTF-8";

        // rotation
        case K::SchedulePathUnstorable:
            // Names the two characters the stored list cannot hold in a path: "|" and a line
            // break.
            return "Путь \"{1}\" нельзя сохранить в списке: он содержит символ «|» или перевод "
                   "строки";
        case K::BitmapNamesExhausted:
            // {3} is the base name; the message says every "{3}.*.bmp" name in folder {2} is
            // already taken.
            return "Не удаётся выбрать имя для картинки из \"{1}\": в папке \"{2}\" заняты все "
                   "имена вида \"{3}.*.bmp\"";
        case K::PictureNotFittable:
            return "Не удаётся вписать картинку \"{1}\": это не файл .bmp или .jpg";
        case K::SettingMissing:
            // {2} is the section, shown without quotes, that was expected to hold setting {1}.
            return "Параметр \"{1}\" раздела {2} отсутствует";
        case K::SettingInvalid:
            return "Параметр \"{1}\" раздела {2} неверен: {cause}";
        case K::ScheduleLineWithoutPath:
            // {1} is the line number, {2} the schedule file and {3} the offending line.
            return "Строка {1} файла расписания \"{2}\" не содержит пути к картинке и знака «|»: "
                   "\"{3}\"";
        case K::ScheduledPictureMissing:
            return "Не удаётся показать картинку \"{1}\": такого файла нет";
        case K::ScheduleLineMissing:
            return "Строки {1} нет в файле расписания \"{2}\" (строк в нём: {3})";
        case K::WindowsFolderUnknownOnEnable:
            // The on and off variants differ only in the first verb (включить/выключить); the rest
            // is repeated, so the two must be edited together.
            return "Не удаётся включить смену обоев: не известна папка Windows, в которой лежат "
                   "файлы \"System/LumoraPics.ini\" и \"System/Lumora.ini\". Ничего не изменено. "
                   "Перезапустите программу; если ошибка повторится, проверьте значение "
                   "\"SystemRoot\" раздела реестра \"{1}\"";
        case K::WindowsFolderUnknownOnDisable:
            return "Не удаётся выключить смену обоев: не известна папка Windows, в которой лежат "
                   "файлы \"System/LumoraPics.ini\" и \"System/Lumora.ini\". Ничего не изменено. "
                   "Перезапустите программу; если ошибка повторится, проверьте значение "
                   "\"SystemRoot\" раздела реестра \"{1}\"";
        case K::RunKeyMissing:
            return "Не удаётся включить смену обоев: нет раздела реестра \"{1}\", в котором lumo4 "
                   "регистрируется для запуска при входе";
        case K::RotationOff:
            return "Смена обоев выключена: включите её в lumoset («Включить»)";
        case K::StateFileDamaged:
            // {cause} reads with one of the two lower-case state fragments that follow.
            return "Файл состояния смены обоев \"{1}\" повреждён: {cause}. Выключите и снова "
                   "включите смену обоев в lumoset";
        case K::StateActiveLineMissing:
            return "его первая строка не называет следующую строку расписания (\"active=N\")";
        case K::StateMonitorRecordDamaged:
            // The expected record form "строка|файл|буква" has three parts separated by "|"; {1}
            // is the record as found.
            return "картинка монитора записана как \"{1}\", а не как \"строка|файл|буква\"";

        // lumoset
        case K::PictureListRowMissing:
            return "В списке картинок нет строки {1} (строк: {2})";
        case K::ListFileLineWithoutBar:
            return "Файл списка \"{1}\", строка {2}: нет разделителя \"|\", список не загружен";
        case K::PictureNameNotUtf8:
            return "Файл \"{1}\" не добавлен: его имя записано не в кодировке UTF-8";
        case K::ResolutionMissing:
            return "Не удаётся прочитать разрешение экрана: нет значения \"Resolution\" в разделе "
                   "{1}";
        case K::ResolutionInvalid:
            // Expects the value as "ширина,высота" (width,height); {2} is the value found and
            // {cause} says what failed in it.
            return "Не удаётся прочитать разрешение экрана: значение \"Resolution\" раздела {1} "
                   "равно \"{2}\", а нужно «ширина,высота»: {cause}";
        case K::PictureSizeUnknown:
            return "Размер картинки \"{1}\" не определён";

        // the programs' command lines
        case K::ArgumentUnknown:
            // {1} is the argument exactly as typed.
            return "Неизвестный аргумент \"{1}\"";
        case K::CommandMissing:
            return "Не указана команда";
        case K::CommandUnknown:
            return "Неизвестная команда \"{1}\"";

        // lumoreg
        case K::RegKeyTextEmptyName:
            return "Неверный раздел реестра \"{1}\": пустое имя раздела";
        case K::RegValueNameWithLineBreak:
            // The text is split into three literals; because adjacent literals join, the trailing
            // spaces are the only thing separating "не", "может" and "быть".
            return "Имя значения \"{1}\" раздела реестра \"{2}\" содержит перевод строки и не "
                   "может "
                   "быть записано в файл .reg";
        case K::RegKeyNameWithLineBreak:
            return "Имя раздела реестра \"{1}\" содержит перевод строки и не может быть записано в "
                   "файл .reg";
        case K::RegFileNotUtf16:
            return "Файл \"{1}\" повреждён: неверный текст UTF-16";
        case K::RegFileLineInvalid:
            // {1} is the line number and {2} the file; {cause} reads with a RegLine* fragment.
            // With 7, "x.reg" and RegLineEqualsExpected it reads `Неверная строка 7 файла "x.reg":
            // после имени значения ожидался "="`.
            return "Неверная строка {1} файла \"{2}\": {cause}";
        case K::RegLineNotUtf8:
            return "текст не в кодировке UTF-8";
        case K::RegLineUnexpected:
            return "ожидался раздел [...] или значение \"имя\"=...";
        case K::RegLineHeaderExpected:
            return "ожидался заголовок \"{1}\"";
        case K::RegLineKeyUnclosed:
            return "раздел должен заканчиваться на \"]\"";
        case K::RegLineRootUnknown:
            return "неизвестный корневой раздел в \"{1}\" (допустимы HKEY_LOCAL_MACHINE и "
                   "HKEY_CURRENT_USER)";
        case K::RegLineRootDeleted:
            return "корневой раздел удалить нельзя";
        case K::RegLineBadEscape:
            // Each "\\" in the literal is one backslash, so the text shows a backslash in quotes
            // twice.
            return "после \"\\\" ожидался \"\\\" или кавычка";
        case K::RegLineQuoteUnclosed:
            return "нет закрывающей кавычки";
        case K::RegLineValueBeforeKey:
            return "значение до первого раздела [...]";
        case K::RegLineValueInDeletedKey:
            return "значение в удаляемом разделе [-...]";
        case K::RegLineEqualsExpected:
            return "после имени значения ожидался \"=\"";
        case K::RegLineTextAfterQuote:
            return "лишний текст после закрывающей кавычки";
        case K::RegLineTypeUnsupported:
            return "тип значения не поддерживается (допустимы строка, dword:, hex(1):, hex(2):)";
        case K::RegLineValueNameNotUtf8:
            return "имя значения не в кодировке UTF-8";
        case K::RegLineDwordInvalid:
            // Eight hex digits make 32 bits, the size of a dword.
            return "после \"dword:\" ожидалось от 1 до 8 шестнадцатеричных цифр";
        case K::RegLineDataEndsInBackslash:
            return "данные обрываются на \"\\\" в конце файла";
        case K::RegLineBytesExpected:
            // Each byte is two hex digits, with bytes separated by commas, as in the example
            // shown.
            return "ожидались байты вида 4c,00,...";
        case K::RegLineByteExpected:
            return "после запятой ожидался байт";
        case K::RegLineDataNotUtf16:
            return "данные не являются текстом UTF-16";
        case K::RegUsageUnknownCommand:
            // The RegUsage* fragments start in lower case and describe faults in the lumoreg
            // command line.
            return "неизвестная команда \"{1}\"";
        case K::RegUsageKeyRootInvalid:
            return "неверный раздел \"{1}\": он должен начинаться с HKLM или HKCU";
        case K::RegUsageCommandMissing:
            return "не указана команда";
        case K::RegUsageKeyMissing:
            return "не указан раздел";
        case K::RegUsageFileMissing:
            return "не указан файл";
        case K::RegUsageNameMissing:
            return "не указано имя значения после /v";
        case K::RegUsageTypeMissing:
            return "не указан тип после /t";
        case K::RegUsageDataMissing:
            return "не указан текст после /d";
        case K::RegUsageSwitchTwice:
            return "параметр \"{1}\" указан дважды";
        case K::RegUsageSwitchUnknown:
            return "неизвестный параметр \"{1}\"";
        case K::RegUsageTypeUnknown:
            return "неизвестный тип \"{1}\"";
        case K::RegKeyNotFound:
            return "раздел реестра \"{1}\" не найден";
        case K::RegValueNotFound:
            return "значение \"{1}\" в разделе реестра \"{2}\" не найдено";
        case K::RegDefaultValueNotFound:
            // The default value has no name, so the message calls it "(По умолчанию)", the same
            // wording as RegDefaultValueName.
            return "значение (По умолчанию) в разделе реестра \"{1}\" не найдено";
    }
    // Every case above returns, so this line is reached only when `kind` matches no case; "{1}"
    // then shows the first field unchanged, so no message content is lost.
    return "{1}";
}

// Holds the texts for reports, usage and lumoreg output rather than errors, again in a switch with
// no default label.
std::string_view Russian::Pattern(ReportText text) const {
    switch (text) {
        case ReportText::PassedOverLine:
            // {1} is the schedule line whose picture was skipped and {2} the reason.
            return "Картинка строки {1} расписания пропущена: {2}";
        case ReportText::NoGraphicalSession:
            // This full sentence differs from the ErrorKind fragment of the same name: it names
            // the three variables and says when the wallpaper will show.
            return "Нет графического сеанса (не заданы DISPLAY, WAYLAND_DISPLAY и "
                   "XDG_CURRENT_DESKTOP): новые обои будут показаны при следующем входе в систему";
        case ReportText::LogonProgramFailed:
            return "Программа автозапуска завершилась с ошибкой";
        case ReportText::LogonStepFailed:
            return "Не удаётся сменить обои при входе";
        case ReportText::TimedChangeFailed:
            return "Не удаётся сменить обои по расписанию";
        case ReportText::ReshowFailed:
            return "Не удаётся показать обои на изменившихся мониторах";
        case ReportText::SlideshowOnAgain:
            return "Собственное слайд-шоу рабочего стола снова включено";
        case ReportText::SlideshowOffAgain:
            // Starts in lower case, reading as the continuation of another sentence.
            return "оно снова выключено, чтобы остались картинки смены обоев; выключение смены "
                   "обоев в lumoset включит его обратно ({1})";
        case ReportText::ErrorLine:
            // A prefix wrapper: the whole error text goes into {1}.
            return "Ошибка: {1}";
        case ReportText::Lumo4Usage:
            // Unlike most patterns, the usage texts span several lines and end with "\n", so
            // printing them as they are ends the output with a line end. AnswerProgramOptions
            // takes one of them as its `usage` argument.
            return "Использование: lumo4 [--help | --version]\n"
                   "Без аргументов делает один шаг смены обоев: следующая картинка расписания "
                   "становится обоями.\n";
        case ReportText::LogonUsage:
            return "Использование: lumora-logon [--help | --version]\n"
                   "Без аргументов делает то, что делается при входе в систему: запускает "
                   "программы автозапуска (раздел Run реестра) и показывает обои. Пока смена "
                   "обоев включена, остаётся в сеансе: меняет обои через заданное в lumoset "
                   "время и показывает их заново, когда мониторы подключают и отключают.\n";
        case ReportText::LumosetUsage:
            return "Использование: lumoset [--help | --version] [параметры Qt]\n"
                   "Без аргументов открывает окно настройки смены обоев.\n";
        case ReportText::LumoraUsage:
            // Lists the five commands; the last line states that a pause survives next and
            // previous.
            return "Использование: lumora КОМАНДА | --help | --version\n"
                   "Меняет обои между входами в систему:\n"
                   "  next      показывает следующую картинку сейчас, как при входе\n"
                   "  previous  показывает картинку перед текущей; next затем снова показывает "
                   "текущую\n"
                   "  pause     оставляет картинку: ни вход, ни таймер её не меняют\n"
                   "  resume    снимает паузу\n"
                   "  status    сообщает состояние смены обоев, по строке на сведение\n"
                   "next и previous действуют и во время паузы, и пауза остаётся.\n";
        case ReportText::LumoraStillPaused:
            return "Смена обоев остаётся на паузе: при входе будет эта картинка, пока не выполнено "
                   "\"lumora resume\"";
        case ReportText::RegUsage:
            // Each "\\" yields one backslash, so the key appears as HKLM\путь; the listed switches
            // are the ones the RegUsage* errors refer to.
            return "Использование:\n"
                   "  lumoreg query  РАЗДЕЛ [/v ИМЯ | /ve]\n"
                   "  lumoreg add    РАЗДЕЛ [/v ИМЯ | /ve] [/t REG_SZ|REG_EXPAND_SZ|REG_DWORD] "
                   "[/d ДАННЫЕ] [/f]\n"
                   "  lumoreg delete РАЗДЕЛ [/v ИМЯ | /ve] [/f]\n"
                   "  lumoreg export РАЗДЕЛ ФАЙЛ [/y]\n"
                   "  lumoreg import ФАЙЛ\n"
                   "РАЗДЕЛ: HKLM\\путь или HKCU\\путь (или HKEY_LOCAL_MACHINE, "
                   "HKEY_CURRENT_USER).\n"
                   "/ve - значение по умолчанию. Файл .reg пишется в UTF-8; import читает UTF-8 "
                   "и UTF-16LE.\n";
        case ReportText::RegDone:
            // Ends with "\n" like the usage texts, so it prints as a whole line.
            return "Операция успешно завершена.\n";
        case ReportText::RegDefaultValueName:
            return "(По умолчанию)";
    }
    // An unmatched ReportText gives an empty text, unlike the "{1}" pass-through of the ErrorKind
    // overload.
    return "";
}

}  // namespace

// The function-local static is built on the first call, and C++11 makes that happen once even when
// several threads make the first call together. The reference stays valid until static objects are
// destroyed at program exit.
const MessageCatalogue& RussianMessages() {
    static const Russian catalogue;
    return catalogue;
}

}  // namespace lumora
