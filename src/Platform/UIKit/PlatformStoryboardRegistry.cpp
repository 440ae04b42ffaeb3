#include "Platform/UIKit/PlatformStoryboardRegistry.h"

#include <map>

namespace {
struct Storyboard {
    std::map<std::string, PlatformStoryboardRegistry::Factory> scenes;
    std::string initial;
};

std::map<std::string, Storyboard>& storyboards() {
    static std::map<std::string, Storyboard> all;
    return all;
}
}  // namespace

void PlatformStoryboardRegistry::registerScene(const std::string& storyboard, const std::string& identifier,
                                               Factory factory) {
    if (factory) {
        storyboards()[storyboard].scenes[identifier] = std::move(factory);
    } else {
        storyboards()[storyboard].scenes.erase(identifier);
    }
}

void PlatformStoryboardRegistry::setInitialScene(const std::string& storyboard, const std::string& identifier) {
    storyboards()[storyboard].initial = identifier;
}

bool PlatformStoryboardRegistry::hasStoryboard(const std::string& storyboard) {
    return storyboards().count(storyboard) > 0;
}

PlatformStoryboardRegistry::Factory PlatformStoryboardRegistry::sceneFactory(const std::string& storyboard,
                                                                             const std::string& identifier) {
    auto board = storyboards().find(storyboard);
    if (board == storyboards().end()) return nullptr;
    auto scene = board->second.scenes.find(identifier);
    return scene == board->second.scenes.end() ? nullptr : scene->second;
}

std::string PlatformStoryboardRegistry::initialScene(const std::string& storyboard) {
    auto board = storyboards().find(storyboard);
    return board == storyboards().end() ? std::string() : board->second.initial;
}
