/*
 * Caches one model per configuration class, keyed by class name, and refreshes it when a
 * notification reports that the class's file was updated. A model is loaded on first request;
 * later updates go through the main thread, where the classes with listener entries are matched by
 * path, reloaded and announced. One mutex guards all the maps. It isn't recursive, so it is
 * released before calling methods that take it themselves, and before running callbacks.
 */
#include "General/ServerConfig/ZUNServerConfigManager.h"

#include <nlohmann/json.hpp>
#include <set>

#include "General/Base/HTTP/ZUNRunBlockOnMainThread.h"
#include "General/ServerConfig/ZUNServerConfigModel.h"
#include "General/StaticFiles/ZUNStaticFilesManager.h"
#include "Platform/Foundation/NSNotificationCenter.h"

ZUNServerConfigManager::ZUNServerConfigManager() = default;

ZUNServerConfigManager::~ZUNServerConfigManager() {
    NSNotificationCenter::defaultCenter()->removeObserver(this);
}

std::shared_ptr<ZUNServerConfigManager> ZUNServerConfigManager::manager() {
    // The static's initializer runs once even with concurrent first calls. Observing starts here
    // and not in the constructor because the shared pointer passed to the center doesn't exist
    // until make_shared returns.
    static const std::shared_ptr<ZUNServerConfigManager> instance = [] {
        auto created = std::make_shared<ZUNServerConfigManager>();
        NSNotificationCenter::defaultCenter()->addObserver(created,
                                                           &ZUNServerConfigManager::staticFilesManagerDidUpdateFiles,
                                                           ZUNStaticFilesManagerUpdateFilesSucceedNotification);
        return created;
    }();
    return instance;
}

bool ZUNServerConfigManager::isConfigurationClass(const JSONModelClass& cls) {
    return cls.isSubclassOf(ZUNServerConfigModel::modelClass());
}

std::optional<std::string> ZUNServerConfigManager::configFilePathOfClass(const JSONModelClass& cls) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        const auto known = configFilePathOfClass_.find(cls.name());
        // An empty optional is a cached answer too: a class without a file isn't asked again.
        if (known != configFilePathOfClass_.end()) return known->second;
    }
    // The file is a class-level fact; a fresh instance answers it for its class.
    std::optional<std::string> path;
    // Built outside the lock. Two threads may both get here for the same class; the later one
    // simply stores its answer over the first.
    if (const auto prototype = std::dynamic_pointer_cast<ZUNServerConfigModel>(cls.makeModel())) {
        path = prototype->classConfigFilePath();
    }
    std::lock_guard<std::mutex> lock(mutex_);
    // Only the address is kept, so the class object must outlive its entry here.
    classesByName_[cls.name()] = &cls;
    configFilePathOfClass_[cls.name()] = path;
    return path;
}

std::shared_ptr<ZUNServerConfigModel> ZUNServerConfigManager::modelForClass(const JSONModelClass& cls) {
    if (!isConfigurationClass(cls)) return nullptr;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        const auto cached = serverConfigModelOfClass_.find(cls.name());
        if (cached != serverConfigModelOfClass_.end()) return cached->second;
    }
    // Must run unlocked, since it takes the mutex itself. If it stores nothing, the result is null
    // and the next call tries again.
    reloadForClass(cls);
    std::lock_guard<std::mutex> lock(mutex_);
    const auto cached = serverConfigModelOfClass_.find(cls.name());
    return cached != serverConfigModelOfClass_.end() ? cached->second : nullptr;
}

void ZUNServerConfigManager::reloadForClass(const JSONModelClass& cls) {
    if (!isConfigurationClass(cls)) return;
    const auto path = configFilePathOfClass(cls);
    // A class without a file finds nothing to read and answers plain values.
    auto model = ZUNServerConfigModel::initWithPath(cls, path.value_or(std::string()));
    // A failed load leaves the earlier cached model in place.
    if (!model) return;
    std::lock_guard<std::mutex> lock(mutex_);
    serverConfigModelOfClass_[cls.name()] = std::move(model);
}

void ZUNServerConfigManager::addModelDidChangeTarget(const std::weak_ptr<NSObject>& target,
                                                     ZUNServerConfigEventListenObject::ActionBlock actionBlock,
                                                     const JSONModelClass& cls) {
    if (!isConfigurationClass(cls)) return;
    // Without this step the update pass couldn't get from the listener's class name back to the
    // class, and would pass it over.
    configFilePathOfClass(cls);  // remembers the class under its name
    auto record = std::make_shared<ZUNServerConfigEventListenObject>(target, std::move(actionBlock));
    std::lock_guard<std::mutex> lock(mutex_);
    // Records aren't compared, so a target added twice is called twice.
    eventListenObjectArrayOfClass_[cls.name()].push_back(std::move(record));
}

std::vector<std::shared_ptr<ZUNServerConfigEventListenObject>> ZUNServerConfigManager::eventListenObjectsOfClass(
    const JSONModelClass& cls) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto found = eventListenObjectArrayOfClass_.find(cls.name());
    if (found == eventListenObjectArrayOfClass_.end()) return {};
    // A copy of the list that shares its records; dead ones can still be among them until the next
    // matching update prunes them.
    return found->second;
}

void ZUNServerConfigManager::staticFilesManagerDidUpdateFiles(const NSNotification& notification) {
    std::vector<std::string> paths;
    const Json& userInfo = notification.userInfo();
    // User info of another shape gives an empty path list, which matches no class.
    if (userInfo.is_object()) {
        const auto files = userInfo.find(ZUNStaticFilesManagerUpdateFilesSucceedNotificationFilesPathUserInfoKey);
        if (files != userInfo.end() && files->is_array()) {
            for (const auto& file : *files) {
                if (file.is_string()) paths.push_back(file.get<std::string>());
            }
        }
    }
    // Listeners run on the main thread, whichever thread posted.
    auto self = this->self<ZUNServerConfigManager>();
    // The captured self keeps the manager alive until the block has run.
    ZUNRunBlockOnMainThread([self, paths = std::move(paths)] { self->reloadListenedClasses(paths); });
}

void ZUNServerConfigManager::reloadListenedClasses(const std::vector<std::string>& paths) {
    // The set drops repeats, so a path reported twice still causes one reload per class.
    const std::set<std::string> updated(paths.begin(), paths.end());
    std::vector<const JSONModelClass*> classes;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Classes are gathered first because the loop below calls methods that lock the mutex. A
        // class cached without ever having had a listener isn't reloaded here.
        for (const auto& entry : eventListenObjectArrayOfClass_) {
            const auto cls = classesByName_.find(entry.first);
            if (cls != classesByName_.end()) classes.push_back(cls->second);
        }
    }
    for (const JSONModelClass* cls : classes) {
        const auto path = configFilePathOfClass(*cls);
        if (!path || !updated.count(*path)) continue;
        std::vector<std::shared_ptr<ZUNServerConfigEventListenObject>> listeners;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            auto& records = eventListenObjectArrayOfClass_[cls->name()];
            // The entry stays even when its last record goes, so the class is still reloaded on
            // later updates.
            std::erase_if(records, [](const auto& record) { return !record->isAvailable(); });
            // Callbacks run from this copy, so they can register new listeners without deadlock or
            // disturbing the loop; those are first called on the next update.
            listeners = records;
        }
        // Reload comes before the fetch, which would otherwise return the old cached model.
        reloadForClass(*cls);
        const auto model = modelForClass(*cls);
        for (const auto& listener : listeners) {
            // The target stays alive while its callback runs.
            if (const auto target = listener->target().lock()) listener->triggerWithNewModel(model);
        }
    }
}
