/*
 * Keeps the prefix's registry as a tree of keys in one SQLite file: each key row points to its
 * parent, the two roots are fixed rows, and each value row belongs to one key. Key and value names
 * are looked up by their folded form, so case does not matter while rows keep the spelling they
 * were created with. Each public method splits its path, opens a Transaction, walks the tree with
 * FindKey, ExistingKey or EnsureKey, runs its Statements and commits; an exception on the way
 * rolls back.
 */
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/DisplayResolution.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Prefix.h"
#include "platform/QuotedPath.h"
#include "platform/Registry.h"
#include "platform/RegistryNames.h"
#include "platform/RegistryValueCheck.h"
#include "platform/TextEncoding.h"

// The registry store of the prefix: one SQLite database, shared by every process that uses the
// prefix. Each call runs in one transaction, so no process ever sees half an operation.
namespace lumora {
namespace {

// Serves both as SQLite's busy timeout and as the limit of ExecuteWaitingWhileBusy, so a wait for
// another process's lock lasts at most ten seconds either way.
constexpr int kBusyTimeoutMilliseconds = 10000;

// Run at every open by SetUp; IF NOT EXISTS and INSERT OR IGNORE make a rerun change nothing. The
// roots get ids 1 and 2, which RootId relies on; their parent is NULL, which UNIQUE does not
// compare as equal, so only the fixed ids keep them from being inserted twice. The CHECK accepts
// exactly the types CheckedRegistryValue lets through.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS meta(
    name TEXT PRIMARY KEY,
    value TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS reg_keys(
    id INTEGER PRIMARY KEY,
    parent INTEGER REFERENCES reg_keys(id) ON DELETE CASCADE,
    name TEXT NOT NULL,
    folded TEXT NOT NULL,
    UNIQUE(parent, folded));
CREATE TABLE IF NOT EXISTS reg_values(
    key INTEGER NOT NULL REFERENCES reg_keys(id) ON DELETE CASCADE,
    name TEXT NOT NULL,
    folded TEXT NOT NULL,
    type TEXT NOT NULL CHECK (type IN ('REG_SZ', 'REG_EXPAND_SZ', 'REG_DWORD')),
    data TEXT NOT NULL,
    PRIMARY KEY(key, folded));
INSERT OR IGNORE INTO reg_keys(id, parent, name, folded) VALUES
    (1, NULL, 'HKEY_LOCAL_MACHINE', 'hkey_local_machine'),
    (2, NULL, 'HKEY_CURRENT_USER', 'hkey_current_user');
)sql";

// Must match the ids the schema gives the two roots; any root other than LocalMachine maps to 2.
std::int64_t RootId(RegistryRoot root) {
    return root == RegistryRoot::LocalMachine ? 1 : 2;
}

// Deleters for unique_ptr, so a connection or statement is released on every path, including when
// a constructor throws.
struct DatabaseCloser {
    void operator()(sqlite3* database) const { sqlite3_close_v2(database); }
};
struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};

// The database connection with the name of its file, which every error text carries.
class Database {
public:
    explicit Database(const std::filesystem::path& file) : file_(file) {
        sqlite3* raw = nullptr;
        const int result = sqlite3_open_v2(file.c_str(), &raw,
                                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        // SQLite may hand back a handle even when opening fails; it goes into handle_ before the
        // check so Fail can read its message, and DatabaseCloser closes it as the exception
        // unwinds.
        handle_.reset(raw);
        if (result != SQLITE_OK) {
            Fail(ErrorKind::RegistryOpenFailed);
        }
        sqlite3_busy_timeout(raw, kBusyTimeoutMilliseconds);
        // With extended codes, sqlite3_errcode can carry extra bits above the low byte, which is
        // why ExecuteWaitingWhileBusy masks with 0xff before comparing to SQLITE_BUSY.
        sqlite3_extended_result_codes(raw, 1);
    }

    sqlite3* Handle() const { return handle_.get(); }

    // With no handle there is no message to ask SQLite for, so that Error carries only the file
    // name; otherwise the connection's last error text follows the file name.
    [[noreturn]] void Fail(ErrorKind kind) const {
        if (!handle_) {
            throw Error(ErrorKind::RegistryOutOfMemory, {ShownPath(file_)});
        }
        throw Error(kind, {ShownPath(file_), sqlite3_errmsg(handle_.get())});
    }

    void Execute(const char* sql) const {
        if (sqlite3_exec(handle_.get(), sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
            Fail(ErrorKind::RegistryFailed);
        }
    }

    // For the statements that SQLite runs without calling the busy handler, such as switching
    // a new database to WAL while another process is switching it too: they report "database
    // is locked" at once, so the waiting is done here, within the same time limit.
    void ExecuteWaitingWhileBusy(const char* sql) const {
        // Pauses double from 1 ms up to 50 ms (1, 2, 4, 8, 16, 32, 50, 50, ...) until the
        // statement succeeds, fails for another reason, or the deadline set here passes.
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(kBusyTimeoutMilliseconds);
        int pause = 1;
        while (sqlite3_exec(handle_.get(), sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
            // Only a busy primary code is retried, and the deadline is checked after a failure, so
            // at least one attempt is always made.
            if ((sqlite3_errcode(handle_.get()) & 0xff) != SQLITE_BUSY ||
                std::chrono::steady_clock::now() >= deadline) {
                Fail(ErrorKind::RegistryFailed);
            }
            sqlite3_sleep(pause);
            pause = std::min(pause * 2, 50);
        }
    }

private:
    std::filesystem::path file_;
    std::unique_ptr<sqlite3, DatabaseCloser> handle_;
};

class Statement {
public:
    // Holds a reference to the Database, which must outlive the statement; handle_ is set only
    // after a successful prepare.
    Statement(const Database& database, const char* sql) : database_(database) {
        sqlite3_stmt* raw = nullptr;
        if (sqlite3_prepare_v2(database.Handle(), sql, -1, &raw, nullptr) != SQLITE_OK) {
            database.Fail(ErrorKind::RegistryFailed);
        }
        handle_.reset(raw);
    }

    Statement& Bind(int index, std::int64_t number) {
        Check(sqlite3_bind_int64(handle_.get(), index, number));
        return *this;
    }
    // SQLITE_TRANSIENT makes SQLite copy the text at once, which callers rely on when they bind a
    // temporary such as FoldRegistryName(name), destroyed at the end of the full expression.
    // Parameter indexes start at 1, matching ?1, ?2 in the SQL.
    Statement& Bind(int index, std::string_view text) {
        Check(sqlite3_bind_text(handle_.get(), index, text.data(), static_cast<int>(text.size()),
                                SQLITE_TRANSIENT));
        return *this;
    }

    // True while a result row is ready.
    bool Step() {
        // SQLITE_ROW yields true and SQLITE_DONE false; any other result, busy included once the
        // busy timeout has run out, throws.
        const int result = sqlite3_step(handle_.get());
        if (result == SQLITE_ROW) {
            return true;
        }
        if (result != SQLITE_DONE) {
            database_.Fail(ErrorKind::RegistryFailed);
        }
        return false;
    }
    // Steps to the end, for statements run only for their effect; a failure throws from Step.
    void Run() {
        while (Step()) {
        }
    }

    std::int64_t Number(int column) const { return sqlite3_column_int64(handle_.get(), column); }
    std::string Text(int column) const {
        const auto* text = sqlite3_column_text(handle_.get(), column);
        // The byte count is asked for after sqlite3_column_text so it measures the text form; a
        // NULL column gives an empty string.
        const int size = sqlite3_column_bytes(handle_.get(), column);
        return text ? std::string(reinterpret_cast<const char*>(text),
                                  static_cast<std::size_t>(size))
                    : std::string();
    }

private:
    void Check(int result) const {
        if (result != SQLITE_OK) {
            database_.Fail(ErrorKind::RegistryFailed);
        }
    }

    const Database& database_;
    std::unique_ptr<sqlite3_stmt, StatementFinalizer> handle_;
};

// Rolls back unless committed, so an exception leaves the store as it was.
class Transaction {
public:
    enum class Kind { Read, Write };
    // A Read transaction is still begun, so all the statements one method runs see the same state
    // of the store.
    Transaction(const Database& database, Kind kind) : database_(database) {
        // A writer takes the write lock at once: upgrading a read transaction later could fail
        // with "database is locked" without waiting.
        database.Execute(kind == Kind::Write ? "BEGIN IMMEDIATE" : "BEGIN");
    }
    // Reached without Commit when an exception unwinds, or when COMMIT itself threw; the
    // ROLLBACK's result is ignored.
    ~Transaction() {
        if (!finished_) {
            sqlite3_exec(database_.Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
        }
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void Commit() {
        // finished_ is set only after COMMIT succeeded, so a failed COMMIT is still rolled back by
        // the destructor.
        database_.Execute("COMMIT");
        finished_ = true;
    }

private:
    const Database& database_;
    bool finished_ = false;
};

// A key found by walking the tree: its row id and its path below the root in stored spelling, e.g.
// "Software\Microsoft" for a lookup of "software\MICROSOFT" when stored so.
struct FoundKey {
    std::int64_t id;
    std::string storedPath;  // names as stored, joined with "\"
};

class SqliteRegistry final : public Registry {
public:
    explicit SqliteRegistry(const std::filesystem::path& prefix)
        : database_(prefix / "registry.db") {
        // foreign_keys is set per connection and has no effect inside a transaction, so it comes
        // first; without it, DeleteKey's cascade to subkeys and values would not happen.
        database_.Execute("PRAGMA foreign_keys = ON");
        // WAL lets one process read while another writes.
        database_.ExecuteWaitingWhileBusy("PRAGMA journal_mode = WAL");
        // In WAL mode NORMAL never corrupts the store; at worst a power cut loses the last
        // committed operations, as the Windows registry's lazy flush would.
        database_.Execute("PRAGMA synchronous = NORMAL");
        // Closing would otherwise copy the log into the database and wait for the disk three
        // times, at every logon, for the few values a step writes: the log stays, and SQLite
        // copies it once it has grown. Every opening reads the whole log again, so it is kept
        // short (a hundred pages, some hundred steps).
        sqlite3_db_config(database_.Handle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        database_.Execute("PRAGMA wal_autocheckpoint = 100");
        // SetUp runs last, once the connection is fully configured.
        SetUp(prefix);
    }

    bool KeyExists(RegistryRoot root, std::string_view key) const override {
        // The path is split before the transaction, so a path with an empty name throws without
        // touching the store; an empty path names the root, which always exists.
        const auto names = SplitRegistryKeyPath(key);
        Transaction transaction(database_, Transaction::Kind::Read);
        const bool exists = FindKey(root, names).has_value();
        transaction.Commit();
        return exists;
    }

    // Missing keys along the path are created and existing ones keep their stored names; an empty
    // path creates nothing.
    void CreateKey(RegistryRoot root, std::string_view key) override {
        const auto names = SplitRegistryKeyPath(key);
        Transaction transaction(database_, Transaction::Kind::Write);
        EnsureKey(root, names);
        transaction.Commit();
    }

    // Returns nothing when the key or the value is missing; a value of another type, such as
    // REG_DWORD, throws RegistryValueNotText with its stored name, full key name and type.
    std::optional<std::string> ReadString(RegistryRoot root, std::string_view key,
                                          std::string_view name) const override {
        const auto names = SplitRegistryKeyPath(key);
        Transaction transaction(database_, Transaction::Kind::Read);
        std::optional<std::string> data;
        if (const auto found = FindKey(root, names)) {
            Statement select(
                database_,
                "SELECT name, type, data FROM reg_values WHERE key = ?1 AND folded = ?2");
            // The value name is matched by its folded form, so "systemroot" finds a value stored
            // as "SystemRoot".
            select.Bind(1, found->id).Bind(2, FoldRegistryName(name));
            if (select.Step()) {
                const auto type = select.Text(1);
                if (!IsRegistryStringType(type)) {
                    throw Error(
                        ErrorKind::RegistryValueNotText,
                        {select.Text(0), FullRegistryKeyName(root, found->storedPath), type});
                }
                data = select.Text(2);
            }
        }
        transaction.Commit();
        return data;
    }

    void WriteString(RegistryRoot root, std::string_view key, std::string_view name,
                     std::string_view data) override {
        // Always stored as REG_SZ, after the same checks as any other value in WriteValue.
        WriteValue(root, key, RegistryValue{std::string(name), "REG_SZ", std::string(data)});
    }

    void WriteValue(RegistryRoot root, std::string_view key, const RegistryValue& value) override {
        // Checking and splitting come before the write lock is taken, so invalid input throws
        // without waiting; the check also returns REG_DWORD data in the decimal form that gets
        // stored.
        const auto checked = CheckedRegistryValue(value);
        const auto names = SplitRegistryKeyPath(key);
        Transaction transaction(database_, Transaction::Kind::Write);
        // Unlike CreateKey, this does not create the key: a missing one throws RegistryKeyMissing,
        // named as the caller wrote it.
        PutValue(ExistingKey(root, names, key).id, checked);
        transaction.Commit();
    }

    bool DeleteValue(RegistryRoot root, std::string_view key, std::string_view name) override {
        const auto names = SplitRegistryKeyPath(key);
        Transaction transaction(database_, Transaction::Kind::Write);
        bool deleted = false;
        if (const auto found = FindKey(root, names)) {
            Statement remove(database_, "DELETE FROM reg_values WHERE key = ?1 AND folded = ?2");
            remove.Bind(1, found->id).Bind(2, FoldRegistryName(name)).Run();
            // sqlite3_changes counts the rows the DELETE removed, so the result is false when no
            // value had this name.
            deleted = sqlite3_changes(database_.Handle()) > 0;
        }
        transaction.Commit();
        return deleted;
    }

    bool DeleteKey(RegistryRoot root, std::string_view key) override {
        const auto names = SplitRegistryKeyPath(key);
        // An empty path, or "\" alone, names the root itself, which is refused before any
        // transaction begins.
        if (names.empty()) {
            throw Error(ErrorKind::RegistryRootNotDeletable, {FullRegistryKeyName(root, "")});
        }
        Transaction transaction(database_, Transaction::Kind::Write);
        bool deleted = false;
        // A key that does not exist gives false, not an error.
        if (const auto found = FindKey(root, names)) {
            // Subkeys and values go with it (ON DELETE CASCADE).
            Statement(database_, "DELETE FROM reg_keys WHERE id = ?1").Bind(1, found->id).Run();
            deleted = true;
        }
        transaction.Commit();
        return deleted;
    }

    // Values come in rowid order, and PutValue's update keeps a value's row, so replacing data
    // does not move it. A missing key throws rather than giving an empty list.
    std::vector<RegistryValue> ListValues(RegistryRoot root, std::string_view key) const override {
        const auto names = SplitRegistryKeyPath(key);
        Transaction transaction(database_, Transaction::Kind::Read);
        Statement select(database_,
                         "SELECT name, type, data FROM reg_values WHERE key = ?1 ORDER BY rowid");
        select.Bind(1, ExistingKey(root, names, key).id);
        std::vector<RegistryValue> values;
        while (select.Step()) {
            values.push_back({select.Text(0), select.Text(1), select.Text(2)});
        }
        transaction.Commit();
        return values;
    }

    std::vector<std::string> ListSubkeys(RegistryRoot root, std::string_view key) const override {
        const auto names = SplitRegistryKeyPath(key);
        Transaction transaction(database_, Transaction::Kind::Read);
        // Ordered by folded name, so the order ignores case, while the names returned keep their
        // stored spelling.
        Statement select(database_, "SELECT name FROM reg_keys WHERE parent = ?1 ORDER BY folded");
        select.Bind(1, ExistingKey(root, names, key).id);
        std::vector<std::string> subkeys;
        while (select.Step()) {
            subkeys.push_back(select.Text(0));
        }
        transaction.Commit();
        return subkeys;
    }

    // Gives the path in stored spelling, without the root's name; a missing key throws.
    std::string StoredKeyPath(RegistryRoot root, std::string_view key) const override {
        const auto names = SplitRegistryKeyPath(key);
        Transaction transaction(database_, Transaction::Kind::Read);
        auto path = ExistingKey(root, names, key).storedPath;
        transaction.Commit();
        return path;
    }

private:
    // Creates the tables, and on the very first open what a fresh system holds. Deciding inside
    // one write transaction makes this happen once even when several processes start together,
    // and never again after the user removed some of it.
    void SetUp(const std::filesystem::path& prefix) {
        // The write lock is taken before the tables may exist, so of several processes opening a
        // new store, one creates the schema and defaults while the others wait and then find the
        // 'defaults' row.
        Transaction transaction(database_, Transaction::Kind::Write);
        if (sqlite3_exec(database_.Handle(), kSchema, nullptr, nullptr, nullptr) != SQLITE_OK) {
            database_.Fail(ErrorKind::RegistryOpenFailed);
        }
        Statement flag(database_, "SELECT value FROM meta WHERE name = 'defaults'");
        // No 'defaults' row means a store never set up. The row is written last in the same
        // transaction, so a failure before the commit rolls back every key and value written here,
        // and the next open tries again.
        if (!flag.Step()) {
            const auto windows = prefix / "windows";
            std::error_code error;
            // create_directories treats an existing folder as success, so a retry after a failed
            // set-up does not stop here.
            std::filesystem::create_directories(windows / "System", error);
            if (error) {
                throw Error(ErrorKind::FolderCreateFailed, {ShownPath(windows / "System")}, error);
            }
            const auto currentVersion = EnsureKey(
                RegistryRoot::LocalMachine, {"Software", "Microsoft", "Windows", "CurrentVersion"});
            PutValue(currentVersion.id, {"SystemRoot", "REG_SZ", PathToUtf8(windows)});
            EnsureKey(RegistryRoot::LocalMachine,
                      {"Software", "Microsoft", "Windows", "CurrentVersion", "Run"});
            EnsureKey(RegistryRoot::CurrentUser, {"Control Panel", "Desktop"});
            const auto display =
                EnsureKey(RegistryRoot::LocalMachine, SplitRegistryKeyPath(kDisplaySettingsKey));
            PutValue(display.id, {std::string(kResolutionValue), "REG_SZ",
                                  DisplayResolutionText(kFreshSystemResolution)});
            Statement(database_, "INSERT INTO meta(name, value) VALUES ('defaults', '1')").Run();
        }
        transaction.Commit();
    }

    // UNIQUE(parent, folded) allows at most one matching row.
    std::optional<std::int64_t> FindChild(std::int64_t parent, const std::string& name) const {
        Statement select(database_, "SELECT id FROM reg_keys WHERE parent = ?1 AND folded = ?2");
        select.Bind(1, parent).Bind(2, FoldRegistryName(name));
        if (!select.Step()) {
            return std::nullopt;
        }
        return select.Number(0);
    }

    // An id with no row gives an empty name rather than an error.
    std::string StoredName(std::int64_t id) const {
        Statement select(database_, "SELECT name FROM reg_keys WHERE id = ?1");
        select.Bind(1, id);
        return select.Step() ? select.Text(0) : std::string();
    }

    static void AppendName(std::string& path, const std::string& name) {
        if (!path.empty()) {
            path += '\\';
        }
        path += name;
    }

    // Walks from the root one level per name, with two queries each: FindChild for the id and
    // StoredName for the spelling added to storedPath. An empty list yields the root with an empty
    // storedPath.
    std::optional<FoundKey> FindKey(RegistryRoot root,
                                    const std::vector<std::string>& names) const {
        FoundKey key{RootId(root), {}};
        for (const auto& name : names) {
            const auto child = FindChild(key.id, name);
            if (!child) {
                return std::nullopt;
            }
            key.id = *child;
            AppendName(key.storedPath, StoredName(key.id));
        }
        return key;
    }

    // Like FindKey, but a missing key throws RegistryKeyMissing naming the root and the key as
    // given, e.g. HKEY_CURRENT_USER\Software\X.
    FoundKey ExistingKey(RegistryRoot root, const std::vector<std::string>& names,
                         std::string_view key) const {
        auto found = FindKey(root, names);
        if (!found) {
            throw Error(ErrorKind::RegistryKeyMissing, {FullRegistryKeyName(root, key)});
        }
        return *found;
    }

    // Follows existing levels as FindKey does and inserts the rest; only a name that needs a new
    // row is checked for UTF-8 and NUL, while one matching an existing key is followed as it
    // stands.
    FoundKey EnsureKey(RegistryRoot root, const std::vector<std::string>& names) {
        FoundKey key{RootId(root), {}};
        for (const auto& name : names) {
            if (const auto child = FindChild(key.id, name)) {
                key.id = *child;
                AppendName(key.storedPath, StoredName(key.id));
                continue;
            }
            if (!IsValidUtf8(name) || name.find('\0') != std::string::npos) {
                throw Error(ErrorKind::RegistryKeyNameInvalid, {DisplayableUtf8(name)});
            }
            Statement insert(database_,
                             "INSERT INTO reg_keys(parent, name, folded) VALUES (?1, ?2, ?3)");
            insert.Bind(1, key.id).Bind(2, name).Bind(3, FoldRegistryName(name)).Run();
            // The new row's id comes from this connection's last insert, and the spelling given
            // becomes its stored name.
            key.id = sqlite3_last_insert_rowid(database_.Handle());
            AppendName(key.storedPath, name);
        }
        return key;
    }

    // Inserts or replaces; a replaced value keeps the name it was created with.
    void PutValue(std::int64_t key, const RegistryValue& value) {
        // ON CONFLICT updates only type and data: writing "FOO" over a stored "Foo" changes the
        // data while the name stays "Foo". The schema's CHECK makes an unknown type fail here.
        Statement upsert(database_,
                         "INSERT INTO reg_values(key, name, folded, type, data) "
                         "VALUES (?1, ?2, ?3, ?4, ?5) "
                         "ON CONFLICT(key, folded) DO UPDATE SET type = excluded.type, "
                         "data = excluded.data");
        upsert.Bind(1, key)
            .Bind(2, value.name)
            .Bind(3, FoldRegistryName(value.name))
            .Bind(4, value.type)
            .Bind(5, value.data)
            .Run();
    }

    // Statements and transactions exist only inside this object's methods and refer to this
    // member.
    Database database_;
};

}  // namespace

// The prefix folder is created first because SQLite does not create missing folders for
// registry.db.
std::unique_ptr<Registry> OpenRegistry() {
    const auto prefix = PrefixPath();
    std::error_code error;
    std::filesystem::create_directories(prefix, error);
    if (error) {
        throw Error(ErrorKind::FolderCreateFailed, {ShownPath(prefix)}, error);
    }
    return std::make_unique<SqliteRegistry>(prefix);
}

}  // namespace lumora
