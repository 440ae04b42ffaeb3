#include "Sections/Shared/Games/Model/ZUNBaseGameModel.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

#include "General/Controls/NSNumber+ZUNDisplayString.h"
#include "General/Controls/ZUNDateManager.h"
#include "General/StyleSheets/Areas/ZUNGameListStyleSheet.h"
#include "General/Web/Share/ZUNShareWebPageModel.h"
#include "Platform/CoreText/NSMutableAttributedString.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/JsonNumber.h"
#include "Platform/Foundation/NSBundle.h"
#include "Platform/Foundation/NSDateFormatter.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIApplication.h"
#include "Sections/Shared/Media/Model/ZUNWebImagePrefetcher.h"
#include "Support/Model/JSONAdapter.h"

using JSONTransformers::objectValueTransformer;
using JSONTransformers::textArrayTransformer;
using JSONTransformers::textTransformer;

namespace {

// A text coded as a number: exact matches map, anything else (another text,
// another kind, null) is fallback; a key path through a non-object leaves the
// member unread. Back: the code's text, else reverseDefault.
JSONTransformer<std::uint64_t> codedTextTransformer(std::vector<std::pair<std::string, std::uint64_t>> codes,
                                                    std::uint64_t fallback, std::string reverseDefault) {
    return {[codes, fallback](const Json& value, NSErrorPtr*) -> std::optional<std::uint64_t> {
                if (!value.is_string()) return fallback;
                const auto& text = value.get_ref<const std::string&>();
                for (const auto& [name, code] : codes) {
                    if (name == text) return code;
                }
                return fallback;
            },
            [codes, reverseDefault](const std::uint64_t& value, Json& out) {
                for (const auto& [name, code] : codes) {
                    if (code == value) {
                        out = name;
                        return;
                    }
                }
                out = reverseDefault;
            },
            true};
}

// A JSON number (or boolean) with its fraction dropped; anything else 0.
JSONTransformer<std::int64_t> signedCountTransformer() {
    return {[](const Json& value, NSErrorPtr*) -> std::optional<std::int64_t> {
                if (!JsonNumber::isNumber(value)) return std::int64_t{0};
                return JsonNumber::integerValue(value);
            },
            nullptr};
}

// A JSON number (or boolean); anything else 0.
JSONTransformer<double> realTransformer() {
    return {
        [](const Json& value, NSErrorPtr*) -> std::optional<double> { return JsonNumber::real(value).value_or(0.0); },
        nullptr};
}

JSONTransformer<bool> flagTransformer() {
    return {[](const Json& value, NSErrorPtr*) -> std::optional<bool> {
                return JsonNumber::isNumber(value) && JsonNumber::boolValue(value);
            },
            nullptr};
}

std::string lowercased(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// The URL schemes this app itself answers (its Info.plist's URL types).
bool isOwnURLScheme(const std::string& scheme) {
    const auto types = NSBundle::mainBundle()->URLTypes();
    for (const auto& type : types) {
        if (!type.is_object()) continue;
        const auto schemes = type.find("CFBundleURLSchemes");
        if (schemes == type.end() || !schemes->is_array()) continue;
        for (const auto& own : *schemes) {
            if (own.is_string() && lowercased(own.get<std::string>()) == scheme) return true;
        }
    }
    return false;
}

// Decimal digits only, and at least one. The store identifier is ASCII; a
// wider digit would never name a store item either.
bool isDecimalDigits(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::optional<NSURL> ZUNBaseGameModel::launchURLForScheme(const std::optional<std::string>& scheme) {
    if (!scheme || scheme->empty()) return std::nullopt;
    auto url = NSURL::URLWithString(*scheme);
    if (!url || !url->scheme() || url->scheme()->empty()) return std::nullopt;
    const auto name = lowercased(*url->scheme());
    static constexpr std::array<const char*, 3> kRefused = {"http", "https", "file"};
    for (const char* refused : kRefused) {
        if (name == refused) return std::nullopt;
    }
    if (isOwnURLScheme(name)) return std::nullopt;
    return url;
}

bool ZUNBaseGameModel::downloaded() const {
    const auto url = launchURLForScheme(scheme);
    return url && UIApplication::sharedApplication()->canOpenURL(*url);
}

bool ZUNBaseGameModel::canDownload() const {
    return iTunesId && isDecimalDigits(*iTunesId);
}

JSONTransformer<std::uint64_t> ZUNBaseGameModel::orientationJSONTransformer() {
    return codedTextTransformer({{"landscape", ZUNGameOrientationLandscape}, {"portrait", ZUNGameOrientationPortrait}},
                                ZUNGameOrientationUnknown, "");
}

JSONTransformer<std::uint64_t> ZUNBaseGameModel::gameTypeJSONTransformer() {
    return codedTextTransformer({{"mobile", ZUNGameTypeMobile}, {"pc", ZUNGameTypePC}}, ZUNGameTypeUnknown, "");
}

JSONTransformer<std::uint64_t> ZUNBaseGameModel::statusJSONTransformer() {
    return codedTextTransformer({{"disp", ZUNGameStatusDisp}, {"zone", ZUNGameStatusZone}}, ZUNGameStatusDisp, "disp");
}

void ZUNBaseGameModel::modelDidReadJSON() {
    if (!icon) return;
    if (auto url = NSURL::URLWithString(*icon)) ZUNWebImagePrefetcher::sharedImagePrefetcher()->prefetchURL(url);
}

const JSONModelClass& ZUNBaseGameModel::modelClass() {
    using M = ZUNBaseGameModel;
    static const JSONModelClass& cls =
        JSONModelClassBuilder<M>("ZUNBaseGameModel", &ZUNBaseModel::modelClass())
            .property("identifier", &M::identifier, std::string("_id"), textTransformer())
            .property("name", &M::name, std::string("name"), textTransformer())
            .property("code", &M::code, std::string("code"), textTransformer())
            .property("brief", &M::brief, std::string("brief"), textTransformer())
            .property("genre", &M::genre, std::string("genre"), textTransformer())
            .property("icon", &M::icon, std::string("icon"), textTransformer())
            .property("defaultAvatar", &M::defaultAvatar, std::string("default_avatar"), textTransformer())
            .property("backgroundURL", &M::backgroundURL, std::string("background"), textTransformer())
            .property("namePinyin", &M::namePinyin, std::string("pinyin"), textTransformer())
            .property("namePinyinShort", &M::namePinyinShort, std::string("pinyin_short"), textTransformer())
            .property("gameType", &M::gameType, std::string("category"), gameTypeJSONTransformer())
            .property("subType", &M::subType, std::string("sub_category"), textTransformer())
            .property("size", &M::size, std::string("size"), textTransformer())
            .property("timeUpdate", &M::timeUpdate, std::string("time_update"), realTransformer())
            .property("version", &M::version, std::string("version"), textTransformer())
            .property("scheme", &M::scheme, std::string("scheme"), textTransformer())
            .property("iTunesId", &M::iTunesId, std::string("itunes_id"), textTransformer())
            .property("period", &M::period, std::string("period"), textTransformer())
            .property("desc", &M::desc, std::string("desc"), textTransformer())
            .property("heightPresent", &M::heightPresent, std::string("height_present"), realTransformer())
            .property("widthPresent", &M::widthPresent, std::string("width_present"), realTransformer())
            .property("orientation", &M::orientation, std::string("orientation"), orientationJSONTransformer())
            .property("albums", &M::albums, std::string("albums"), textArrayTransformer())
            .property("videoURL", &M::videoURL, std::string("video.play_url"), textTransformer())
            .property("videoCoverURL", &M::videoCoverURL, std::string("video.cover"), textTransformer())
            .property("videoOrientation", &M::videoOrientation, std::string("video.orientation"),
                      orientationJSONTransformer())
            .property("status", &M::status, std::string("status"), statusJSONTransformer())
            .property("isRecommend", &M::isRecommend, std::string("is_rec"), flagTransformer())
            .property("likeCount", &M::likeCount, std::string("like_count"), signedCountTransformer())
            .property("playerCount", &M::playerCount, std::string("player_count"), signedCountTransformer())
            .property("simpleDesc", &M::simpleDesc, std::string("phrase"), textTransformer())
            .build();
    return cls;
}

const JSONModelClass& ZUNGameInfoActivityModel::modelClass() {
    using M = ZUNGameInfoActivityModel;
    static const JSONModelClass& cls =
        JSONModelClassBuilder<M>("ZUNGameInfoActivityModel", &ZUNBaseModel::modelClass())
            .property("entry", &M::entry, std::string("entry"), objectValueTransformer())
            .property("imageUrlString", &M::imageUrlString, std::string("icon"), textTransformer())
            .property("smallImageUrlString", &M::smallImageUrlString, std::string("icon_small"), textTransformer())
            .property("desc", &M::desc, std::string("title"), textTransformer())
            .property("order", &M::order, std::string("order"), signedCountTransformer())
            .build();
    return cls;
}

const JSONModelClass& ZUNGameInfoEntranceModel::modelClass() {
    using M = ZUNGameInfoEntranceModel;
    static const JSONModelClass& cls = JSONModelClassBuilder<M>("ZUNGameInfoEntranceModel", &ZUNBaseModel::modelClass())
                                           .property("iconUrl", &M::iconUrl, std::string("icon"), textTransformer())
                                           .property("title", &M::title, std::string("title"), textTransformer())
                                           .property("entry", &M::entry, std::string("entry"), objectValueTransformer())
                                           .build();
    return cls;
}

void ZUNGameInfo::setActivities(std::vector<std::shared_ptr<ZUNGameInfoActivityModel>> activities) {
    std::stable_sort(activities.begin(), activities.end(), [](const auto& a, const auto& b) {
        const std::int64_t left = a ? a->order : 0;
        const std::int64_t right = b ? b->order : 0;
        return left < right;
    });
    activities_ = std::move(activities);
}

std::shared_ptr<NSAttributedString> ZUNGameInfo::playerCountString() const {
    ZUN_ASSERT_MAIN_THREAD();
    const auto& css = ZUNGameListStyleSheet::currentStyleSheet();
    NSAttributeDictionary plain;
    plain.emplace(NSFontAttributeName, css->fontOfH6());
    plain.emplace(NSForegroundColorAttributeName, css->colorOfWhiteMask());
    const std::int64_t players = baseModel ? baseModel->playerCount : 0;
    if (players < 1) {
        const auto phrase = baseModel && baseModel->simpleDesc ? *baseModel->simpleDesc : std::string();
        return std::make_shared<NSAttributedString>(phrase, plain);
    }
    NSAttributeDictionary red;
    red.emplace(NSFontAttributeName, css->fontOfH6());
    red.emplace(NSForegroundColorAttributeName, css->colorOfRedTint());
    auto text = std::make_shared<NSMutableAttributedString>(zun_displayStringAsCount(players) + "+人", red);
    text->appendAttributedString(NSAttributedString("在玩", plain));
    return text;
}

std::string ZUNGameInfo::desc() const {
    if (!baseModel) return {};
    if (baseModel->desc && !baseModel->desc->empty()) return *baseModel->desc;
    return baseModel->brief.value_or(std::string());
}

std::string ZUNGameInfo::updateTime() const {
    ZUN_ASSERT_MAIN_THREAD();
    const double seconds = baseModel ? baseModel->timeUpdate : 0;
    const auto date = ZUNDateManager::manager()->dateFromServerTime(JsonNumber::integerFromReal(seconds));
    NSDateFormatter formatter;
    formatter.setLocale(NSLocale::currentLocale());
    formatter.setTimeZone(NSTimeZone::systemTimeZone());
    formatter.setDateFormat("yyyy年MM月dd日");
    return formatter.stringFromDate(date);
}

const JSONModelClass& ZUNGameInfo::modelClass() {
    static const JSONModelClass& cls =
        JSONModelClassBuilder<ZUNGameInfo>("ZUNGameInfo", &ZUNBaseModel::modelClass()).build();
    return cls;
}
