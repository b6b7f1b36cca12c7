/*
 * Keeps string values in a map keyed by root, key and value name; Set stores or overwrites, and
 * only KeyExists and ReadString read them back. Every other Registry call goes to NotHeld, which
 * throws std::logic_error naming the call, so none of them returns.
 */
#include "fuzz/FixedRegistry.h"

#include <stdexcept>

namespace lumora::fuzz {

namespace {

[[noreturn]] void NotHeld(const char* what) {
    throw std::logic_error(std::string("FixedRegistry does not ") + what);
}

}  // namespace

void FixedRegistry::Set(RegistryRoot root, std::string key, std::string name, std::string data) {
    // Setting the same root, key and name again replaces the earlier data.
    values_[{root, std::move(key), std::move(name)}] = std::move(data);
}

bool FixedRegistry::KeyExists(RegistryRoot root, std::string_view key) const {
    // A linear scan: a key exists only while some value is stored under it, as no bare key can be
    // stored.
    for (const auto& [place, data] : values_) {
        if (std::get<0>(place) == root && std::get<1>(place) == key) {
            return true;
        }
    }
    return false;
}

void FixedRegistry::CreateKey(RegistryRoot, std::string_view) {
    NotHeld("create keys");
}

std::optional<std::string> FixedRegistry::ReadString(RegistryRoot root, std::string_view key,
                                                     std::string_view name) const {
    // The lookup builds full strings for the tuple and matches key and name exactly, case
    // included.
    const auto found = values_.find(Place{root, std::string(key), std::string(name)});
    if (found == values_.end()) {
        return std::nullopt;
    }
    return found->second;
}

void FixedRegistry::WriteString(RegistryRoot, std::string_view, std::string_view,
                                std::string_view) {
    NotHeld("write values");
}

void FixedRegistry::WriteValue(RegistryRoot, std::string_view, const RegistryValue&) {
    NotHeld("write values");
}

bool FixedRegistry::DeleteValue(RegistryRoot, std::string_view, std::string_view) {
    NotHeld("delete values");
}

bool FixedRegistry::DeleteKey(RegistryRoot, std::string_view) {
    NotHeld("delete keys");
}

std::vector<RegistryValue> FixedRegistry::ListValues(RegistryRoot, std::string_view) const {
    NotHeld("list values");
}

std::vector<std::string> FixedRegistry::ListSubkeys(RegistryRoot, std::string_view) const {
    NotHeld("list subkeys");
}

std::string FixedRegistry::StoredKeyPath(RegistryRoot, std::string_view) const {
    NotHeld("keep key paths");
}

}  // namespace lumora::fuzz
