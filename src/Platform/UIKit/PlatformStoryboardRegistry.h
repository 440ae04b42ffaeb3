#pragma once
#include <functional>
#include <memory>
#include <string>

class UIViewController;

// Stands in for storyboard files: each scene is a factory registered under
// (storyboard name, scene identifier); one scene per storyboard may be its
// initial one. Registering a scene again replaces its factory.
class PlatformStoryboardRegistry {
public:
    using Factory = std::function<std::shared_ptr<UIViewController>()>;

    static void registerScene(const std::string& storyboard, const std::string& identifier, Factory factory);
    static void setInitialScene(const std::string& storyboard, const std::string& identifier);

    static bool hasStoryboard(const std::string& storyboard);
    // Null when the scene is not registered.
    static Factory sceneFactory(const std::string& storyboard, const std::string& identifier);
    // Empty when the storyboard has no initial scene.
    static std::string initialScene(const std::string& storyboard);
};
