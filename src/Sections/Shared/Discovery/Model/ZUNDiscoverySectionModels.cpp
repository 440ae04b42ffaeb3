#include "Sections/Shared/Discovery/Model/ZUNDiscoverySectionModels.h"

#include <algorithm>
#include <limits>

#include <nlohmann/json.hpp>

#include "General/Controls/NSNumber+ZUNDisplayString.h"
#include "Support/Model/JSONAdapter.h"

using JSONTransformers::countTransformer;
using JSONTransformers::objectValueTransformer;
using JSONTransformers::textTransformer;

const JSONModelClass& ZUNDiscoveryGiftSectionModel::modelClass() {
    using M = ZUNDiscoveryGiftSectionModel;
    static const JSONModelClass& cls =
        JSONModelClassBuilder<M>("ZUNDiscoveryGiftSectionModel", &ZUNBaseModel::modelClass())
            .property("banner", &M::banner, std::string("banner"), textTransformer())
            .property("icon", &M::icon, std::string("icon"), textTransformer())
            .property("title", &M::title, std::string("title"), textTransformer())
            .property("entry", &M::entry, std::string("entry"), objectValueTransformer())
            .property("viewCount", &M::viewCount, std::string("view_count"), countTransformer())
            .build();
    return cls;
}

std::optional<std::string> ZUNDiscoveryActivitySectionGameModel::detail() const {
    if (playerCount == 0) return phase;
    // The display form is capped at the signed range the count formatter takes.
    const auto shown = static_cast<std::int64_t>(
        std::min<std::uint64_t>(playerCount, static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())));
    return zun_displayStringAsCount(shown) + "+人在玩";
}

bool ZUNDiscoveryActivitySectionGameModel::hasLabel(const std::string& label) const {
    return std::find(labels.begin(), labels.end(), label) != labels.end();
}

const JSONModelClass& ZUNDiscoveryActivitySectionGameModel::modelClass() {
    using M = ZUNDiscoveryActivitySectionGameModel;
    static const JSONModelClass& cls =
        JSONModelClassBuilder<M>("ZUNDiscoveryActivitySectionGameModel", &ZUNBaseModel::modelClass())
            .property("labels", &M::labels, std::string("labels"), JSONTransformers::textArrayTransformer())
            .property("name", &M::name, std::string("name"), textTransformer())
            .property("icon", &M::icon, std::string("icon"), textTransformer())
            .property("genre", &M::genre, std::string("genre"), textTransformer())
            .property("phase", &M::phase, std::string("phase"), textTransformer())
            .property("playerCount", &M::playerCount, std::string("player_count"), countTransformer())
            .build();
    return cls;
}

bool ZUNDiscoveryActivitySectionModel::isActivity() const {
    if (!game) return true;
    return targetType != "game";
}

JSONTransformer<std::shared_ptr<ZUNDiscoveryActivitySectionGameModel>>
ZUNDiscoveryActivitySectionModel::gameJSONTransformer() {
    // The game's fields are all lenient, so an object always maps.
    return JSONTransformers::dictionaryTransformer<ZUNDiscoveryActivitySectionGameModel>();
}

const JSONModelClass& ZUNDiscoveryActivitySectionModel::modelClass() {
    using M = ZUNDiscoveryActivitySectionModel;
    static const JSONModelClass& cls =
        JSONModelClassBuilder<M>("ZUNDiscoveryActivitySectionModel", &ZUNBaseModel::modelClass())
            .property("identifier", &M::identifier, std::string("_id"), textTransformer())
            .property("targetType", &M::targetType, std::string("target_type"), textTransformer())
            .property("banner", &M::banner, std::string("banner"), textTransformer())
            .property("icon", &M::icon, std::string("icon"), textTransformer())
            .property("title", &M::title, std::string("title"), textTransformer())
            .property("entry", &M::entry, std::string("entry"), objectValueTransformer())
            .property("viewCount", &M::viewCount, std::string("view_count"), countTransformer())
            .property("game", &M::game, std::string("game"), gameJSONTransformer())
            .build();
    return cls;
}

const JSONModelClass& ZUNDiscoveryTreasureSectionModel::modelClass() {
    using M = ZUNDiscoveryTreasureSectionModel;
    static const JSONModelClass& cls =
        JSONModelClassBuilder<M>("ZUNDiscoveryTreasureSectionModel", &ZUNBaseModel::modelClass())
            .property("banner", &M::banner, std::string("banner"), textTransformer())
            .property("title", &M::title, std::string("title"), textTransformer())
            .property("desc", &M::desc, std::string("desc"), textTransformer())
            .property("gameName", &M::gameName, std::string("game_name"), textTransformer())
            .property("entry", &M::entry, std::string("entry"), objectValueTransformer())
            .property("viewCount", &M::viewCount, std::string("view_count"), countTransformer())
            .build();
    return cls;
}

const JSONModelClass& ZUNDiscoveryRecommandItemModel::modelClass() {
    using M = ZUNDiscoveryRecommandItemModel;
    static const JSONModelClass& cls =
        JSONModelClassBuilder<M>("ZUNDiscoveryRecommandItemModel", &ZUNDiscoveryModel::modelClass())
            .property("iconURL", &M::iconURL, std::string("cover_url"), textTransformer())
            .property("rect", &M::rect, std::string("rect"), JSONTransformers::arrayValueTransformer())
            .property("targetType", &M::targetType, std::string("target_type"), textTransformer())
            .build();
    return cls;
}
