#include "Sections/GameTools/KDLW/Heroes/Model/ZUNKDLWHeroModel.h"

#include <nlohmann/json.hpp>

#include "General/Additions/UIColor+QelEnhanced.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceFailureResponseObject.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceManager.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceSuccessResponseObject.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/PlatformNumberText.h"
#include "Sections/GameTools/KDLW/Heroes/Model/ZUNKDLWKeyValueIdentifier.h"
#include "Support/Model/JSONAdapter.h"

namespace {

using Heros = std::vector<std::shared_ptr<ZUNKDLWHeroModel>>;
using Classifiers = std::vector<std::shared_ptr<ZUNKDLWKeyValueIdentifier>>;

// The process-wide database. The lists are read and written only on the
// state queue (serial), so readers on any thread see whole lists; the fetch
// semaphore lets one fetch at a time decide whether to ask the server.
struct HeroDatabase {
    dispatch_queue_t stateQueue = dispatch_queue_create("ZUNKDLWHeroModel.database", DISPATCH_QUEUE_SERIAL);
    dispatch_semaphore_t fetchSemaphore = dispatch_semaphore_create(1);
    std::optional<Heros> heros;
    Classifiers classifiers;
};

HeroDatabase& database() {
    static HeroDatabase* shared = new HeroDatabase();
    return *shared;
}

std::optional<Heros> readHeros() {
    std::optional<Heros> heros;
    dispatch_sync(database().stateQueue, [&heros] { heros = database().heros; });
    return heros;
}

void writeHeros(std::optional<Heros> heros) {
    dispatch_sync(database().stateQueue, [&heros] { database().heros = std::move(heros); });
}

// Label and value text of one "label:value…" data text: the text before the
// first ":" and the text between the first and the second; a text without
// ":" is all label.
std::pair<std::string, std::string> splitLabelValue(const std::string& text) {
    const auto first = text.find(':');
    if (first == std::string::npos) return {text, std::string()};
    const auto second = text.find(':', first + 1);
    const auto length = second == std::string::npos ? std::string::npos : second - first - 1;
    return {text.substr(0, first), text.substr(first + 1, length)};
}

// The data texts of the first extra block with that name.
std::vector<std::string> dataOfExtraBlock(const Json& extra, const std::string& blockName) {
    std::vector<std::string> texts;
    if (!extra.is_array()) return texts;
    for (const auto& block : extra) {
        if (!block.is_object()) continue;
        const auto name = block.find("name");
        if (name == block.end() || !name->is_string() || name->get<std::string>() != blockName) continue;
        const auto data = block.find("data");
        if (data != block.end() && data->is_array()) {
            for (const auto& text : *data) {
                if (text.is_string()) texts.push_back(text.get<std::string>());
            }
        }
        break;
    }
    return texts;
}

std::shared_ptr<UIColor> colorOfMappedCode(const Json& colorMap, const std::string& code) {
    if (!colorMap.is_object()) return nullptr;
    const auto found = colorMap.find(code);
    if (found == colorMap.end() || !found->is_string()) return nullptr;
    return colorWithHexString("0x" + found->get<std::string>());
}

}  // namespace

ZUNKDLWHeroModel::~ZUNKDLWHeroModel() = default;

const JSONModelClass& ZUNKDLWHeroModel::modelClass() {
    using M = ZUNKDLWHeroModel;
    using JSONTransformers::textTransformer;
    static const JSONModelClass& cls =
        JSONModelClassBuilder<M>("ZUNKDLWHeroModel", &ZUNBaseModel::modelClass())
            .property("name", &M::name, std::string("name"), textTransformer())
            .property("icon", &M::icon, std::string("icon"), textTransformer())
            .property("idString", &M::idString, std::string("id"), textTransformer())
            .property("basic_info", &M::basic_info, std::string("basic_info"),
                      JSONTransformers::arrayValueTransformer())
            .property("detail_info", &M::detail_info, std::string("detail_info"),
                      JSONTransformers::objectValueTransformer())
            .property("extra", &M::extra, std::string("extra"), JSONTransformers::arrayValueTransformer())
            .property("pinyin", &M::pinyin, std::string("pinyin"), textTransformer())
            .property("color", &M::color, std::string("color"), textTransformer())
            .property("type", &M::type, std::string("type"), textTransformer())
            .build();
    return cls;
}

std::optional<Json> ZUNKDLWHeroModel::valueInArray(const Json& pairs, const std::string& key) {
    if (!pairs.is_array()) return std::nullopt;
    for (const auto& pair : pairs) {
        if (pair.is_array() && pair.size() == 2 && pair[0].is_string() && pair[0].get<std::string>() == key) {
            return pair[1];
        }
    }
    return std::nullopt;
}

std::vector<std::string> ZUNKDLWHeroModel::skills() const {
    std::vector<std::string> result;
    for (const auto& text : dataOfExtraBlock(extra, "特性技能")) {
        auto [label, value] = splitLabelValue(text);
        result.push_back(std::move(label));
        result.push_back(std::move(value));
    }
    return result;
}

Json ZUNKDLWHeroModel::attributeRecommandations() const {
    Json result = Json::array();
    for (const auto& text : dataOfExtraBlock(extra, "推荐属性")) {
        auto [label, value] = splitLabelValue(text);
        result.push_back(std::move(label));
        result.push_back(PlatformNumberText::integerValue(value));
    }
    return result;
}

// ---- Factory ----

void ZUNKDLWHeroModel::fetchHerosWithCompletionBlockAsync(HerosCompletion completion,
                                                          std::function<void()> loadingStart,
                                                          std::function<void()> loadingEnd) {
    dispatch_async(
        dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT, 0),
        [completion = shareOnce(std::move(completion)), loadingStart = std::move(loadingStart),
         loadingEnd = std::move(loadingEnd)] {
            auto& db = database();
            dispatch_semaphore_wait(db.fetchSemaphore, DISPATCH_TIME_FOREVER);
            if (auto heros = readHeros()) {
                if (completion) completion(std::move(heros));
                dispatch_semaphore_signal(db.fetchSemaphore);
                return;
            }
            // Requests are made on the main thread; the semaphore stays held
            // until the answer has been handled.
            dispatch_async(dispatch_get_main_queue(), [completion, loadingStart, loadingEnd] {
                auto manager = ZUNHTTPInterfaceManager::manager();
                if (loadingStart) {
                    manager->loadingStart = [loadingStart] { dispatch_async(dispatch_get_main_queue(), loadingStart); };
                }
                if (loadingEnd) {
                    manager->loadingEnd = [loadingEnd] { dispatch_async(dispatch_get_main_queue(), loadingEnd); };
                }
                manager->KDLWHeroDBWithSuccessBlock(
                    [completion](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& response) {
                        loadDataFromJsonObject(response ? response->responseObject() : Json());
                        if (completion) completion(readHeros());
                        dispatch_semaphore_signal(database().fetchSemaphore);
                    },
                    [completion](const std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>&) {
                        writeHeros(std::nullopt);
                        if (completion) completion(std::nullopt);
                        dispatch_semaphore_signal(database().fetchSemaphore);
                    });
            });
        });
}

void ZUNKDLWHeroModel::fetchHerosWithCompletionBlock(HerosCompletion completion, std::function<void()> loadingStart,
                                                     std::function<void()> loadingEnd) {
    fetchHerosWithCompletionBlockAsync(
        [completion = shareOnce(std::move(completion))](std::optional<Heros> heros) {
            dispatch_async(dispatch_get_main_queue(), [completion, heros = std::move(heros)]() mutable {
                if (completion) completion(std::move(heros));
            });
        },
        std::move(loadingStart), std::move(loadingEnd));
}

void ZUNKDLWHeroModel::fetchHeroById(const std::string& heroId,
                                     std::function<void(std::shared_ptr<ZUNKDLWHeroModel>)> completion) {
    fetchHerosWithCompletionBlockAsync([heroId, completion = std::move(completion)](std::optional<Heros> heros) {
        if (!heros || !completion) return;
        for (const auto& hero : *heros) {
            if (hero && hero->idString == heroId) {
                dispatch_async(dispatch_get_main_queue(), [completion, hero] { completion(hero); });
                return;
            }
        }
    });
}

std::vector<std::shared_ptr<ZUNKDLWKeyValueIdentifier>> ZUNKDLWHeroModel::classifiers() {
    Classifiers stored;
    dispatch_sync(database().stateQueue, [&stored] { stored = database().classifiers; });
    Classifiers copies;
    copies.reserve(stored.size());
    for (const auto& classifier : stored) copies.push_back(classifier->copyIdentifier());
    return copies;
}

std::optional<std::vector<std::shared_ptr<ZUNKDLWHeroModel>>> ZUNKDLWHeroModel::cachedHeros() {
    return readHeros();
}

void ZUNKDLWHeroModel::loadDataFromJsonObject(const Json& object) {
    const Json empty;
    const auto field = [&object, &empty](const char* key) -> const Json& {
        if (!object.is_object()) return empty;
        const auto found = object.find(key);
        return found == object.end() ? empty : *found;
    };

    // Everything is built before it is published, so no reader ever sees a
    // half-made classifier or hero.
    Classifiers classifiers;
    if (auto mapped = JSONAdapter::modelsOfClass<ZUNKDLWKeyValueIdentifier>(field("classes"))) {
        classifiers = std::move(*mapped);
    }
    const Json& colorMap = field("color_map");
    const auto redTint = ZUNStyleSheet::currentStyleSheet()->colorOfRedTint();
    for (const auto& classifier : classifiers) {
        classifier->displayColors.clear();
        if (classifier->key == std::string("color")) {
            for (const auto& searchValue : classifier->searchValues) {
                auto mapped = colorOfMappedCode(colorMap, searchValue);
                classifier->displayColors.push_back(mapped ? mapped : redTint);
            }
        } else {
            classifier->displayColors.assign(classifier->displayValues.size(), redTint);
        }
        classifier->value = classifier->searchValues.empty()
                                ? std::nullopt
                                : std::optional<std::string>(classifier->searchValues.front());
    }

    std::optional<Heros> heros = JSONAdapter::modelsOfClass<ZUNKDLWHeroModel>(field("heroes"));
    if (heros) {
        for (const auto& hero : *heros) {
            if (hero && hero->color) hero->colorData = colorOfMappedCode(colorMap, *hero->color);
        }
    }

    dispatch_sync(database().stateQueue, [&classifiers, &heros] {
        database().classifiers = std::move(classifiers);
        database().heros = std::move(heros);
    });
}
