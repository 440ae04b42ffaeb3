#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "Platform/Foundation/PassKey.h"
#include "Platform/UIKit/UIView.h"

class UIColor;
class UIImage;
class UIImageView;
class UILabel;

// The rounded badge of a post's tags: a template background tinted with the
// tag's colour, an optional icon at the left and a short text. Kinds:
// "top" ("置顶"), "featured" ("精华"), "reward_flower" (a flower icon and the
// count as "×%lld"-style text); any other tag gives an empty badge. Its
// natural size follows the icon and the text; its height is the sheet's
// topPostCellTagSize. Make it with createGameForumPostTagViewForTag or
// initWithFrame. Main thread only.
class ZUNGameForumPostTagView : public UIView {
public:
    static std::shared_ptr<ZUNGameForumPostTagView> initWithFrame(CGRect frame);
    // count is used only by the reward kind.
    static std::shared_ptr<ZUNGameForumPostTagView> createGameForumPostTagViewForTag(const std::string& tag,
                                                                                     std::int64_t count);
    ZUNGameForumPostTagView(PassKey<ZUNGameForumPostTagView>, CGRect frame);

    const std::shared_ptr<UIImageView>& backgroundImageView() const { return backgroundImageView_; }
    const std::shared_ptr<UIImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<UILabel>& label() const { return label_; }

    // Content changes invalidate the natural size and ask for a layout.
    void setIcon(std::shared_ptr<UIImage> icon, std::shared_ptr<UIColor> backgroundColor, const std::string& text);
    void setText(const std::string& text);

    CGSize intrinsicContentSize() const override;
    CGSize sizeThatFits(CGSize size) const override;
    void layoutSubviews() override;

private:
    void createComponents();
    void contentChanged();

    std::shared_ptr<UIImageView> backgroundImageView_;
    std::shared_ptr<UIImageView> imageView_;
    std::shared_ptr<UILabel> label_;
};
