#pragma once
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "General/ServerConfig/ZUNServerConfigEventListenObject.h"
#include "Platform/Foundation/NSObject.h"

class JSONModelClass;
class NSNotification;
class ZUNServerConfigModel;

// Keeps one loaded model per configuration class and the listeners that
// follow a class's file. Created on first use; from then on it observes the
// static-files update notification for the whole run: an update that brings a
// new copy of a class's file reloads that class's model, but only for classes
// with listeners, and calls those listeners (main thread, registration order)
// with the new instance. Classes without listeners keep the model they first
// loaded; a repair of the package reloads nothing.
//
// Classes are given as their model description (T::modelClass()); only
// ZUNServerConfigModel and its subclasses are accepted. Safe to call from any
// thread; listeners always run on the main thread.
class ZUNServerConfigManager : public NSObject {
public:
    // The shared instance: the same object on every call (created once, thread-safely).
    static std::shared_ptr<ZUNServerConfigManager> manager();

    // The cached model of the class, loaded first when there is none. None
    // for a class that is not a configuration class.
    std::shared_ptr<ZUNServerConfigModel> modelForClass(const JSONModelClass& cls);
    // Loads the class's file again and caches the new model in place of the
    // old one (holders of the old instance keep it unchanged).
    void reloadForClass(const JSONModelClass& cls);
    // Appends a listener record for the class; the same target twice gives
    // two records. A record ends with its target.
    void addModelDidChangeTarget(const std::weak_ptr<NSObject>& target,
                                 ZUNServerConfigEventListenObject::ActionBlock actionBlock, const JSONModelClass& cls);

    // The update notification's handler.
    void staticFilesManagerDidUpdateFiles(const NSNotification& notification);

    // The listener records of a class, in registration order (dead ones are
    // removed only when the class reloads).
    std::vector<std::shared_ptr<ZUNServerConfigEventListenObject>> eventListenObjectsOfClass(
        const JSONModelClass& cls) const;

    ZUNServerConfigManager();
    ~ZUNServerConfigManager() override;

private:
    void reloadListenedClasses(const std::vector<std::string>& paths);
    static bool isConfigurationClass(const JSONModelClass& cls);
    std::optional<std::string> configFilePathOfClass(const JSONModelClass& cls);

    mutable std::mutex mutex_;
    std::map<std::string, std::shared_ptr<ZUNServerConfigModel>> serverConfigModelOfClass_;
    std::map<std::string, std::vector<std::shared_ptr<ZUNServerConfigEventListenObject>>>
        eventListenObjectArrayOfClass_;
    // The classes seen so far by name, with their files.
    std::map<std::string, const JSONModelClass*> classesByName_;
    std::map<std::string, std::optional<std::string>> configFilePathOfClass_;
};
