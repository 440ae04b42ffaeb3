#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Platform/Foundation/NSObject.h"

class ZUNKDLWHeroModel;

// A KDLW hero as the hero templates read it. Any thread.
class ZUNKDLWHeroViewModel : public NSObject {
public:
    // Null for a null hero.
    static std::shared_ptr<ZUNKDLWHeroViewModel> initWithHeroModel(std::shared_ptr<ZUNKDLWHeroModel> hero);
    explicit ZUNKDLWHeroViewModel(std::shared_ptr<ZUNKDLWHeroModel> hero);

    const std::shared_ptr<ZUNKDLWHeroModel>& heroModel() const { return heroModel_; }

    // The hero written back through its JSON mapping ("id", "name", "icon",
    // "basic_info", "detail_info", "extra", "pinyin", "color", "type"; a
    // missing value is null), without the cached header image and the
    // resolved colour, as compact JSON that is also a safe script literal
    // (see ZUNScriptLiteral.h). None when the hero cannot be written.
    std::optional<std::string> jsonString() const;

private:
    std::shared_ptr<ZUNKDLWHeroModel> heroModel_;
};
