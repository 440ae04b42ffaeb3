#pragma once
#include <memory>
#include <optional>
#include <string>

#include "Platform/UIKit/UIBarItem.h"

class UIImage;

// One tab's button, kept as data (title text attributes per state with the
// class's appearance rules: UIBarItem).
class UITabBarItem : public UIBarItem {
public:
    UITabBarItem() = default;
    UITabBarItem(std::optional<std::string> title, std::shared_ptr<UIImage> image,
                 std::shared_ptr<UIImage> selectedImage)
        : title_(std::move(title)), image_(std::move(image)), selectedImage_(std::move(selectedImage)) {}

    const std::optional<std::string>& title() const { return title_; }
    void setTitle(std::optional<std::string> title) { title_ = std::move(title); }
    const std::shared_ptr<UIImage>& image() const { return image_; }
    void setImage(std::shared_ptr<UIImage> image) { image_ = std::move(image); }
    const std::shared_ptr<UIImage>& selectedImage() const { return selectedImage_; }
    void setSelectedImage(std::shared_ptr<UIImage> image) { selectedImage_ = std::move(image); }
    // Null: no badge.
    const std::optional<std::string>& badgeValue() const { return badgeValue_; }
    void setBadgeValue(std::optional<std::string> value) { badgeValue_ = std::move(value); }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    long tag() const { return tag_; }
    void setTag(long tag) { tag_ = tag; }

    // The proxies: the looks reach items that tab bars show afterwards.
    static std::shared_ptr<UIBarItemAppearance> appearance();
    static std::shared_ptr<UIBarItemAppearance> appearanceWhenContainedIn(
        std::vector<PlatformAppearanceContainer> containers);

protected:
    const std::vector<AppearanceRule>& appearanceRules() const override { return rulesOf<UITabBarItem>(); }

private:
    std::optional<std::string> title_;
    std::shared_ptr<UIImage> image_;
    std::shared_ptr<UIImage> selectedImage_;
    std::optional<std::string> badgeValue_;
    bool enabled_ = true;
    long tag_ = 0;
};
