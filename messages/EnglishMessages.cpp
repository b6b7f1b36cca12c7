/*
 * English wording for every error kind and report text the programs produce, plus English text for
 * system error codes. English implements the MessageCatalogue interface with two Pattern overloads
 * and SystemReason. Each Pattern maps one enumerator to a fixed pattern string. In those patterns,
 * {1}, {2} and so on mark numbered arguments, and {system} and {cause} mark where a system reason
 * or a nested message goes. The class keeps no state, so EnglishMessages hands out one shared
 * instance for the whole process. Callers such as the logon runner pick a summary from ReportText
 * and pair it with a detail built from an Error.
 */
#include "messages/EnglishMessages.h"

#include "messages/ErrnoText.h"
#include "platform/SystemErrorText.h"

namespace lumora {
namespace {

// Final and stateless: every method depends only on its argument, so the single static instance
// returned by EnglishMessages can be shared by every caller.
class English final : public MessageCatalogue {
public:
    std::string_view Pattern(ErrorKind kind) const override;
    std::string_view Pattern(ReportText text) const override;
    // A code that ErrnoNumberOf recognises as an errno value is worded by EnglishErrnoText from
    // that number. Any other code, one that has no errno number, falls back to OwnSystemText.
    std::string SystemReason(const std::error_code& code) const override {
        if (const std::optional<int> number = ErrnoNumberOf(code)) {
            return EnglishErrnoText(*number);
        }
        return OwnSystemText(code);
    }
};

// The switch has no default label, so a compiler that warns on unhandled enumerators flags a new
// ErrorKind left out here. Values outside the enumerators, such as an integer cast to ErrorKind,
// fall through to the return after the switch.
std::string_view English::Pattern(ErrorKind kind) const {
    using K = ErrorKind;
    switch (kind) {
        // The whole message is the first argument, so the text of an unforeseen failure passes
        // through unchanged.
        case K::UnforeseenFailure:
            return "{1}";

        // platform: the prefix, files and folders
        case K::DataFolderUnknown:
            // The three variables are named in the order the text gives them, for the non-Windows
            // build. The next kind lists the two that the Windows build consults.
            return "Cannot find the data folder: none of LUMORA_PREFIX, XDG_DATA_HOME and HOME is "
                   "set";
        case K::DataFolderUnknownOnWindows:
            return "Cannot find the data folder: neither LUMORA_PREFIX nor LOCALAPPDATA is set";
        case K::FileNameNotUtf8:
            return "The file name \"{1}\" is not in UTF-8";
        case K::FileNameNotUtf16:
            return "The file name \"{1}\" is not in UTF-16";
        // This pattern and the other file patterns that end in {system} put the file name in
        // quotes and append the system's reason after a colon.
        case K::FileOpenFailed:
            return "Cannot open the file \"{1}\": {system}";
        case K::FileNotRegular:
            return "Cannot open the file \"{1}\": it is not a regular file";
        case K::FileReadFailed:
            return "Cannot read the file \"{1}\": {system}";
        case K::FileWriteFailed:
            return "Cannot write the file \"{1}\": {system}";
        case K::FileSizeUnknown:
            return "Cannot find out the size of the file \"{1}\": {system}";
        // Three arguments in order: the file name, its size in bytes, and the most that is read.
        case K::FileTooLarge:
            return "The file \"{1}\" is too large: {2} bytes, and at most {3} are read";
        // {1} is the lock's path and {2} a count of seconds. The sentence states that nothing was
        // changed, because the program gave up before acting.
        case K::PrefixLockTimedOut:
            return "Another Lumora program has held the lock \"{1}\" for more than {2} s: nothing "
                   "was changed";
        case K::FolderCreateFailed:
            return "Cannot create the folder \"{1}\": {system}";
        case K::TextNotUtf8:
            return "The text is not in UTF-8: \"{1}\"";
        case K::PipeCreateFailed:
            return "Cannot create a pipe to start a program: {system}";

        // platform: the registry
        // platform: how a program that was run failed
        case K::ProgramNotGiven:
            // The program-failure patterns start in lower case and name no program. main.cpp
            // reports each failed logon program as the quoted program name, a colon, and this
            // text. For example, a program "x" that exits with 3 reads "\"x\": exit code 3".
            return "no program to start is given";
        case K::ProgramNotStarted:
            return "cannot start \"{1}\": {system}";
        case K::ProgramErrorLine:
            return "{1}";
        case K::ProgramTimedOut:
            return "stopped when its time ran out";
        case K::ProgramKilledBySignal:
            return "ended by signal {1}";
        case K::ProgramExitCode:
            return "exit code {1}";
        case K::RegistryOpenFailed:
            // {2} here is a ready-made text, not {system}, so the reason comes from the registry's
            // own store rather than from errno.
            return "Cannot open the registry \"{1}\": {2}";
        case K::RegistryFailed:
            return "Registry error \"{1}\": {2}";
        case K::RegistryOutOfMemory:
            return "Cannot open the registry \"{1}\": out of memory";
        case K::RegistryKeyFailed:
            return "Registry error in the key \"{1}\": {system}";
        case K::RegistryValueNotText:
            // {3} is put in parentheses after the key, giving the kind the value actually has.
            return "The value \"{1}\" of the registry key \"{2}\" is not a string ({3})";
        case K::RegistryRootNotDeletable:
            return "The registry root key \"{1}\" cannot be deleted";
        case K::RegistryKeyMissing:
            return "The registry key \"{1}\" does not exist";
        case K::RegistryKeyNameInvalid:
            return "Invalid registry key name \"{1}\"";
        case K::RegistryKeyPathEmptyName:
            return "Invalid registry key path \"{1}\": a key name is empty";
        case K::RegistryValueNameInvalid:
            return "Invalid registry value name \"{1}\"";
        case K::RegistryValueTypeUnknown:
            return "Unknown type \"{1}\" of the registry value \"{2}\" (REG_SZ, REG_EXPAND_SZ and "
                   "REG_DWORD are allowed)";
        case K::RegistryDwordInvalid:
            // The upper bound is the largest unsigned 32-bit number, the range a REG_DWORD holds.
            // {2} is the text that failed to parse.
            return "The REG_DWORD registry value \"{1}\" must be a number from 0 to 4294967295, "
                   "not \"{2}\"";
        case K::RegistryValueTextInvalid:
            return "The text of the registry value \"{1}\" is not in UTF-8 or contains a null "
                   "character";

        // platform/desktop: the desktop bridge
        case K::DesktopUnsupported:
            // {cause} takes a nested message such as the lower-case desktop patterns below, and
            // {1} adds a detail in parentheses. The list of supported desktops is part of the
            // fixed text.
            return "Cannot change the wallpaper: {cause} ({1}). The supported desktops are GNOME, "
                   "Ubuntu, "
                   "Budgie, Unity, Cinnamon, MATE, XFCE, KDE Plasma, LXQt, sway and X11 without a "
                   "desktop";
        case K::DesktopUnsupportedWithoutSession:
            // This variant names the three environment variables itself instead of taking {1}, for
            // the case where none of them is set.
            return "Cannot change the wallpaper: {cause} (none of XDG_CURRENT_DESKTOP, DISPLAY and "
                   "WAYLAND_DISPLAY is set). The supported desktops are GNOME, Ubuntu, Budgie, "
                   "Unity, Cinnamon, "
                   "MATE, XFCE, KDE Plasma, LXQt, sway and X11 without a desktop";
        case K::DesktopNotSupported:
            // This pattern and the next few are lower-case fragments with no subject. They read as
            // the {cause} of a longer desktop message rather than standing alone.
            return "the desktop \"{1}\" is not supported";
        case K::DesktopWithoutDisplay:
            return "DISPLAY is not set: without an X display there is nowhere to show the "
                   "wallpaper";
        case K::NoGraphicalSession:
            return "no graphical session";
        case K::DesktopNotRecognised:
            return "the desktop is not recognised";
        case K::WallpaperFileMissing:
            return "Cannot change the wallpaper: the file \"{1}\" does not exist (the value "
                   "\"Wallpaper\" of the key \"{2}\" names it)";
        case K::WallpaperNotApplied:
            return "Cannot change the wallpaper to \"{1}\": {system}";
        case K::WallpaperCopyFailed:
            return "Cannot pass the picture \"{1}\" to the desktop: the copy \"{2}\" cannot be "
                   "created: {system}";
        case K::PlasmaFailed:
            return "Cannot show the wallpaper on the KDE Plasma desktop: {cause}";
        case K::PlasmaPathNotUri:
            return "the path \"{1}\" cannot be turned into a URI";
        case K::PlasmaScriptFailed:
            return "plasmashell did not run the script: {cause}";
        case K::PlasmaNoDesktop:
            return "plasmashell runs but has no desktop on a screen yet";
        case K::XfconfFailed:
            return "Cannot save the wallpaper in the XFCE settings (xfconf-query): {cause}";
        case K::CommandLineDesktopFailed:
            return "Cannot show the wallpaper on the {1} desktop ({2}): {cause}";
        case K::DesktopServiceNotRunning:
            return "Cannot show the wallpaper on the {1} desktop: its service {2} did not answer "
                   "within {3} s ({cause})";
        case K::DesktopSettingNotKept:
            // {1} is the setting's name and {2} the value read back after writing it, so the user
            // sees what the desktop kept instead.
            return "the setting \"{1}\" reads \"{2}\" after it was written: the desktop did not "
                   "keep the change";
        case K::HyprpaperUnreachable:
            return "Cannot reach hyprpaper at \"{1}\": {system}";
        case K::HyprpaperRefused:
            return "hyprpaper did not take \"{1}\": it answered \"{2}\"";
        case K::LockScreenNotShown:
            return "Cannot show the picture on the {1} lock screen: {cause}";
        case K::UserConfigFolderUnknown:
            return "Cannot find the folder of the user's settings: neither XDG_CONFIG_HOME nor "
                   "HOME is set";
        case K::GSettingsFailed:
            return "Cannot save the wallpaper in the {1} settings ({2}): {cause}";
        case K::GSettingsSchemaMissing:
            return "the system has no such GSettings schema";
        case K::GSettingsDconfWithoutBus:
            // A fragment for a GSettings {cause}: the sentence explains that dconf needs the
            // session bus, not only that the variable is unset.
            return "no D-Bus session bus (DBUS_SESSION_BUS_ADDRESS is not set), without it dconf "
                   "writes nothing";
        case K::GSettingsKeyNotWritable:
            return "the key \"{1}\" is not writable";
        case K::GSettingsPathNotUri:
            return "the path \"{1}\" cannot be turned into a URI: {2}";
        case K::X11Failed:
            return "Cannot show the wallpaper on the X11 screen: {cause}";
        case K::X11AtomUnanswered:
            return "the server did not answer the request for the atom {1}";
        case K::X11ScreenNotTrueColor:
            return "a screen of depth {1} bits does not keep colours as 24-bit TrueColor";
        case K::X11PixmapRefused:
            return "the server refused to create the background picture (error code {1})";
        case K::X11BackgroundRefused:
            return "the server refused to set the background (error code {1})";
        case K::X11DisplayUnreachable:
            return "cannot connect to the display \"{1}\"";
        case K::X11ScreenMissing:
            return "there is no screen number {1}";
        case K::SessionBusMissing:
            // The session-bus patterns are lower-case fragments, so they fit after the colon of a
            // desktop or service message. SessionBusCallFailed passes its argument through
            // unchanged.
            return "no D-Bus session bus (DBUS_SESSION_BUS_ADDRESS is not set)";
        case K::SessionBusUnreachable:
            return "the D-Bus session bus cannot be reached: {1}";
        case K::SessionBusCallFailed:
            return "{1}";
        case K::SessionBusAddressUnusable:
            return "the D-Bus session bus address \"{1}\" names no Unix socket";
        case K::SessionBusConnectFailed:
            return "cannot connect to the D-Bus session bus at \"{1}\": {system}";
        case K::SessionBusRefused:
            return "the D-Bus session bus refused the connection: \"{1}\"";
        case K::SessionBusClosed:
            return "the D-Bus session bus closed the connection";
        case K::SessionBusSilent:
            // {1} is a number of seconds, written before a bare "s".
            return "the D-Bus session bus did not answer within {1} s";
        case K::SessionBusMessageMalformed:
            return "the D-Bus session bus sent a malformed message";
        case K::SessionBusCallRefused:
            return "the D-Bus session bus refused the call: {1}: {2}";
        case K::GioMissing:
            return "the GIO library ({1}) cannot be loaded: {2}";
        case K::AutostartPathWithLineBreak:
            // An autostart entry is line-based text, which is why a path with a line break is
            // refused.
            return "The path \"{1}\" contains a line break: it cannot be written into an autostart "
                   "entry";
        case K::AutostartFolderUnknown:
            return "Cannot find the autostart folder: neither XDG_CONFIG_HOME nor HOME is set";

        // platform/desktop: the session's monitors, and the JSON swaymsg prints
        case K::MonitorsWithoutSession:
            return "Cannot find out the monitors: DISPLAY is not set (none of XDG_CURRENT_DESKTOP, "
                   "DISPLAY and WAYLAND_DISPLAY is set)";
        case K::MonitorsWithoutDisplay:
            return "Cannot find out the monitors: DISPLAY is not set ({1})";
        case K::MonitorsDisplayUnreachable:
            return "Cannot find out the monitors: cannot connect to the X display \"{1}\"";
        case K::MonitorsScreenMissing:
            return "Cannot find out the monitors: the X display \"{1}\" has no screen number {2}";
        case K::SwayOutputsFailed:
            return "Cannot find out the sway monitors ({1}): {cause}";
        case K::SessionWaitFailed:
            // The logon runner's Check throws this kind when poll, inotify or timerfd setup or
            // waiting returns a negative result. The errno it captures fills {system}.
            return "Cannot wait for the session's events: {system}";
        case K::SwayOutputsMalformed:
            return "Cannot find out the sway monitors: {1} printed {cause} (output: \"{2}\")";
        case K::SwayOutputsNotJson:
            return "not JSON: {cause}";
        case K::SwayOutputsNotAList:
            return "not a list of outputs";
        case K::SwayOutputWithoutNameOrRect:
            return "an output without a name or without a \"rect\" of integer x, y, width, height";
        case K::SwayOutputWithoutSize:
            return "the output \"{1}\" has no size";
        case K::SwayNoActiveOutput:
            return "no output is enabled";
        case K::WaylandUnreachable:
            return "Cannot connect to the Wayland compositor at \"{1}\": {system}";
        case K::WaylandConnectionClosed:
            return "the Wayland compositor closed the connection";
        case K::WaylandCompositorError:
            return "the Wayland compositor refused a request (error {1}: {2})";
        case K::WaylandMessageMalformed:
            return "the Wayland compositor sent a message Lumora cannot read";
        case K::WaylandNoOutput:
            return "the Wayland compositor tells of no output with a mode";
        case K::SwaybgMissing:
            return "swaybg is not installed: on {1} Lumora shows the wallpaper through swaybg "
                   "(Debian package \"swaybg\")";
        case K::SwaybgEnded:
            return "swaybg could not show the wallpaper on {1}: {2}";
        case K::JsonProblemAt:
            // The two Json wrappers put a lower-case Json* fragment into {cause} and add where
            // parsing stopped. For example, a missing colon at offset 12 reads "\":\" expected at
            // position 12".
            return "{cause} at position {1}";
        case K::JsonProblemAtEnd:
            return "{cause}: the text ended";
        case K::JsonTrailingText:
            return "extra text after the value";
        case K::JsonExpectedWord:
            return "\"{1}\" expected";
        case K::JsonTooDeep:
            // {1} is the nesting limit the parser enforces, not the depth it found.
            return "nested deeper than {1}";
        case K::JsonExpectedValue:
            return "a value expected";
        case K::JsonExpectedName:
            return "a name in quotes expected";
        case K::JsonExpectedColon:
            return "\":\" expected";
        case K::JsonExpectedCommaOrBrace:
            return "\",\" or \"}\" expected";
        case K::JsonExpectedCommaOrBracket:
            return "\",\" or \"]\" expected";
        case K::JsonBadNumber:
            return "invalid number";
        case K::JsonBadUnicodeEscape:
            return "invalid escape sequence \\u";
        case K::JsonControlCharacter:
            return "control character in a string";
        case K::JsonIncompleteSurrogate:
            return "incomplete surrogate pair \\u";
        case K::JsonBadEscape:
            return "invalid escape sequence";
        case K::JsonUnclosedString:
            return "unclosed string";

        // imaging
        case K::JpegDecodeFailed:
            return "Cannot decode the JPEG \"{1}\": {2}";
        case K::JpegNotJpeg:
            // The JPEG patterns end with the decoder's own message in parentheses as {2}, so the
            // library's wording is kept next to the English explanation.
            return "Cannot read the picture \"{1}\": it is not a JPEG file (decoder: {2})";
        case K::JpegCutShort:
            return "Cannot read the picture \"{1}\": the JPEG file is cut short, perhaps it was "
                   "not fully downloaded (decoder: {2})";
        case K::JpegUnsupported:
            return "Cannot read the picture \"{1}\": this kind of JPEG is not supported "
                   "(decoder: {2})";
        case K::PictureTypeUnknown:
            return "Cannot read the size of the picture \"{1}\": it is not a .bmp or .jpg file";
        case K::BmpDamaged:
            return "The file \"{1}\" is not a valid BMP picture: {cause}";
        case K::BmpEndsInHeader:
            // The BmpEndsIn* entries are bare nouns naming the part of the file where the data ran
            // out. They are meant to be embedded in a longer BMP message.
            return "header";
        case K::BmpEndsInMasks:
            return "bit masks";
        case K::BmpEndsInPalette:
            return "palette";
        case K::BmpEndsInPixels:
            return "pixel data";
        case K::BmpRleCut:
            // From here the Bmp* entries are lower-case reasons. They are intended for
            // BmpDamaged's {cause}, which already names the file.
            return "the RLE data ends before the end-of-picture mark";
        case K::BmpBitsPerPixelInvalid:
            return "invalid number of bits per pixel: {1}";
        case K::BmpRle8Bits:
            return "RLE8 compression at {1} bits per pixel (8 needed)";
        case K::BmpRle4Bits:
            return "RLE4 compression at {1} bits per pixel (4 needed)";
        case K::BmpHuffmanUnsupported:
            return "OS/2 Huffman compression is not supported";
        case K::BmpMasksBits:
            return "bit masks at {1} bits per pixel (16 or 32 needed)";
        case K::BmpRle24Unsupported:
            return "OS/2 RLE24 compression is not supported";
        case K::BmpEmbeddedJpeg:
            return "an embedded JPEG picture is not supported";
        case K::BmpEmbeddedPng:
            return "an embedded PNG picture is not supported";
        case K::BmpCompressionUnknown:
            return "unknown compression {1}";
        case K::BmpFileTooShort:
            return "the file is too short ({1} bytes in the file)";
        case K::BmpSignatureMissing:
            return "no \"BM\" signature at the start of the file";
        case K::BmpHeaderSizeUnknown:
            return "unknown header size: {1} bytes";
        case K::BmpHeaderCut:
            return "the file ends inside the header ({1} bytes in the file)";
        case K::BmpPlanesInvalid:
            return "{1} planes (must be 1)";
        case K::BmpWidthNegative:
            return "negative width {1}";
        case K::BmpRleTopDown:
            return "an RLE-compressed picture cannot be stored top-down";
        case K::BmpPaletteTooLarge:
            return "a palette of {1} colours is declared, which does not fit in the file ({2} "
                   "bytes in the file)";
        case K::BmpPaletteCut:
            return "the file ends inside the palette ({1} bytes in the file)";
        case K::BmpDataOffsetInHeader:
            return "the pixel data offset {1} points inside the header";
        case K::BmpDataOffsetPastEnd:
            return "the pixel data offset {1} is past the end of the file ({2} bytes in the file)";
        case K::BmpPixelsCut:
            return "the file is cut short: the pixels need {1} bytes from offset {2} ({3} bytes in "
                   "the file)";
        case K::BmpRowsAllRead:
            return "All rows of the picture \"{1}\" have already been read";
        case K::BmpWriterClosed:
            return "The file \"{1}\" has already been written or closed";
        case K::BmpWriterRowOutside:
            // This pattern takes six arguments in order: the row, the first and last pixel, the
            // picture's width and height, and the file. It contains non-ASCII characters (an en
            // dash and a multiplication sign).
            return "Row {1} (pixels {2}–{3}) is outside the {4} × {5} picture in the file \"{6}\"";
        case K::PictureTooLargeForMemory:
            // {2} and {3} are both in megabytes: the memory needed and the allowed maximum.
            return "The picture \"{1}\" is too large: it needs {2} MB of memory, and at most {3} "
                   "MB is allowed";
        case K::JpegEndMarkerMissing:
            return "Cannot read the picture \"{1}\": the JPEG file is cut short, it has no "
                   "end-of-picture marker (perhaps it was not fully downloaded)";
        case K::PictureSizeInvalid:
            // {cause} sits in quotes as the subject. The four *Subject patterns below name what
            // was measured (a file, a raster, the screen, the best-view canvas), so one message
            // covers all four.
            return "\"{cause}\": invalid picture size {1}: width and height must be at least 1 "
                   "pixel";
        case K::PictureSizeTooLarge:
            return "\"{cause}\": the picture {1} is too large: at most {2} pixels are allowed";
        case K::FileSizeSubject:
            return "{1}";
        case K::RasterSizeSubject:
            return "picture {1} x {2}";
        case K::ScreenSizeSubject:
            return "screen";
        case K::BestCanvasSizeSubject:
            return "canvas for the \"Best view\" placement";

        // common: numbers and text files
        case K::NotAnInteger:
            return "\"{1}\" is not an integer";
        case K::IntegerOutsideRange:
            // {2} and {3} are the inclusive bounds of the allowed range.
            return "\"{1}\" is not a whole number from {2} to {3}";
        case K::TextFileNotUtf8:
            return "The file \"{1}\" is marked as UTF-8 but contains invalid byte sequences";
        case K::TextLineWithLineBreak:
            return "The line \"{1}\" cannot be written to the file \"{2}\": it contains a line "
                   "break";
        case K::TextLineNotUtf8:
            return "A line cannot be written to the file \"{1}\": it is not UTF-8 text";

        // rotation
        case K::SchedulePathUnstorable:
            // The list stores paths separated by "|" one per line, which is why those two
            // characters cannot appear in a stored path.
            return "The path \"{1}\" cannot be saved in the list: it contains the character \"|\" "
                   "or a line break";
        case K::BitmapNamesExhausted:
            return "Cannot choose a name for the picture from \"{1}\": every name of the form "
                   "\"{3}.*.bmp\" in the folder \"{2}\" is taken";
        case K::PictureNotFittable:
            return "Cannot fit the picture \"{1}\": it is not a .bmp or .jpg file";
        case K::SettingMissing:
            return "The parameter \"{1}\" of the key {2} is missing";
        case K::SettingInvalid:
            return "The parameter \"{1}\" of the key {2} is invalid: {cause}";
        case K::ScheduleLineWithoutPath:
            // Three arguments in order: the line number, the schedule file, and the line's text
            // quoted.
            return "Line {1} of the schedule file \"{2}\" has no picture path and no \"|\" sign: "
                   "\"{3}\"";
        case K::ScheduledPictureMissing:
            return "Cannot show the picture \"{1}\": there is no such file";
        case K::ScheduleLineMissing:
            return "There is no line {1} in the schedule file \"{2}\" (it has {3} lines)";
        case K::WindowsFolderUnknownOnEnable:
            // The Enable and Disable variants differ only in "on" and "off". Both tell the user
            // nothing was changed and point at the SystemRoot value of the key given as {1}.
            return "Cannot turn the wallpaper rotation on: the Windows folder holding the files "
                   "\"System/LumoraPics.ini\" and \"System/Lumora.ini\" is unknown. Nothing has "
                   "been changed. Restart the program; if the error happens again, check the value "
                   "\"SystemRoot\" of the registry key \"{1}\"";
        case K::WindowsFolderUnknownOnDisable:
            return "Cannot turn the wallpaper rotation off: the Windows folder holding the files "
                   "\"System/LumoraPics.ini\" and \"System/Lumora.ini\" is unknown. Nothing has "
                   "been changed. Restart the program; if the error happens again, check the value "
                   "\"SystemRoot\" of the registry key \"{1}\"";
        case K::RunKeyMissing:
            return "Cannot turn the wallpaper rotation on: there is no registry key \"{1}\" in "
                   "which lumo4 registers to start at logon";
        case K::RotationOff:
            // Tells the user how to recover: switch the rotation on with Enable in lumoset.
            return "The wallpaper rotation is off: switch it on in lumoset (Enable)";
        case K::StateFileDamaged:
            // {cause} takes one of the two state-file fragments that follow. The message ends with
            // the recovery step: switch off and on again in lumoset.
            return "The rotation's state file \"{1}\" is damaged: {cause}. Switch the rotation off "
                   "and on again in lumoset to start it afresh";
        case K::StateActiveLineMissing:
            return "its first line does not name the next schedule line (\"active=N\")";
        case K::StateMonitorRecordDamaged:
            return "a monitor's picture is recorded as \"{1}\", not as \"line|file|letter\"";

        // lumoset
        case K::PictureListRowMissing:
            return "The picture list has no row {1} (rows: {2})";
        case K::ListFileLineWithoutBar:
            // A line without the separator stops the whole list from loading, and the message says
            // so.
            return "List file \"{1}\", line {2}: no \"|\" separator, the list is not loaded";
        case K::PictureNameNotUtf8:
            return "The file \"{1}\" is not added: its name is not in UTF-8";
        case K::ResolutionMissing:
            return "Cannot read the screen resolution: there is no value \"Resolution\" in the key "
                   "{1}";
        case K::ResolutionInvalid:
            // {2} is the stored value and {cause} the parse failure, following the required
            // "width,height" form.
            return "Cannot read the screen resolution: the value \"Resolution\" of the key {1} is "
                   "\"{2}\", but it must be \"width,height\": {cause}";
        case K::PictureSizeUnknown:
            return "The size of the picture \"{1}\" is unknown";

        // the programs' command lines
        case K::ArgumentUnknown:
            return "Unknown argument \"{1}\"";
        case K::CommandMissing:
            return "No command given";
        case K::CommandUnknown:
            return "Unknown command \"{1}\"";

        // lumoreg
        case K::RegKeyTextEmptyName:
            // The lumoreg patterns begin here. The RegLine* fragments below are lower-case, for
            // RegFileLineInvalid's {cause}.
            return "Invalid registry key \"{1}\": a key name is empty";
        case K::RegValueNameWithLineBreak:
            return "The value name \"{1}\" of the registry key \"{2}\" contains a line break and "
                   "cannot be written to a .reg file";
        case K::RegKeyNameWithLineBreak:
            return "The registry key name \"{1}\" contains a line break and cannot be written to a "
                   ".reg file";
        case K::RegFileNotUtf16:
            return "The file \"{1}\" is damaged: invalid UTF-16 text";
        case K::RegFileLineInvalid:
            // {1} is the line number and {2} the file, so one wrapper serves every RegLine*
            // reason.
            return "Invalid line {1} of the file \"{2}\": {cause}";
        case K::RegLineNotUtf8:
            return "the text is not in UTF-8";
        case K::RegLineUnexpected:
            return "a key [...] or a value \"name\"=... expected";
        case K::RegLineHeaderExpected:
            return "the header \"{1}\" expected";
        case K::RegLineKeyUnclosed:
            return "a key must end with \"]\"";
        case K::RegLineRootUnknown:
            return "unknown root key in \"{1}\" (HKEY_LOCAL_MACHINE and HKEY_CURRENT_USER are "
                   "allowed)";
        case K::RegLineRootDeleted:
            return "a root key cannot be deleted";
        case K::RegLineBadEscape:
            return "\"\\\" or a quote expected after \"\\\"";
        case K::RegLineQuoteUnclosed:
            return "no closing quote";
        case K::RegLineValueBeforeKey:
            return "a value before the first key [...]";
        case K::RegLineValueInDeletedKey:
            return "a value in a key being deleted [-...]";
        case K::RegLineEqualsExpected:
            return "\"=\" expected after the value name";
        case K::RegLineTextAfterQuote:
            return "extra text after the closing quote";
        case K::RegLineTypeUnsupported:
            return "the value type is not supported (a string, dword:, hex(1): and hex(2): are "
                   "allowed)";
        case K::RegLineValueNameNotUtf8:
            return "the value name is not in UTF-8";
        case K::RegLineDwordInvalid:
            // Eight hexadecimal digits are 32 bits, matching the REG_DWORD range stated in
            // RegistryDwordInvalid.
            return "1 to 8 hexadecimal digits expected after \"dword:\"";
        case K::RegLineDataEndsInBackslash:
            return "the data ends with \"\\\" at the end of the file";
        case K::RegLineBytesExpected:
            return "bytes such as 4c,00,... expected";
        case K::RegLineByteExpected:
            return "a byte expected after the comma";
        case K::RegLineDataNotUtf16:
            return "the data is not UTF-16 text";
        case K::RegUsageUnknownCommand:
            // The RegUsage* patterns are lower-case reasons for a bad lumoreg command line.
            return "unknown command \"{1}\"";
        case K::RegUsageKeyRootInvalid:
            return "invalid key \"{1}\": it must begin with HKLM or HKCU";
        case K::RegUsageCommandMissing:
            return "no command given";
        case K::RegUsageKeyMissing:
            return "no key given";
        case K::RegUsageFileMissing:
            return "no file given";
        case K::RegUsageNameMissing:
            return "no value name given after /v";
        case K::RegUsageTypeMissing:
            return "no type given after /t";
        case K::RegUsageDataMissing:
            return "no data given after /d";
        case K::RegUsageSwitchTwice:
            return "the switch \"{1}\" is given twice";
        case K::RegUsageSwitchUnknown:
            return "unknown switch \"{1}\"";
        case K::RegUsageTypeUnknown:
            return "unknown type \"{1}\"";
        case K::RegKeyNotFound:
            return "the registry key \"{1}\" was not found";
        case K::RegValueNotFound:
            return "the value \"{1}\" in the registry key \"{2}\" was not found";
        case K::RegDefaultValueNotFound:
            return "the (Default) value in the registry key \"{1}\" was not found";
    }
    // Reached only for a value outside the enumerators. It shows the first argument bare, as
    // UnforeseenFailure does.
    return "{1}";
}

// This overload also has no default label. Summaries here are full sentences without a trailing
// newline, while the usage texts end in "\n" because they are printed as they stand.
std::string_view English::Pattern(ReportText text) const {
    switch (text) {
        case ReportText::PassedOverLine:
            // {1} is the schedule line's number and {2} the reason the picture was passed over.
            return "The picture of schedule line {1} was passed over: {2}";
        case ReportText::NoGraphicalSession:
            return "No graphical session (none of DISPLAY, WAYLAND_DISPLAY and XDG_CURRENT_DESKTOP "
                   "is set): the new wallpaper will be shown at the next logon";
        case ReportText::LogonProgramFailed:
            // main.cpp uses this as the summary of each failed logon program. The detail is the
            // quoted program name and its reason, joined by ": " in its Report.
            return "A startup program failed";
        case ReportText::LogonStepFailed:
            // main.cpp's ReportFailure puts this summary above any Error or exception that stops
            // the logon steps.
            return "Cannot change the wallpaper at logon";
        case ReportText::TimedChangeFailed:
            // The session runner's ReportOnce uses this as the summary when reading the interval,
            // the pause or the registry fails. It reports only when the detail text differs from
            // the last one.
            return "Cannot change the wallpaper at its interval";
        case ReportText::ReshowFailed:
            return "Cannot show the wallpaper on the changed monitors";
        case ReportText::SlideshowOnAgain:
            // A pair with the next pattern: the summary states what happened, and the lower-case
            // follow-up with {1} (the entries switched off) says what was done about it.
            return "The desktop's own slideshow was switched on again";
        case ReportText::SlideshowOffAgain:
            return "it is switched off again, so that the rotation's pictures stay; switching the "
                   "rotation off in lumoset switches it back on ({1})";
        case ReportText::ErrorLine:
            return "Error: {1}";
        case ReportText::Lumo4Usage:
            return "Usage: lumo4 [--help | --version]\n"
                   "Without arguments it makes one step of the rotation: the next picture of the "
                   "schedule becomes the wallpaper.\n";
        case ReportText::LogonUsage:
            // main.cpp passes this to AnswerProgramOptions for lumora-logon's --help. The text
            // describes both the logon steps and the runner that stays.
            return "Usage: lumora-logon [--help | --version]\n"
                   "Without arguments it does what is done at logon: runs the startup programs "
                   "(the registry's Run key) and shows the wallpaper. While the rotation is on it "
                   "then stays in the session: it changes the wallpaper at the interval set in "
                   "lumoset and shows it again when monitors come and go.\n";
        case ReportText::LumosetUsage:
            return "Usage: lumoset [--help | --version] [Qt options]\n"
                   "Without arguments it opens the window that sets up the rotation.\n";
        case ReportText::LumoraUsage:
            // Lists the five lumora commands, each with a one-line description, and ends with how
            // next and previous behave while paused.
            return "Usage: lumora COMMAND | --help | --version\n"
                   "Changes the wallpaper rotation between logons:\n"
                   "  next      shows the next picture now, as a logon would\n"
                   "  previous  shows the picture before the current one; next then shows the "
                   "current one again\n"
                   "  pause     holds the picture: logons and the timer leave it as it is\n"
                   "  resume    ends the pause\n"
                   "  status    tells the rotation's state, a fact a line\n"
                   "next and previous act while paused, and the pause stays.\n";
        case ReportText::LumoraStillPaused:
            // Printed when a step leaves the rotation paused, to name the command that ends the
            // pause.
            return "The rotation stays paused: logons keep this picture until \"lumora resume\"";
        case ReportText::RegUsage:
            // The usage text for lumoreg's five commands. It also says which root keys are
            // accepted and which encodings export and import use.
            return "Usage:\n"
                   "  lumoreg query  KEY [/v NAME | /ve]\n"
                   "  lumoreg add    KEY [/v NAME | /ve] [/t REG_SZ|REG_EXPAND_SZ|REG_DWORD] "
                   "[/d DATA] [/f]\n"
                   "  lumoreg delete KEY [/v NAME | /ve] [/f]\n"
                   "  lumoreg export KEY FILE [/y]\n"
                   "  lumoreg import FILE\n"
                   "KEY: HKLM\\path or HKCU\\path (or HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER).\n"
                   "/ve - the default value. A .reg file is written in UTF-8; import reads UTF-8 "
                   "and UTF-16LE.\n";
        case ReportText::RegDone:
            return "The operation completed successfully.\n";
        case ReportText::RegDefaultValueName:
            return "(Default)";
    }
    // An unknown ReportText gets an empty pattern, unlike ErrorKind's fallback, which shows the
    // first argument.
    return "";
}

}  // namespace

// The function-local static is built on the first call; C++11 makes that initialisation
// thread-safe. Every call returns a reference to the same object, which lives until the program
// ends.
const MessageCatalogue& EnglishMessages() {
    static const English catalogue;
    return catalogue;
}

}  // namespace lumora
