#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/UIKit/UIView.h"

class UIColor;
class UIFont;
class UIImage;
class UIImageView;
class UILabel;

// A row of small items (normally ZUNTabItemView) separated by one-pixel
// vertical lines: leadingGap before the first item, trailingGap after the
// last, betweenGap on either side of each line (the line's own width is not
// counted). Items sit W / 720 × 7 points inside the top and bottom edges (W
// the screen width). Display only; sized by its content through Auto Layout.
// Main thread only.
class ZUNTabView : public UIView {
public:
    ZUNTabView();
    explicit ZUNTabView(CGRect frame);
    ~ZUNTabView() override;

    const std::vector<std::shared_ptr<UIView>>& tabItems() const { return tabItems_; }
    // Replaces every item and line; lines show between items only.
    void setTabItems(std::vector<std::shared_ptr<UIView>> items);
    const std::vector<std::shared_ptr<UIView>>& seperatorViews() const { return seperatorViews_; }
    const std::shared_ptr<UIColor>& seperatorColor() const { return seperatorColor_; }
    // Recolours the existing lines too.
    void setSeperatorColor(std::shared_ptr<UIColor> color);
    double leadingGap() const { return leadingGap_; }
    void setLeadingGap(double gap);
    double trailingGap() const { return trailingGap_; }
    void setTrailingGap(double gap);
    double betweenGap() const { return betweenGap_; }
    void setBetweenGap(double gap);

    void updateConstraints() override;

private:
    std::shared_ptr<UIView> createSeperatorView() const;
    void removeAllSubviews();

    std::vector<std::shared_ptr<UIView>> tabItems_;
    std::vector<std::shared_ptr<UIView>> seperatorViews_;
    std::shared_ptr<UIColor> seperatorColor_;
    double leadingGap_ = 0;
    double trailingGap_ = 0;
    double betweenGap_ = 0;
};

// An icon with an optional title beside it, gap points apart (no gap
// without a title). Main thread only.
class ZUNTabItemView : public UIView {
public:
    ZUNTabItemView(std::shared_ptr<UIImage> icon, std::optional<std::string> title);
    ~ZUNTabItemView() override;

    static std::shared_ptr<ZUNTabItemView> createWithIcon(std::shared_ptr<UIImage> icon,
                                                          std::optional<std::string> title = std::nullopt);

    const std::shared_ptr<UIImage>& icon() const { return icon_; }
    void setIcon(std::shared_ptr<UIImage> icon);
    const std::optional<std::string>& title() const { return title_; }
    void setTitle(std::optional<std::string> title);
    void setTitleFont(std::shared_ptr<UIFont> font);
    void setTitleColor(std::shared_ptr<UIColor> color);
    double gap() const { return gap_; }
    void setGap(double gap);
    const std::shared_ptr<UIImageView>& iconImageView() const { return iconImageView_; }
    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }

    void updateConstraints() override;

private:
    std::shared_ptr<UIImage> icon_;
    std::optional<std::string> title_;
    double gap_ = 0;
    std::shared_ptr<UIImageView> iconImageView_;
    std::shared_ptr<UILabel> titleLabel_;
};
