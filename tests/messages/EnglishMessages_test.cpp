/*
 * Checks the English catalogue's texts against fixed strings. The first test feeds kRows to
 * test::ExpectWorkedExamples, which builds each row's error with ErrorOf and compares the Text
 * word for word. It then runs ExpectTextsUseTheirKindsArguments, which checks every kind's pattern
 * against the argument count that kind declares. The second test checks each ReportText filled
 * with its own arguments. The third builds a nested cause and several ErrnoError system errors, to
 * fix the English wording of both.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <set>
#include <string>
#include <vector>

#include "messages/EnglishMessages.h"
#include "platform/Error.h"
#include "tests/messages/CatalogueTable.h"

namespace lumora {
namespace {

using K = ErrorKind;

using With = test::CatalogueRow::With;

// Worked examples, word for word: no arguments, several, a system error (ENOENT), a cause
// («"c" is not an integer»). Every other text is checked by its kind's arguments below.
const test::CatalogueRow kRows[] = {
    {K::UnforeseenFailure, {"std::bad_alloc"}, With::Nothing, "std::bad_alloc"},
    {K::DataFolderUnknown,
     {},
     With::Nothing,
     "Cannot find the data folder: none of LUMORA_PREFIX, XDG_DATA_HOME and HOME is set"},
    {K::FileOpenFailed,
     {"x1"},
     With::System,
     "Cannot open the file \"x1\": no such file or folder"},
    {K::RegistryValueNotText,
     {"x1", "x2", "x3"},
     With::Nothing,
     "The value \"x1\" of the registry key \"x2\" is not a string (x3)"},
    {K::DesktopUnsupported,
     {"x1"},
     With::Cause,
     "Cannot change the wallpaper: \"c\" is not an integer (x1). The supported desktops are GNOME, "
     "Ubuntu, "
     "Budgie, Unity, Cinnamon, MATE, XFCE, KDE Plasma, LXQt, sway and X11 without a desktop"},
    {K::BmpWriterRowOutside,
     {"x1", "x2", "x3", "x4", "x5", "x6"},
     With::Nothing,
     "Row x1 (pixels x2–x3) is outside the x4 × x5 picture in the file \"x6\""},
    {K::PictureTooLargeForMemory,
     {"x1", "x2", "x3"},
     With::Nothing,
     "The picture \"x1\" is too large: it needs x2 MB of memory, and at most x3 MB is allowed"},
    {K::SettingInvalid,
     {"x1", "x2"},
     With::Cause,
     "The parameter \"x1\" of the key x2 is invalid: \"c\" is not an integer"},
    {K::ResolutionInvalid,
     {"x1", "x2"},
     With::Cause,
     "Cannot read the screen resolution: the value \"Resolution\" of the key x1 is \"x2\", but it "
     "must be \"width,height\": \"c\" is not an integer"},
    {K::RegValueNotFound,
     {"x1", "x2"},
     With::Nothing,
     "the value \"x1\" in the registry key \"x2\" was not found"},
};

// Both checks use EXPECT, not ASSERT, so a wrong worked example does not stop the generic check.
// The generic check fills every argument with "argument" and adds ENOENT. It fails if any {n},
// {system} or {cause} is left in the text.
TEST(EnglishMessages, EveryKindsTextFitsItsArguments) {
    // Each row's With picks the error's tail. System adds ENOENT, so FileOpenFailed with x1 must
    // read "Cannot open the file "x1": no such file or folder". Cause adds NotAnInteger with "c".
    test::ExpectWorkedExamples(EnglishMessages(), kRows);
    // Matches fields made of digits or lowercase letters. For example, {7} in a kind that declares
    // three arguments fails as undeclared, and a two-argument kind whose pattern lacks {2} fails
    // as unused.
    test::ExpectTextsUseTheirKindsArguments(EnglishMessages());
}

// The texts around the errors in the command-line programs' reports.
TEST(EnglishMessages, ReportTextsSayWhatTheRussianOnesSay) {
    // Each row pairs a report text with its arguments. The expected usage and RegDone strings end
    // in "\n", so that final line break is part of what must match.
    const struct {
        ReportText text;
        std::vector<std::string> arguments;
        const char* expected;
    } rows[] = {
        {ReportText::PassedOverLine,
         {"3", "x"},
         "The picture of schedule line 3 was passed over: x"},
        {ReportText::NoGraphicalSession,
         {},
         "No graphical session (none of DISPLAY, WAYLAND_DISPLAY and XDG_CURRENT_DESKTOP is set): "
         "the new wallpaper will be shown at the next logon"},
        {ReportText::LogonProgramFailed, {}, "A startup program failed"},
        {ReportText::LogonStepFailed, {}, "Cannot change the wallpaper at logon"},
        {ReportText::TimedChangeFailed, {}, "Cannot change the wallpaper at its interval"},
        {ReportText::ReshowFailed, {}, "Cannot show the wallpaper on the changed monitors"},
        {ReportText::ErrorLine, {"x"}, "Error: x"},
        {ReportText::Lumo4Usage,
         {},
         "Usage: lumo4 [--help | --version]\n"
         "Without arguments it makes one step of the rotation: the next picture of the schedule "
         "becomes the wallpaper.\n"},
        {ReportText::LogonUsage,
         {},
         "Usage: lumora-logon [--help | --version]\n"
         "Without arguments it does what is done at logon: runs the startup programs (the "
         "registry's Run key) and shows the wallpaper. While the rotation is on it then stays in "
         "the session: it changes the wallpaper at the interval set in lumoset and shows it again "
         "when monitors come and go.\n"},
        {ReportText::LumosetUsage,
         {},
         "Usage: lumoset [--help | --version] [Qt options]\n"
         "Without arguments it opens the window that sets up the rotation.\n"},
        {ReportText::RegUsage,
         {},
         "Usage:\n"
         "  lumoreg query  KEY [/v NAME | /ve]\n"
         "  lumoreg add    KEY [/v NAME | /ve] [/t REG_SZ|REG_EXPAND_SZ|REG_DWORD] [/d DATA] [/f]\n"
         "  lumoreg delete KEY [/v NAME | /ve] [/f]\n"
         "  lumoreg export KEY FILE [/y]\n"
         "  lumoreg import FILE\n"
         "KEY: HKLM\\path or HKCU\\path (or HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER).\n"
         "/ve - the default value. A .reg file is written in UTF-8; import reads UTF-8 and "
         "UTF-16LE.\n"},
        {ReportText::RegDone, {}, "The operation completed successfully.\n"},
        {ReportText::RegDefaultValueName, {}, "(Default)"},
    };
    // There is no SCOPED_TRACE here, so a failing row is identified only by the expected string
    // that EXPECT_EQ prints.
    for (const auto& row : rows) {
        EXPECT_EQ(EnglishMessages().Text(row.text, row.arguments), row.expected);
    }
}

// The causes nest in English too, and the system's reasons are English words, not the Russian
// ones nor the C library's capitalised ones.
TEST(EnglishMessages, CausesAndSystemReasonsAreEnglish) {
    // A damaged-BMP error whose cause is a planes error with argument "3". The cause's text
    // follows the outer text after a colon, giving one sentence rather than two.
    const Error bmp(ErrorKind::BmpDamaged, {"/pics/sea.bmp"},
                    Error(ErrorKind::BmpPlanesInvalid, {"3"}));
    EXPECT_EQ(EnglishMessages().Text(bmp),
              "The file \"/pics/sea.bmp\" is not a valid BMP picture: 3 planes (must be 1)");
    // EACCES and EPERM both read "access denied", so the table holds ten errno values but only
    // nine distinct reasons.
    const struct {
        int errorNumber;
        const char* reason;
    } reasons[] = {
        {ENOENT, "no such file or folder"},
        {EACCES, "access denied"},
        {EPERM, "access denied"},
        {EISDIR, "it is a folder, not a file"},
        {ENOTDIR, "a part of the path is not a folder"},
        {ENOSPC, "no space left on the disk"},
        {EROFS, "the file system is read-only"},
        {EEXIST, "the file already exists"},
        {ENAMETOOLONG, "the name is too long"},
        {EIO, "input/output error"},
    };
    for (const auto& row : reasons) {
        // Each errno is wrapped the same way as the worked FileOpenFailed row, so only the reason
        // after the colon changes from row to row.
        const Error open(ErrorKind::FileOpenFailed, {"/pics/sea.bmp"}, ErrnoError(row.errorNumber));
        EXPECT_EQ(EnglishMessages().Text(open),
                  std::string("Cannot open the file \"/pics/sea.bmp\": ") + row.reason);
    }
}

}  // namespace
}  // namespace lumora
