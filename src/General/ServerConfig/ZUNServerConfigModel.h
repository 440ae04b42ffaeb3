#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "General/Base/HTTP/ZUNBaseModel.h"
#include "General/ServerConfig/ZUNServerConfigManager.h"
#include "Platform/Foundation/Json.h"

// Base of the configuration models: each subclass reads one JSON file of the
// static-files package (its configFilePath, relative to the package root),
// with the copy shipped in the app bundle as fallback. It has no properties
// of its own.
//
// Subclasses derive through ZUNServerConfigModelOf<Self> (below), declare
// their properties like any base model and hide configFilePath():
//
//   class ZUNCommentConfigModel : public ZUNServerConfigModelOf<ZUNCommentConfigModel> {
//   public:
//       std::int64_t interval = 30;
//       static std::optional<std::string> configFilePath() { return "config/misc/comment.json"; }
//       static const JSONModelClass& modelClass();  // built on &ZUNServerConfigModel::modelClass()
//       const JSONModelClass& jsonModelClass() const override { return modelClass(); }
//   };
//
//   auto comments = ZUNCommentConfigModel::currentModel();
class ZUNServerConfigModel : public ZUNBaseModel {
public:
    ZUNServerConfigModel() = default;
    ZUNServerConfigModel(const ZUNServerConfigModel&) = default;
    ~ZUNServerConfigModel() override;

    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }

    // The file of the class; the base names none.
    static std::optional<std::string> configFilePath() { return std::nullopt; }
    // configFilePath() of the object's own class, for code that holds a class
    // only as a JSONModelClass.
    virtual std::optional<std::string> classConfigFilePath() const { return configFilePath(); }

    // A model of the class loaded from the file at relativePath: the installed
    // package's copy when it holds a non-empty object or array that maps to
    // the class, else the bundle's copy. With no usable object the model
    // keeps plain values (empty texts and objects, zero numbers; the class's
    // own defaults are not applied). None only when cls is not a
    // configuration class.
    static std::shared_ptr<ZUNServerConfigModel> initWithPath(const JSONModelClass& cls,
                                                              const std::string& relativePath);

    // The parsed JSON of the installed file (falling back to the bundle's copy
    // when the installed one is missing, not JSON or an empty object or
    // array), and of the bundle's copy. A bare value at the top level is
    // accepted by the parser but is no usable configuration.
    static std::optional<Json> loadLocalConfigWithPath(const std::string& relativePath);
    static std::optional<Json> loadBundleConfigWithPath(const std::string& relativePath);
};

// The class-level operations of a configuration class, typed to the class:
// T is the class itself, Super its parent (another configuration class, or
// ZUNServerConfigModel).
template <typename T, typename Super = ZUNServerConfigModel>
class ZUNServerConfigModelOf : public Super {
public:
    // The shared model of the class: loaded on first use, then the same
    // instance until an update of the class's file reloads it (only while the
    // class has listeners).
    static std::shared_ptr<T> currentModel() {
        return std::dynamic_pointer_cast<T>(ZUNServerConfigManager::manager()->modelForClass(T::modelClass()));
    }
    // A model of the class read from any file of the package (classes that
    // build their own paths use this; such models are not cached).
    static std::shared_ptr<T> initWithPath(const std::string& relativePath) {
        return std::dynamic_pointer_cast<T>(ZUNServerConfigModel::initWithPath(T::modelClass(), relativePath));
    }
    // Calls actionBlock on the main thread with the reloaded model each time a
    // package update brings a new copy of the class's file, as long as target
    // lives.
    static void addModelDidChangeTarget(const std::weak_ptr<NSObject>& target,
                                        std::function<void(const std::shared_ptr<T>&)> actionBlock) {
        ZUNServerConfigManager::manager()->addModelDidChangeTarget(
            target,
            [block = std::move(actionBlock)](const std::shared_ptr<ZUNServerConfigModel>& model) {
                if (block) block(std::dynamic_pointer_cast<T>(model));
            },
            T::modelClass());
    }

    std::optional<std::string> classConfigFilePath() const override { return T::configFilePath(); }
};
