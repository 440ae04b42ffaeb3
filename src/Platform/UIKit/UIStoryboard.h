#pragma once
#include <memory>
#include <string>

#include "Platform/Foundation/NSObject.h"

class NSBundle;
class UIViewController;

// A storyboard: its scenes come from PlatformStoryboardRegistry. Asking for
// a storyboard or scene nobody registered answers null and logs the problem
// (never a blank controller in its place).
class UIStoryboard : public NSObject {
public:
    explicit UIStoryboard(std::string name) : name_(std::move(name)) {}

    // Null (logged) when no scene of that storyboard is registered. The
    // bundle is accepted and not used.
    static std::shared_ptr<UIStoryboard> storyboardWithName(const std::string& name,
                                                            const std::shared_ptr<NSBundle>& bundle = nullptr);

    const std::string& name() const { return name_; }
    // Null (logged) for an unknown identifier or a factory that made nothing.
    std::shared_ptr<UIViewController> instantiateViewControllerWithIdentifier(const std::string& identifier) const;
    // Null (logged) when the storyboard has no initial scene.
    std::shared_ptr<UIViewController> instantiateInitialViewController() const;

private:
    std::string name_;
};
