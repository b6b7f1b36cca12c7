/*
 * Tests the registry store that OpenRegistry keeps in registry.db inside the prefix. The cases
 * cover the defaults a fresh prefix gets, case-insensitive names that keep their first spelling,
 * path forms, and missing keys and values. They also cover typed values and what is refused,
 * recursive deletion, sorted subkeys, stores that fail to open, and concurrent writers. The
 * fixture opens the store only on first use, so a test can first see the prefix absent or change
 * it. Reopen starts a new connection to show what persisted.
 */
#include "platform/Registry.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "messages/UserMessages.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "tests/support/TempPrefix.h"

namespace lumora {
namespace {

constexpr auto HKLM = RegistryRoot::LocalMachine;
constexpr auto HKCU = RegistryRoot::CurrentUser;
constexpr const char* kCurrentVersion = "\\Software\\Microsoft\\Windows\\CurrentVersion";

class RegistryTest : public test::TempPrefixTest {
protected:
    // The first call opens the store, which also creates the prefix; the first test relies on the
    // prefix not existing before that.
    Registry& Store() {
        if (!registry_) {
            registry_ = OpenRegistry();
        }
        return *registry_;
    }
    // Assigning the unique_ptr drops the old connection, so what the next test reads came from the
    // stored file.
    void Reopen() { registry_ = OpenRegistry(); }

    // Passes only if the action throws an Error whose user text contains part. Any other exception
    // type propagates out of this helper.
    static void ExpectErrorMentioning(const std::function<void()>& action,
                                      const std::string& part) {
        try {
            action();
            ADD_FAILURE() << "no error; expected one mentioning " << part;
        } catch (const Error& error) {
            EXPECT_NE(UserText(error).find(part), std::string::npos) << UserText(error);
        }
    }

private:
    std::unique_ptr<Registry> registry_;
};

TEST_F(RegistryTest, AFreshPrefixGetsWhatTheSystemWouldHaveSetUp) {
    ASSERT_FALSE(std::filesystem::exists(Prefix()));
    auto& registry = Store();
    // The SystemRoot default holds the prefix's Windows folder, as UTF-8.
    EXPECT_EQ(registry.ReadString(HKLM, kCurrentVersion, "SystemRoot"), PathToUtf8(WindowsDir()));
    EXPECT_TRUE(registry.ListValues(HKLM, std::string(kCurrentVersion) + "\\Run").empty());
    EXPECT_TRUE(registry.KeyExists(HKCU, "\\Control Panel\\Desktop"));
    EXPECT_EQ(registry.ReadString(HKLM, "\\Config\\0001\\Display\\Settings", "Resolution"),
              "1024,768");
    EXPECT_TRUE(std::filesystem::is_directory(WindowsDir() / "System"));
    EXPECT_TRUE(std::filesystem::is_regular_file(Prefix() / "registry.db"));
}

TEST_F(RegistryTest, DefaultsTheUserRemovedAreNotAddedAgain) {
    Store().DeleteValue(HKLM, kCurrentVersion, "SystemRoot");
    Store().DeleteKey(HKCU, "\\Control Panel");
    // Defaults the user removed stay removed after a new open; the untouched Run key is still
    // present.
    Reopen();
    EXPECT_EQ(Store().ReadString(HKLM, kCurrentVersion, "SystemRoot"), std::nullopt);
    EXPECT_FALSE(Store().KeyExists(HKCU, "\\Control Panel"));
    EXPECT_TRUE(Store().KeyExists(HKLM, std::string(kCurrentVersion) + "\\Run"));
}

TEST_F(RegistryTest, NamesIgnoreLetterCaseAndKeepTheirOwn) {
    auto& registry = Store();
    registry.CreateKey(HKLM, "\\Software\\Brenvik\\Lumora");
    registry.CreateKey(HKLM, "\\SOFTWARE\\brenvik\\LUMORA\\Ключ Ёлка");
    registry.WriteString(HKLM, "software\\BRENVIK\\lumora", "Resolution1", "1024");
    // This write replaces the data of "Resolution1" but keeps the name's first spelling, as the
    // listing below shows.
    registry.WriteString(HKLM, "\\Software\\Brenvik\\Lumora", "RESOLUTION1", "800");

    // Case folding also covers Cyrillic letters, including Ё, not only ASCII.
    EXPECT_TRUE(registry.KeyExists(HKLM, "\\software\\brenvik\\lumora\\КЛЮЧ ёЛКА"));
    // Gives the spelling from the first creation, without a leading backslash.
    EXPECT_EQ(registry.StoredKeyPath(HKLM, "software\\BRENVIK\\lumora\\ключ ЁЛКА"),
              "Software\\Brenvik\\Lumora\\Ключ Ёлка");
    EXPECT_EQ(registry.ReadString(HKLM, "\\Software\\Brenvik\\Lumora", "resolution1"), "800");
    const auto values = registry.ListValues(HKLM, "\\Software\\Brenvik\\Lumora");
    ASSERT_EQ(values.size(), 1u);
    EXPECT_EQ(values[0].name, "Resolution1");
    EXPECT_EQ(values[0].type, "REG_SZ");
    // The same path under the other root does not exist.
    EXPECT_FALSE(registry.KeyExists(HKCU, "\\Software\\Brenvik\\Lumora"));  // roots apart
}

TEST_F(RegistryTest, KeyPathForms) {
    auto& registry = Store();
    registry.CreateKey(HKCU, "A\\B");
    // Leading or trailing backslashes and letter case all reach the same key.
    for (const char* same : {"\\A\\B", "A\\B", "A\\B\\", "\\a\\b\\"}) {
        EXPECT_EQ(registry.StoredKeyPath(HKCU, same), "A\\B") << same;
    }
    // An empty path and a lone backslash both mean the root, whose subkeys include the default
    // "Control Panel".
    for (const char* root : {"", "\\"}) {
        EXPECT_EQ(registry.StoredKeyPath(HKCU, root), "") << root;
        EXPECT_EQ(registry.ListSubkeys(HKCU, root),
                  std::vector<std::string>({"A", "Control Panel"}));
    }
    // A doubled backslash makes an empty path component, which is refused; the error quotes the
    // path as given.
    for (const char* bad : {"A\\\\B", "\\\\A", "A\\B\\\\"}) {
        ExpectErrorMentioning([&] { registry.CreateKey(HKCU, bad); }, bad);
        ExpectErrorMentioning([&] { registry.KeyExists(HKCU, bad); }, bad);
    }
}

TEST_F(RegistryTest, MissingKeysAndValues) {
    auto& registry = Store();
    EXPECT_EQ(registry.ReadString(HKLM, "\\Software\\Brenvik\\Lumora", "Resolution1"),
              std::nullopt);
    EXPECT_EQ(registry.ReadString(HKLM, kCurrentVersion, "Absent"), std::nullopt);
    // DeleteValue and DeleteKey return false when there was nothing to remove, even when the key
    // itself is missing.
    EXPECT_FALSE(registry.DeleteValue(HKLM, kCurrentVersion, "Absent"));
    EXPECT_FALSE(registry.DeleteValue(HKLM, "\\Nope", "Absent"));
    EXPECT_FALSE(registry.DeleteKey(HKLM, "\\Software\\Brenvik"));
    // Writing into a missing key fails rather than creating it. The error names the full path
    // together with its root.
    ExpectErrorMentioning(
        [&] { registry.WriteString(HKLM, "\\Software\\Brenvik\\Lumora", "Resolution1", "1"); },
        "HKEY_LOCAL_MACHINE\\Software\\Brenvik\\Lumora");
    EXPECT_FALSE(registry.KeyExists(HKLM, "\\Software\\Brenvik"));  // nothing created
    ExpectErrorMentioning([&] { registry.ListValues(HKCU, "\\Nope"); }, "Nope");
    ExpectErrorMentioning([&] { registry.ListSubkeys(HKCU, "\\Nope"); }, "Nope");
    ExpectErrorMentioning([&] { registry.StoredKeyPath(HKCU, "\\Nope"); }, "Nope");
    // The root itself cannot be deleted.
    ExpectErrorMentioning([&] { registry.DeleteKey(HKLM, "\\"); }, "HKEY_LOCAL_MACHINE");
}

TEST_F(RegistryTest, TypedValues) {
    auto& registry = Store();
    registry.CreateKey(HKCU, "\\T");
    // Hex text is accepted for a DWORD and listed in decimal: 0xFFFFFFFF becomes "4294967295".
    registry.WriteValue(HKCU, "\\T", {"Hex", "REG_DWORD", "0xFFFFFFFF"});
    registry.WriteValue(HKCU, "\\T", {"Path", "REG_EXPAND_SZ", "%SystemRoot%\\x"});
    // An empty name addresses the key's default value.
    registry.WriteValue(HKCU, "\\T", {"", "REG_SZ", "default"});
    const auto values = registry.ListValues(HKCU, "\\T");
    ASSERT_EQ(values.size(), 3u);  // in the order they were written
    EXPECT_EQ(values[0].data, "4294967295");
    EXPECT_EQ(values[1].type, "REG_EXPAND_SZ");
    EXPECT_EQ(values[2].name, "");
    EXPECT_EQ(registry.ReadString(HKCU, "\\T", "path"), "%SystemRoot%\\x");
    EXPECT_EQ(registry.ReadString(HKCU, "\\T", ""), "default");
    // ReadString refuses a DWORD value, quoting its stored spelling "Hex" even though it was asked
    // for "hex".
    ExpectErrorMentioning([&] { registry.ReadString(HKCU, "\\T", "hex"); }, "\"Hex\"");

    // Refused: a DWORD outside 32 bits, negative, with trailing junk, or empty (named by the
    // value's name); an unsupported type; string data with invalid UTF-8 or an embedded NUL; and a
    // name with invalid UTF-8, shown with its bytes escaped.
    const struct {
        RegistryValue value;
        std::string mentioned;
    } refused[] = {
        {{"D", "REG_DWORD", "4294967296"}, "4294967296"},
        {{"D", "REG_DWORD", "-1"}, "-1"},
        {{"D", "REG_DWORD", "12abc"}, "12abc"},
        {{"D", "REG_DWORD", ""}, "\"D\""},
        {{"B", "REG_BINARY", "00"}, "REG_BINARY"},
        {{"S", "REG_SZ", "bad \xFF text"}, "\"S\""},
        {{"S", "REG_SZ", std::string("nul\0inside", 10)}, "\"S\""},
        {{"bad \xC0\xAF name", "REG_SZ", ""}, "bad \\xC0\\xAF name"},
    };
    for (const auto& c : refused) {
        ExpectErrorMentioning([&] { registry.WriteValue(HKCU, "\\T", c.value); }, c.mentioned);
    }
    // None of the refused writes added a value.
    EXPECT_EQ(registry.ListValues(HKCU, "\\T").size(), 3u);
}

TEST_F(RegistryTest, DeletingAKeyTakesEverythingBelowIt) {
    auto& registry = Store();
    // Each key's value holds the key's own path, so a survivor can be told apart.
    for (const char* key : {"\\A", "\\A\\B", "\\A\\B\\C", "\\A2"}) {
        registry.CreateKey(HKLM, key);
        registry.WriteString(HKLM, key, "v", key);
    }
    // A lowercase path deletes the key, and true reports that something was removed.
    EXPECT_TRUE(registry.DeleteKey(HKLM, "\\a"));
    EXPECT_FALSE(registry.KeyExists(HKLM, "\\A\\B\\C"));
    // "\A2" only shares a prefix with "\A" and is not below it, so it survives.
    EXPECT_EQ(registry.ReadString(HKLM, "\\A2", "v"), "\\A2");
    // Made again, the key is empty: nothing of the old tree lingers.
    registry.CreateKey(HKLM, "\\A\\B\\C");
    EXPECT_TRUE(registry.ListValues(HKLM, "\\A\\B\\C").empty());
    EXPECT_TRUE(registry.ListValues(HKLM, "\\A").empty());
    EXPECT_EQ(registry.ListSubkeys(HKLM, "\\A"), std::vector<std::string>{"B"});
}

TEST_F(RegistryTest, SubkeysAreListedByName) {
    auto& registry = Store();
    for (const char* key : {"\\P\\b", "\\P\\C", "\\P\\a"}) {
        registry.CreateKey(HKCU, key);
    }
    // Ordered by name regardless of case: a, b, then C.
    EXPECT_EQ(registry.ListSubkeys(HKCU, "\\P"), std::vector<std::string>({"a", "b", "C"}));
}

TEST_F(RegistryTest, AStoreThatCannotBeOpenedIsAnError) {
    // Four thousand 'x' bytes are not a database, so opening the store fails and names the file.
    test::WriteBytes(Prefix() / "registry.db", std::string(4096, 'x'));
    ExpectErrorMentioning([] { OpenRegistry(); }, "registry.db");

    test::WriteBytes(Work() / "file", "");
    ::setenv("LUMORA_PREFIX", (Work() / "file" / "prefix").c_str(), 1);
    ExpectErrorMentioning([] { OpenRegistry(); }, (Work() / "file" / "prefix").string());
}

// Several programs at once, each with its own connection, from the very first open of a fresh
// prefix: every write lands, and the defaults are made once only.
TEST_F(RegistryTest, ConcurrentWritersAllLand) {
    constexpr int kWriters = 4;
    constexpr int kWritesEach = 40;
    // Holds all writers until every thread exists, so their first opens race on the fresh prefix.
    std::atomic<bool> go{false};
    std::vector<std::string> failures(kWriters);
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w) {
        writers.emplace_back([&, w] {
            while (!go) {
                std::this_thread::yield();
            }
            try {
                auto registry = OpenRegistry();
                // Removed by each writer: an open that came later must not bring it back.
                registry->DeleteValue(HKLM, kCurrentVersion, "SystemRoot");
                for (int i = 0; i < kWritesEach; ++i) {
                    // Creating an existing key again is no error, since every writer repeats it
                    // forty times.
                    registry->CreateKey(HKLM, "\\Shared\\W" + std::to_string(w));
                    registry->WriteString(HKLM, "\\Shared",
                                          std::to_string(w) + "-" + std::to_string(i), "x");
                }
            } catch (const std::exception& error) {
                // Failures are recorded per writer and checked only after all threads have joined.
                failures[w] = error.what();
            }
        });
    }
    go = true;
    for (auto& writer : writers) {
        writer.join();
    }
    for (const auto& failure : failures) {
        EXPECT_EQ(failure, "");
    }
    // Four writers with forty distinct values each: 160 values, all landed.
    EXPECT_EQ(Store().ListValues(HKLM, "\\Shared").size(), std::size_t{kWriters * kWritesEach});
    EXPECT_EQ(Store().ListSubkeys(HKLM, "\\Shared").size(), std::size_t{kWriters});
    // SystemRoot stays deleted, so no open that came later brought the default back.
    EXPECT_TRUE(Store().ListValues(HKLM, kCurrentVersion).empty());
}

}  // namespace
}  // namespace lumora
