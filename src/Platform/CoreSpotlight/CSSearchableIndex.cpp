#include "Platform/CoreSpotlight/CSSearchableIndex.h"

#include <nlohmann/json.hpp>

#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/JsonNumber.h"
#include "Platform/Foundation/NSFileManager.h"
#include "Platform/Foundation/NSJSONSerialization.h"
#include "Platform/Foundation/NSPathUtilities.h"

namespace {
Json searchableIndexItemJson(const CSSearchableItem& item) {
    Json value = {{"uniqueIdentifier", item.uniqueIdentifier}, {"attributeSet", item.attributeSet->jsonValue()}};
    if (item.domainIdentifier) value["domainIdentifier"] = *item.domainIdentifier;
    if (item.expirationDate) value["expirationDate"] = *item.expirationDate;
    return value;
}

std::shared_ptr<CSSearchableItem> searchableIndexItemFromJson(const Json& value) {
    if (!value.is_object() || !value.contains("uniqueIdentifier") || !value["uniqueIdentifier"].is_string())
        return nullptr;
    std::optional<std::string> domain;
    if (auto it = value.find("domainIdentifier"); it != value.end() && it->is_string()) domain = it->get<std::string>();
    auto set = CSSearchableItemAttributeSet::fromJson(value.value("attributeSet", Json()));
    auto item = std::make_shared<CSSearchableItem>(value["uniqueIdentifier"].get<std::string>(), domain, set);
    if (auto it = value.find("expirationDate"); it != value.end() && it->is_number())
        item->expirationDate = JsonNumber::real(*it);
    return item;
}

// "a.b" covers "a.b" and "a.b.c", not "a.bc".
bool searchableIndexDomainCovers(const std::string& domain, const std::string& candidate) {
    if (candidate == domain) return true;
    return candidate.size() > domain.size() && candidate.compare(0, domain.size(), domain) == 0 &&
           candidate[domain.size()] == '.';
}
}  // namespace

std::shared_ptr<CSSearchableIndex> CSSearchableIndex::defaultSearchableIndex() {
    static auto index = std::make_shared<CSSearchableIndex>();
    return index;
}

std::string CSSearchableIndex::platformIndexPath() {
    auto library = NSSearchPathForDirectoriesInDomains(NSLibraryDirectory, NSUserDomainMask, true);
    std::string base = library.empty() ? NSHomeDirectory() + "/Library" : library.front();
    return base + "/PlatformSystem/SearchableIndex.json";
}

void CSSearchableIndex::load() {
    if (loaded_) return;
    loaded_ = true;
    auto data = dataWithContentsOfFile(platformIndexPath());
    if (!data) return;
    Json stored = NSJSONSerialization::JSONObjectWithData(*data).value_or(nullptr);
    if (!stored.is_object() || !stored.contains("items") || !stored["items"].is_array()) {
        stored_ = false;  // the next write replaces what cannot be read
        return;
    }
    for (const auto& entry : stored["items"]) {
        if (auto item = searchableIndexItemFromJson(entry)) items_[item->uniqueIdentifier] = entry;
    }
}

std::shared_ptr<NSError> CSSearchableIndex::save() {
    Json list = Json::array();
    for (const auto& [id, entry] : items_) list.push_back(entry);
    const std::string path = platformIndexPath();
    NSErrorPtr error;
    auto folder = path.substr(0, path.rfind('/'));
    NSFileManager::defaultManager()->createDirectoryAtPath(folder, true, &error);
    error.reset();
    writeStringToFile(Json{{"items", list}}.dump(), path, true, &error);
    stored_ = !error;
    return error;
}

std::shared_ptr<NSError> CSSearchableIndex::saveAfterDeleting(std::size_t countBefore) {
    // A deletion that found nothing to delete leaves the file as it is (a
    // first launch's clearing writes no empty index).
    if (items_.size() == countBefore && stored_) return nullptr;
    return save();
}

void CSSearchableIndex::finish(Completion completion, std::shared_ptr<NSError> error) {
    if (!completion) return;
    dispatch_async(dispatch_get_main_queue(), [completion = std::move(completion), error] { completion(error); });
}

void CSSearchableIndex::indexSearchableItems(const std::vector<std::shared_ptr<CSSearchableItem>>& items,
                                             Completion completion) {
    std::shared_ptr<NSError> error;
    {
        std::lock_guard lock(mutex_);
        load();
        for (const auto& item : items)
            if (item) items_[item->uniqueIdentifier] = searchableIndexItemJson(*item);
        error = save();
    }
    finish(std::move(completion), error);
}

void CSSearchableIndex::deleteSearchableItemsWithIdentifiers(const std::vector<std::string>& identifiers,
                                                             Completion completion) {
    std::shared_ptr<NSError> error;
    {
        std::lock_guard lock(mutex_);
        load();
        const std::size_t before = items_.size();
        for (const auto& id : identifiers) items_.erase(id);
        error = saveAfterDeleting(before);
    }
    finish(std::move(completion), error);
}

void CSSearchableIndex::deleteSearchableItemsWithDomainIdentifiers(const std::vector<std::string>& domainIdentifiers,
                                                                   Completion completion) {
    std::shared_ptr<NSError> error;
    {
        std::lock_guard lock(mutex_);
        load();
        const std::size_t before = items_.size();
        std::erase_if(items_, [&](const auto& entry) {
            auto it = entry.second.find("domainIdentifier");
            if (it == entry.second.end() || !it->is_string()) return false;
            const std::string domain = it->template get<std::string>();
            for (const auto& d : domainIdentifiers)
                if (searchableIndexDomainCovers(d, domain)) return true;
            return false;
        });
        error = saveAfterDeleting(before);
    }
    finish(std::move(completion), error);
}

void CSSearchableIndex::deleteAllSearchableItemsWithCompletionHandler(Completion completion) {
    std::shared_ptr<NSError> error;
    {
        std::lock_guard lock(mutex_);
        load();
        const std::size_t before = items_.size();
        items_.clear();
        error = saveAfterDeleting(before);
    }
    finish(std::move(completion), error);
}

std::vector<std::shared_ptr<CSSearchableItem>> CSSearchableIndex::platformItems() const {
    std::lock_guard lock(mutex_);
    const_cast<CSSearchableIndex*>(this)->load();
    std::vector<std::shared_ptr<CSSearchableItem>> list;
    for (const auto& [id, entry] : items_)
        if (auto item = searchableIndexItemFromJson(entry)) list.push_back(item);
    return list;
}

std::shared_ptr<CSSearchableItem> CSSearchableIndex::platformItemWithIdentifier(const std::string& identifier) const {
    for (auto& item : platformItems())
        if (item->uniqueIdentifier == identifier) return item;
    return nullptr;
}

std::vector<std::shared_ptr<CSSearchableItem>> CSSearchableIndex::platformItemsInDomain(
    const std::string& domainIdentifier) const {
    std::vector<std::shared_ptr<CSSearchableItem>> list;
    for (auto& item : platformItems())
        if (item->domainIdentifier && searchableIndexDomainCovers(domainIdentifier, *item->domainIdentifier))
            list.push_back(item);
    return list;
}
