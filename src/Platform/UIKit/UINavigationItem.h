#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Foundation/NSObject.h"

class UIBarButtonItem;
class UINavigationBar;
class UIView;

// What a navigation bar shows for one controller: title or title view, the
// bar button items on each side, the back item its successor shows. A change
// of its bar button items or title view asks the bar that holds it (the last
// one it was put on) for a layout pass, which places their views.
class UINavigationItem : public NSObject {
public:
    UINavigationItem() = default;
    explicit UINavigationItem(std::optional<std::string> title) : title_(std::move(title)) {}

    const std::optional<std::string>& title() const { return title_; }
    void setTitle(std::optional<std::string> title) { title_ = std::move(title); }
    const std::shared_ptr<UIView>& titleView() const { return titleView_; }
    void setTitleView(std::shared_ptr<UIView> view);
    const std::optional<std::string>& prompt() const { return prompt_; }
    void setPrompt(std::optional<std::string> prompt) { prompt_ = std::move(prompt); }

    // The single-item forms read and write the first item of the arrays.
    std::shared_ptr<UIBarButtonItem> leftBarButtonItem() const;
    void setLeftBarButtonItem(std::shared_ptr<UIBarButtonItem> item);
    std::shared_ptr<UIBarButtonItem> rightBarButtonItem() const;
    void setRightBarButtonItem(std::shared_ptr<UIBarButtonItem> item);
    const std::vector<std::shared_ptr<UIBarButtonItem>>& leftBarButtonItems() const { return leftItems_; }
    void setLeftBarButtonItems(std::vector<std::shared_ptr<UIBarButtonItem>> items);
    const std::vector<std::shared_ptr<UIBarButtonItem>>& rightBarButtonItems() const { return rightItems_; }
    void setRightBarButtonItems(std::vector<std::shared_ptr<UIBarButtonItem>> items);
    // Animated changes are made at once.
    void setLeftBarButtonItem(std::shared_ptr<UIBarButtonItem> item, bool animated);
    void setRightBarButtonItem(std::shared_ptr<UIBarButtonItem> item, bool animated);

    // The item shown on the bar of the next controller pushed above this one.
    const std::shared_ptr<UIBarButtonItem>& backBarButtonItem() const { return backBarButtonItem_; }
    void setBackBarButtonItem(std::shared_ptr<UIBarButtonItem> item) { backBarButtonItem_ = std::move(item); }
    bool hidesBackButton() const { return hidesBackButton_; }
    void setHidesBackButton(bool hides) { hidesBackButton_ = hides; }
    void setHidesBackButton(bool hides, bool animated) { (void)animated, hidesBackButton_ = hides; }
    bool leftItemsSupplementBackButton() const { return leftItemsSupplementBackButton_; }
    void setLeftItemsSupplementBackButton(bool supplement) { leftItemsSupplementBackButton_ = supplement; }

    // Called by a bar that takes the item.
    void platformSetNavigationBar(const std::shared_ptr<UINavigationBar>& bar) { bar_ = bar; }

private:
    void itemViewsChanged();

    std::optional<std::string> title_;
    std::shared_ptr<UIView> titleView_;
    std::optional<std::string> prompt_;
    std::vector<std::shared_ptr<UIBarButtonItem>> leftItems_;
    std::vector<std::shared_ptr<UIBarButtonItem>> rightItems_;
    std::shared_ptr<UIBarButtonItem> backBarButtonItem_;
    bool hidesBackButton_ = false;
    bool leftItemsSupplementBackButton_ = false;
    std::weak_ptr<UINavigationBar> bar_;
};
