#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class ZUNInputValidatorLimitationModel;

// The friend manifesto's rules: the "manifesto" limits of the server-configured
// input validators, read afresh on each use so an updated package applies
// from the next check on.
class ZUNUserInfoManifestoHandler {
public:
    static std::shared_ptr<ZUNUserInfoManifestoHandler> handler();

    // None when the configuration has no "manifesto" entry (every text is
    // then accepted and the lengths read 0).
    std::shared_ptr<ZUNInputValidatorLimitationModel> limitationModel() const;
    std::int64_t minLength() const;
    std::int64_t maxLength() const;
    // None for an accepted text; "只能包含中英文、数字、下划线和标点符号" when the
    // pattern finds no match; otherwise the limits' own text.
    std::optional<std::string> errorHintForManifesto(const std::string& manifesto) const;
};
