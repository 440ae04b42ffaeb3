#include "Sections/GameTools/KDLW/HeroPages/ZUNKDLWHeroViewModel.h"

#include <nlohmann/json.hpp>

#include "General/Web/WebPage/ZUNScriptLiteral.h"
#include "Sections/GameTools/KDLW/Heroes/Model/ZUNKDLWHeroModel.h"
#include "Support/Model/JSONAdapter.h"

std::shared_ptr<ZUNKDLWHeroViewModel> ZUNKDLWHeroViewModel::initWithHeroModel(std::shared_ptr<ZUNKDLWHeroModel> hero) {
    if (!hero) return nullptr;
    return std::make_shared<ZUNKDLWHeroViewModel>(std::move(hero));
}

ZUNKDLWHeroViewModel::ZUNKDLWHeroViewModel(std::shared_ptr<ZUNKDLWHeroModel> hero) : heroModel_(std::move(hero)) {}

std::optional<std::string> ZUNKDLWHeroViewModel::jsonString() const {
    if (!heroModel_) return std::nullopt;
    Json object = JSONAdapter::JSONDictionaryFromModel(*heroModel_);
    if (!object.is_object()) return std::nullopt;
    object.erase("blurryCachedHeaderImage");
    object.erase("colorData");
    // The text goes into the template's script as it is: written as a
    // script literal, a server text cannot end the call or break the line.
    return ZUNScriptLiteralFromJSON(object);
}
