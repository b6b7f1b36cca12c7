#include <gtest/gtest.h>

#include "messages/UserMessages.h"
#include "platform/Error.h"
#include "rotation/StateFile.h"

namespace lumora {
namespace {

// Pending records follow line 1 and the delete mark in two-line records; a reader that looks at
// lines 1 to 3 alone reads every file here the same way.
TEST(StateFile, DeleteMarkActiveIndexAndPendingBitmapsAreReadByTheirRules) {
    using Pending = std::vector<std::string>;
    struct Case {
        TextLines lines;
        std::optional<std::string> mark;
        std::optional<std::int32_t> active;
        Pending pending;
    };
    const Case cases[] = {
        {{"active=3"}, std::nullopt, 3, {}},
        {{}, std::nullopt, std::nullopt, {}},
        {{"active=3", "delete file", "/pics/SEA.bmp"}, "/pics/SEA.bmp", 3, {}},
        {{"active=3", "Delete file", "/pics/SEA.bmp"}, std::nullopt, 3, {}},
        {{"", "delete file", "/pics/SEA.bmp"}, "/pics/SEA.bmp", std::nullopt, {}},
        {{"inactive=4"}, std::nullopt, 4, {}},
        {{"count=4"}, std::nullopt, std::nullopt, {}},
        {{"Active=4"}, std::nullopt, std::nullopt, {}},
        {{"active=-1"}, std::nullopt, -1, {}},
        {{"active=2", "delete file"},
         std::nullopt,
         2,
         {}},  // a mark without its path names nothing
        {{"active=2", "pending file", "/p/A.bmp"}, std::nullopt, 2, {"/p/A.bmp"}},
        {{"active=2", "delete file", "/p/A.bmp", "pending file", "/p/B.bmp", "pending file",
          "/p/C.bmp"},
         "/p/A.bmp",
         2,
         {"/p/B.bmp", "/p/C.bmp"}},
        {{"active=2", "pending file"}, std::nullopt, 2, {}},  // a record without its path
        {{"active=2", "Pending file", "/p/A.bmp"}, std::nullopt, 2, {}},
        // A record of a kind this reader does not know is passed over whole.
        {{"active=2", "other", "pending file", "pending file", "/p/A.bmp"},
         std::nullopt,
         2,
         {"/p/A.bmp"}},
        // The mark stands only at line 2: after a pending record it is no mark.
        {{"active=2", "pending file", "/p/A.bmp", "delete file", "/p/B.bmp"},
         std::nullopt,
         2,
         {"/p/A.bmp"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.lines));
        EXPECT_EQ(ReadDeleteMark(c.lines), c.mark);
        EXPECT_EQ(ReadActiveIndex(c.lines), c.active);
        EXPECT_EQ(ReadPendingBitmaps(c.lines), c.pending);
    }
}

TEST(StateFile, AnIndexThatIsNoWholeNumberFailsNamingIt) {
    for (std::string line :
         {"active=12=3", "active=", "active", "active= 3", "active=99999999999"}) {
        try {
            ReadActiveIndex({line});
            ADD_FAILURE() << line << " was taken as an index";
        } catch (const Error& error) {
            EXPECT_NE(UserText(error).find('"'), std::string::npos) << UserText(error);
        }
    }
}

TEST(StateFile, FormattedLinesReadBack) {
    EXPECT_EQ(FormatStateLines(2, std::nullopt), (TextLines{"active=2"}));
    const TextLines marked = FormatStateLines(1, "/pics/SEA.bmp");
    EXPECT_EQ(marked, (TextLines{"active=1", "delete file", "/pics/SEA.bmp"}));
    EXPECT_EQ(ReadDeleteMark(marked), "/pics/SEA.bmp");
    EXPECT_EQ(ReadActiveIndex(marked), 1);

    const std::vector<std::string> pending = {"/pics/SEA.lumora.bmp", "/pics/SKY.bmp"};
    for (const std::optional<std::string>& mark :
         {std::optional<std::string>("/pics/SEA.bmp"), std::optional<std::string>()}) {
        const TextLines lines = FormatStateLines(3, mark, pending);
        EXPECT_EQ(ReadActiveIndex(lines), 3);
        EXPECT_EQ(ReadDeleteMark(lines), mark);
        EXPECT_EQ(ReadPendingBitmaps(lines), pending);
    }
    EXPECT_EQ(FormatStateLines(3, std::nullopt, {"/p/A.bmp"}),
              (TextLines{"active=3", "pending file", "/p/A.bmp"}));
}

// The pictures of the monitors follow the pending records; readers of the pending records and of
// the mark pass them over, and the empty letter of a line that ends in "|" comes back empty.
TEST(StateFile, MonitorPicturesReadBackAndDamagedRecordsAreNamed) {
    const std::vector<MonitorShown> shown = {
        {4, "/g/SEA.lumora.bmp", "B"}, {5, "/pics/sky.bmp", ""}, {1, "/pics/dune.bmp", "Н"}};
    const TextLines lines = FormatStateLines(6, "/g/SEA.lumora.bmp", {"/g/OLD.lumora.bmp"}, shown);
    EXPECT_EQ(lines[5], "monitor picture");
    EXPECT_EQ(lines[6], "4|/g/SEA.lumora.bmp|B");
    EXPECT_EQ(ReadMonitorPictures(lines), shown);
    EXPECT_EQ(ReadPendingBitmaps(lines), std::vector<std::string>{"/g/OLD.lumora.bmp"});
    EXPECT_EQ(ReadDeleteMark(lines), "/g/SEA.lumora.bmp");
    EXPECT_TRUE(ReadMonitorPictures(FormatStateLines(6, std::nullopt)).empty());

    for (const std::string record : {"x|/p/a.bmp|B", "0|/p/a.bmp|B", "4|/p/a.bmp", "4||B", "4"}) {
        SCOPED_TRACE(record);
        try {
            ReadMonitorPictures({"active=2", "monitor picture", record});
            ADD_FAILURE() << "taken as a monitor's picture";
        } catch (const Error& error) {
            EXPECT_EQ(error.Kind(), ErrorKind::StateMonitorRecordDamaged);
            EXPECT_NE(UserText(error).find(record), std::string::npos) << UserText(error);
        }
    }
}

}  // namespace
}  // namespace lumora
