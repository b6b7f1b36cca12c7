#pragma once

#include <map>
#include <string>
#include <tuple>

#include "platform/Registry.h"

namespace lumora::fuzz {

// A registry that only holds the string values it is given, for parsers that read one or two
// values: no database, so tens of thousands of inputs a second. Names compare exactly (the
// parsers under test ask with the names they were stored with). Anything but reading is a fault
// of the harness and throws std::logic_error.
class FixedRegistry : public Registry {
public:
    void Set(RegistryRoot root, std::string key, std::string name, std::string data);

    bool KeyExists(RegistryRoot root, std::string_view key) const override;
    void CreateKey(RegistryRoot root, std::string_view key) override;
    std::optional<std::string> ReadString(RegistryRoot root, std::string_view key,
                                          std::string_view name) const override;
    void WriteString(RegistryRoot root, std::string_view key, std::string_view name,
                     std::string_view data) override;
    void WriteValue(RegistryRoot root, std::string_view key, const RegistryValue& value) override;
    bool DeleteValue(RegistryRoot root, std::string_view key, std::string_view name) override;
    bool DeleteKey(RegistryRoot root, std::string_view key) override;
    std::vector<RegistryValue> ListValues(RegistryRoot root, std::string_view key) const override;
    std::vector<std::string> ListSubkeys(RegistryRoot root, std::string_view key) const override;
    std::string StoredKeyPath(RegistryRoot root, std::string_view key) const override;

private:
    using Place = std::tuple<RegistryRoot, std::string, std::string>;  // root, key, value name
    std::map<Place, std::string, std::less<>> values_;
};

}  // namespace lumora::fuzz
