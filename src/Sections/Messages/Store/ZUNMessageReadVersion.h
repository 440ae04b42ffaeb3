#pragma once
#include <optional>
#include <string>

// The version of a message list that the user has last read, kept per user
// in the user defaults under the prefix followed by the current user's id
// ("(null)" without one). Versions are the server's opaque texts; the only
// ordering the lists need is newerVersion's. Main thread.
class ZUNMessageReadVersion {
public:
    explicit ZUNMessageReadVersion(std::string prefix) : prefix_(std::move(prefix)) {}

    std::string localVersionKey() const;
    std::optional<std::string> getLocalVersion() const;
    // Writes (and synchronises) only when the value differs from the stored
    // one; none removes the entry.
    void setLocalVersion(const std::optional<std::string>& version) const;
    void removeLocalVersion() const;
    // Whether a non-empty version equals the stored one (false for an empty
    // one).
    bool isSameVersion(const std::string& version) const;

    // Whether candidate is newer than current: as whole numbers when both are
    // decimal digits only ("10" is newer than "9"), else by plain text order.
    static bool isNewerVersion(const std::string& candidate, const std::string& current);

private:
    std::string prefix_;
};
