#include "Sections/GameTools/KDLW/Skills/ZUNKDLWSkillModel.h"

#include <deque>
#include <nlohmann/json.hpp>

#include "General/Additions/UIColor+QelEnhanced.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceManager.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceSuccessResponseObject.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/Dispatch.h"
#include "Sections/GameTools/KDLW/Heroes/Model/ZUNKDLWKeyValueIdentifier.h"
#include "Support/Model/JSONAdapter.h"

// The factory's state lives on one serial queue: the caches, the fetches
// waiting their turn and whether a load is out. Fetches queue up there in
// call order and a load holds the turn until its answer is installed, so a
// fetch behind it answers from memory (or, after a failure, loads again).
// No thread ever blocks on another's load; the request itself is started
// and answered on the main queue.

namespace {

struct PendingFetch {
    // Shared: the fetch moves between queues whose blocks are copied.
    SharedOnceBlock<ZUNKDLWSkillModel::FetchCompletion::Signature> completion;
    ZUNKDLWSkillModel::LoadingBlock loadingStart;
    ZUNKDLWSkillModel::LoadingBlock loadingEnd;
};

struct ParsedDocument {
    std::shared_ptr<const ZUNKDLWSkillModel::SkillArray> skills;
    std::optional<ZUNKDLWSkillModel::ClassifierArray> classifiers;
};

struct SkillStore {
    std::shared_ptr<const ZUNKDLWSkillModel::SkillArray> skills;
    std::optional<ZUNKDLWSkillModel::ClassifierArray> classifiers;
    std::deque<PendingFetch> waiting;
    bool loading = false;
};

const dispatch_queue_t& storeQueue() {
    static const dispatch_queue_t queue = dispatch_queue_create("ZUNKDLWSkillModel", DISPATCH_QUEUE_SERIAL);
    return queue;
}

// Touched only on storeQueue().
SkillStore& store() {
    static SkillStore shared;
    return shared;
}

std::shared_ptr<UIColor> colorOfEntry(const Json& colorMap, const std::string& name) {
    if (!colorMap.is_object()) return nullptr;
    auto entry = colorMap.find(name);
    if (entry == colorMap.end() || !entry->is_string()) return nullptr;
    return colorWithHexString("0x" + entry->get<std::string>());
}

ParsedDocument parseDocument(const Json& document) {
    ParsedDocument parsed;
    if (!document.is_object()) return parsed;
    const Json empty;
    auto member = [&](const char* key) -> const Json& {
        auto found = document.find(key);
        return found == document.end() ? empty : *found;
    };
    const Json& colorMap = member("color_map");
    const auto redTint = ZUNStyleSheet::currentStyleSheet()->colorOfRedTint();

    if (auto classes = JSONAdapter::modelsOfClass<ZUNKDLWKeyValueIdentifier>(member("classes"))) {
        for (const auto& classifier : *classes) {
            std::vector<std::shared_ptr<UIColor>> colors;
            if (classifier->key && *classifier->key == "color") {
                for (const auto& value : classifier->searchValues) {
                    auto color = colorOfEntry(colorMap, value);
                    colors.push_back(color ? color : redTint);
                }
            } else {
                colors.assign(classifier->displayValues.size(), redTint);
            }
            classifier->displayColors = std::move(colors);
            // A dimension without values has nothing to select.
            if (!classifier->searchValues.empty()) classifier->value = classifier->searchValues.front();
        }
        parsed.classifiers = std::move(*classes);
    }

    if (auto skills = JSONAdapter::modelsOfClass<ZUNKDLWSkillModel>(member("skills"))) {
        for (const auto& skill : *skills) {
            if (skill->color) skill->colorData = colorOfEntry(colorMap, *skill->color);
        }
        parsed.skills = std::make_shared<const ZUNKDLWSkillModel::SkillArray>(std::move(*skills));
    }
    return parsed;
}

// On storeQueue().
void install(ParsedDocument parsed) {
    store().skills = std::move(parsed.skills);
    store().classifiers = std::move(parsed.classifiers);
}

void startLoad(PendingFetch fetch);

// On storeQueue(): serves waiting fetches from memory until one has to load.
void serveWaiting() {
    auto& state = store();
    while (!state.loading && !state.waiting.empty()) {
        PendingFetch fetch = std::move(state.waiting.front());
        state.waiting.pop_front();
        if (state.skills) {
            dispatch_async(dispatch_get_main_queue(),
                           [completion = std::move(fetch.completion), skills = state.skills] {
                               if (completion) completion(skills);
                           });
            continue;
        }
        state.loading = true;
        dispatch_async(dispatch_get_main_queue(),
                       [fetch = std::move(fetch)]() mutable { startLoad(std::move(fetch)); });
    }
}

// On storeQueue(): the load is over; answer its fetch, then the others.
void finishLoad(const SharedOnceBlock<ZUNKDLWSkillModel::FetchCompletion::Signature>& completion) {
    auto skills = store().skills;
    dispatch_async(dispatch_get_main_queue(), [completion, skills] {
        if (completion) completion(skills);
    });
    store().loading = false;
    serveWaiting();
}

// On the main queue.
void startLoad(PendingFetch fetch) {
    auto manager = ZUNHTTPInterfaceManager::manager();
    if (fetch.loadingStart) {
        manager->loadingStart = [block = fetch.loadingStart] { dispatch_async(dispatch_get_main_queue(), block); };
    }
    if (fetch.loadingEnd) {
        manager->loadingEnd = [block = fetch.loadingEnd] { dispatch_async(dispatch_get_main_queue(), block); };
    }
    const auto completion = fetch.completion;
    manager->KDLWSkillDBWithSuccessBlock(
        [completion](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& response) {
            auto parsed = std::make_shared<ParsedDocument>(parseDocument(response->responseObject()));
            dispatch_async(storeQueue(), [completion, parsed] {
                install(std::move(*parsed));
                finishLoad(completion);
            });
        },
        [completion](const std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>&) {
            dispatch_async(storeQueue(), [completion] {
                store().skills = nullptr;
                finishLoad(completion);
            });
        });
}

}  // namespace

std::optional<std::string> ZUNKDLWSkillModel::valueInArray(const Json& array, const std::string& key) {
    if (!array.is_array()) return std::nullopt;
    for (const auto& element : array) {
        if (!element.is_array() || element.size() < 2 || !element[0].is_string() || !element[1].is_string()) continue;
        if (element[0].get_ref<const std::string&>() == key) return element[1].get<std::string>();
    }
    return std::nullopt;
}

void ZUNKDLWSkillModel::fetchSkillsWithCompletionBlock(FetchCompletion completion, LoadingBlock loadingStart,
                                                       LoadingBlock loadingEnd) {
    PendingFetch fetch{shareOnce(std::move(completion)), std::move(loadingStart), std::move(loadingEnd)};
    dispatch_async(storeQueue(), [fetch = std::move(fetch)]() mutable {
        store().waiting.push_back(std::move(fetch));
        serveWaiting();
    });
}

std::optional<ZUNKDLWSkillModel::ClassifierArray> ZUNKDLWSkillModel::classifiers() {
    std::optional<ClassifierArray> cached;
    dispatch_sync(storeQueue(), [&cached] { cached = store().classifiers; });
    if (!cached) return std::nullopt;
    ClassifierArray copies;
    copies.reserve(cached->size());
    for (const auto& classifier : *cached) {
        copies.push_back(classifier ? classifier->copyIdentifier() : nullptr);
    }
    return copies;
}

void ZUNKDLWSkillModel::loadDataFromJsonObject(const Json& document) {
    auto parsed = std::make_shared<ParsedDocument>(parseDocument(document));
    dispatch_sync(storeQueue(), [parsed] { install(std::move(*parsed)); });
}

std::shared_ptr<const ZUNKDLWSkillModel::SkillArray> ZUNKDLWSkillModel::cachedSkills() {
    std::shared_ptr<const SkillArray> skills;
    dispatch_sync(storeQueue(), [&skills] { skills = store().skills; });
    return skills;
}

const JSONModelClass& ZUNKDLWSkillModel::modelClass() {
    static const JSONModelClass& cls =
        JSONModelClassBuilder<ZUNKDLWSkillModel>("ZUNKDLWSkillModel", &ZUNBaseModel::modelClass())
            .property("name", &ZUNKDLWSkillModel::name)
            .property("color", &ZUNKDLWSkillModel::color)
            .property("icon", &ZUNKDLWSkillModel::icon)
            .property("data", &ZUNKDLWSkillModel::data)
            .property("desc", &ZUNKDLWSkillModel::desc)
            .property("class", &ZUNKDLWSkillModel::classString, "class")
            .build();
    return cls;
}
