#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "Platform/Foundation/PassKey.h"
#include "Platform/UIKit/UICollectionReusableView.h"

class UIButton;
class UIImageView;
class UILabel;

// The title row over a section of the single-game zone page: a marker
// (6 n wide), the title (bold H4, 32 n from the left), a more button (H4,
// blue, right-aligned) and two lines (white at alpha 0.2, 0.5 points,
// hidden) at the top and bottom. n: W × n / 720. Made from its layout form
// (reuse identifier "ZUNSpecialAreaCollectionViewSectionHeader"); built in
// code. Type 1 hides the more button. Main thread only.
class ZUNSpecialAreaCollectionViewSectionHeader : public UICollectionReusableView {
public:
    static constexpr const char* kReuseIdentifier = "ZUNSpecialAreaCollectionViewSectionHeader";
    using HeaderActionBlock = std::function<void(std::int64_t headerType)>;

    ZUNSpecialAreaCollectionViewSectionHeader(PassKey<ZUNSpecialAreaCollectionViewSectionHeader>, CGRect frame);
    // As the layout form makes it: constructed, then set up.
    static std::shared_ptr<ZUNSpecialAreaCollectionViewSectionHeader> makeFromLayoutFile(CGRect frame);

    std::int64_t headerType() const { return headerType_; }
    void setHeaderType(std::int64_t type);
    void setHeaderActionBlock(HeaderActionBlock block) { headerActionBlock_ = std::move(block); }
    void moreAction();
    void hideBreakline();

    const std::shared_ptr<UIImageView>& iconImageView() const { return iconImageView_; }
    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<UIButton>& moreButton() const { return moreButton_; }
    const std::shared_ptr<UIView>& topLinebreakView() const { return topLinebreakView_; }
    const std::shared_ptr<UIView>& bottomLinebreakView() const { return bottomLinebreakView_; }

private:
    void awakeFromLayoutFile();

    std::shared_ptr<UIImageView> iconImageView_;
    std::shared_ptr<UILabel> titleLabel_;
    std::shared_ptr<UIButton> moreButton_;
    std::shared_ptr<UIView> topLinebreakView_;
    std::shared_ptr<UIView> bottomLinebreakView_;
    std::int64_t headerType_ = 0;
    HeaderActionBlock headerActionBlock_;
};
