#pragma once

#include <filesystem>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/Registry.h"

namespace lumora {

// What an all-or-nothing operation is about to change in the prefix, each thing remembered just
// before it is changed, so that a failure can put everything back as it was: registry keys it may
// create, registry values and files it may write.
class ChangeJournal {
public:
    explicit ChangeJournal(Registry& registry) : registry_(registry) {}
    ChangeJournal(const ChangeJournal&) = delete;
    ChangeJournal& operator=(const ChangeJournal&) = delete;

    // Whether the key exists now: Undo() deletes it if it was created afterwards.
    void RememberKey(RegistryRoot root, std::string_view key);
    // The value now, with its type, or its absence. Error (the registry's) when it cannot be read.
    void RememberValue(RegistryRoot root, std::string_view key, std::string_view name);
    // The file's bytes now, or its absence. Error naming the file when it cannot be read.
    void RememberFile(const std::filesystem::path& path);

    // Puts back everything remembered, the latest first. Best effort: a thing that cannot be put
    // back is passed over, since the error being reported is the one that made the undo needed.
    void Undo() noexcept;

private:
    Registry& registry_;
    std::vector<std::function<void()>> undo_;
};

}  // namespace lumora
