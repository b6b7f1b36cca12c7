/*
 * Tests the .reg reader and writer: FormatRegFile on a key in a temporary prefix's registry,
 * ParseRegFile on text in the styles other editors write and in three encodings, and the error
 * raised for each kind of malformed line, which must name the line and the file both in the error
 * and in the Russian user text.
 */
#include "tools/lumoreg/RegFile.h"

#include <gtest/gtest.h>

#include <string>

#include "messages/UserMessages.h"
#include "platform/Error.h"
#include "platform/TextEncoding.h"
#include "tests/support/ErrorExpectations.h"
#include "tests/support/TempPrefix.h"

namespace lumora {
namespace {

using Kind = RegFileChange::Kind;
constexpr const char* kHeader = "Windows Registry Editor Version 5.00\r\n\r\n";

class RegFileTest : public test::TempPrefixTest {};

TEST_F(RegFileTest, ExportFormat) {
    auto registry = OpenRegistry();
    registry->CreateKey(RegistryRoot::CurrentUser, "\\R\\Sub");
    registry->WriteValue(RegistryRoot::CurrentUser, "\\R", {"", "REG_SZ", "C:\\PICS\\\"A\".bmp"});
    registry->WriteValue(RegistryRoot::CurrentUser, "\\R", {"D", "REG_DWORD", "255"});
    registry->WriteValue(RegistryRoot::CurrentUser, "\\R", {"E", "REG_EXPAND_SZ", "%Я%"});
    registry->WriteValue(RegistryRoot::CurrentUser, "\\R", {"L", "REG_SZ", "a\nb"});
    // Given "r", the output spells the key "R" as it was created. The default value is written as
    // @, and quotes and backslashes are escaped. A DWORD is written as eight lower-case hex
    // digits, 255 as 000000ff. REG_EXPAND_SZ is written as hex(2) UTF-16LE with a terminating
    // null: %Я% gives 25,00 2f,04 25,00 00,00. A REG_SZ holding a newline is written as hex(1).
    // Each key ends with a blank line, and subkeys follow.
    EXPECT_EQ(FormatRegFile(*registry, RegistryRoot::CurrentUser, "r"),
              std::string(kHeader) +
                  "[HKEY_CURRENT_USER\\R]\r\n"
                  "@=\"C:\\\\PICS\\\\\\\"A\\\".bmp\"\r\n"
                  "\"D\"=dword:000000ff\r\n"
                  "\"E\"=hex(2):25,00,2f,04,25,00,00,00\r\n"
                  "\"L\"=hex(1):61,00,0a,00,62,00,00,00\r\n"
                  "\r\n"
                  "[HKEY_CURRENT_USER\\R\\Sub]\r\n"
                  "\r\n");
}

TEST(RegFile, ReadsWhatOtherEditorsWrite) {
    // Covers a REGEDIT4 header, a comment, a deleted key, the HKCU short form with trailing
    // spaces, spaces around "=", a deleted value, a hex line continued with a backslash, and an
    // upper-case dword.
    const std::string text =
        "REGEDIT4\n"
        "; a comment\n"
        "[-HKEY_CURRENT_USER\\Old]\n"
        "[HKCU\\Software\\X]  \n"
        "  \"Name\" = \"Value\"  \n"
        "\"Gone\"=-\n"
        "\"Exp\"=hex(2):25,00,41,00,\\\n"
        "    25,00,00,00\n"
        "\"Dw\"=dword:0000000A\n";
    const auto utf16 = "\xFF\xFE" + Utf8ToUtf16Le(text);
    // Plain UTF-8, UTF-8 with a BOM and UTF-16LE with a BOM must all give the same changes.
    for (const auto& bytes : {text, "\xEF\xBB\xBF" + text, utf16}) {
        const auto changes = ParseRegFile(bytes, "x.reg");
        // The header and the comment give no change, leaving six.
        ASSERT_EQ(changes.size(), 6u);
        EXPECT_EQ(changes[0].kind, Kind::DeleteKey);
        EXPECT_EQ(changes[0].key, "Old");
        EXPECT_EQ(changes[1].kind, Kind::CreateKey);
        EXPECT_EQ(changes[1].root, RegistryRoot::CurrentUser);
        EXPECT_EQ(changes[1].key, "Software\\X");
        EXPECT_EQ(changes[2].value.name, "Name");
        EXPECT_EQ(changes[2].value.data, "Value");
        EXPECT_EQ(changes[3].kind, Kind::DeleteValue);
        EXPECT_EQ(changes[3].value.name, "Gone");
        EXPECT_EQ(changes[4].value.type, "REG_EXPAND_SZ");
        // The bytes 25,00,41,00,25,00,00,00 decode to %A% with the terminating null dropped;
        // dword:0000000A gives "10" in decimal.
        EXPECT_EQ(changes[4].value.data, "%A%");
        EXPECT_EQ(changes[5].value.type, "REG_DWORD");
        EXPECT_EQ(changes[5].value.data, "10");
    }
}

TEST(RegFile, MalformedLinesAreNamedByNumber) {
    const std::string section = "[HKEY_CURRENT_USER\\Imp]\r\n\"ok\"=\"1\"\r\n";
    const struct {
        std::string text;
        int line;
        ErrorKind reason;
    } cases[] = {
        {"", 1, ErrorKind::RegLineHeaderExpected},
        {"[HKEY_CURRENT_USER\\Imp]\r\n", 1, ErrorKind::RegLineHeaderExpected},
        {std::string(kHeader) + "\"a\"=\"1\"\r\n", 3,
         ErrorKind::RegLineValueBeforeKey},  // value before any section
        {std::string(kHeader) + "[HKEY_CLASSES_ROOT\\x]\r\n", 3, ErrorKind::RegLineRootUnknown},
        {std::string(kHeader) + "[HKEY_CURRENT_USER\\a\\\\b]\r\n", 3,
         ErrorKind::RegKeyTextEmptyName},
        {std::string(kHeader) + "[HKEY_CURRENT_USER\\x\r\n", 3, ErrorKind::RegLineKeyUnclosed},
        {std::string(kHeader) + "[-HKEY_CURRENT_USER]\r\n", 3, ErrorKind::RegLineRootDeleted},
        {std::string(kHeader) + section + "\"c\"=\"unterminated\r\n", 5,
         ErrorKind::RegLineQuoteUnclosed},
        {std::string(kHeader) + section + "\"c\"=\"x\" tail\r\n", 5,
         ErrorKind::RegLineTextAfterQuote},
        {std::string(kHeader) + section + "\"c\"=\"bad \\q escape\"\r\n", 5,
         ErrorKind::RegLineBadEscape},
        {std::string(kHeader) + section + "\"c\" \"x\"\r\n", 5, ErrorKind::RegLineEqualsExpected},
        {std::string(kHeader) + section + "\"c\"=dword:123456789\r\n", 5,
         ErrorKind::RegLineDwordInvalid},
        {std::string(kHeader) + section + "\"c\"=dword:xyz\r\n", 5, ErrorKind::RegLineDwordInvalid},
        {std::string(kHeader) + section + "\"c\"=hex:01,02\r\n", 5,
         ErrorKind::RegLineTypeUnsupported},
        {std::string(kHeader) + section + "\"c\"=hex(2):41\r\n", 5, ErrorKind::RegLineDataNotUtf16},
        {std::string(kHeader) + section + "\"c\"=hex(2):4,00\r\n", 5,
         ErrorKind::RegLineBytesExpected},
        {std::string(kHeader) + section + "\"c\"=hex(2):41,00,\r\n", 5,
         ErrorKind::RegLineByteExpected},
        {std::string(kHeader) + section + "\"c\"=hex(2):00,d8,00,00\r\n", 5,
         ErrorKind::RegLineDataNotUtf16},  // lone surrogate
        {std::string(kHeader) + section + "\"c\"=hex(2):41,00,\\\r\n", 5,
         ErrorKind::RegLineDataEndsInBackslash},  // cut at the end
        {std::string(kHeader) + section + "\"c\"=\"\xFF\"\r\n", 5, ErrorKind::RegLineNotUtf8},
        {std::string(kHeader) + section + "garbage\r\n", 5, ErrorKind::RegLineUnexpected},
        {std::string(kHeader) + "[-HKEY_CURRENT_USER\\x]\r\n\"v\"=\"1\"\r\n", 4,
         ErrorKind::RegLineValueInDeletedKey},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parse = [&] { ParseRegFile(c.text, "/data/bad.reg"); };
        // The outer error must be RegFileLineInvalid with the line number and the file as
        // parameters; its cause then tells the reason.
        test::ExpectError(parse, ErrorKind::RegFileLineInvalid,
                          {std::to_string(c.line), "/data/bad.reg"});
        const auto error = test::CaughtError(parse);
        ASSERT_TRUE(error && error->Cause());
        // Names are compared rather than kinds so a failure prints readable names.
        EXPECT_EQ(ErrorKindName(error->Cause()->Kind()), ErrorKindName(c.reason)) << error->what();
        const std::string message = UserText(*error);
        EXPECT_NE(message.find("строка " + std::to_string(c.line) + " файла \"/data/bad.reg\""),
                  std::string::npos)
            << message;
    }
}

}  // namespace
}  // namespace lumora
