// The per-user registry: keys with typed values, kept in one text file in
// the XDG config folder ("lumo/registry"). Every change rewrites the file
// aside and renames it, so a crash leaves the old or the new store. A missing
// store is seeded from the desktop (the default browser as the ".htm" open
// command).
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace lumo {

struct RegistryValue {
    std::string name; // empty for the key's default value
    unsigned type = 0;
    std::string data; // raw bytes; text values end with their zero
};

class RegistryStore {
public:
    explicit RegistryStore(std::string path);
    // The store of the current user, at its usual place.
    static RegistryStore forCurrentUser();
    static std::string defaultPath();

    bool keyExists(const std::string& key) const;
    // Creates the key and its missing parents; false when the store cannot be written.
    bool createKey(const std::string& key, bool* created = nullptr);
    bool deleteKey(const std::string& key);
    std::optional<RegistryValue> value(const std::string& key, const std::string& name) const;
    bool setValue(const std::string& key, const RegistryValue& value);

    const std::string& path() const { return path_; }

private:
    struct Key {
        std::string path;
        std::map<std::string, RegistryValue> values; // by lower-case name
    };
    using Keys = std::map<std::string, Key>; // by lower-case path

    Keys load() const;
    bool save(const Keys& keys) const;
    void seedIfMissing() const;

    std::string path_;
};

} // namespace lumo
