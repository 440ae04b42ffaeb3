#include "Sections/MySpace/Album/ZUNUserInfoAlbumTableViewCell.h"

#include "General/Additions/UIImage+QelEnhanced.h"
#include "General/Base/UserInfo/ZUNPrivateAlbumModel.h"
#include "General/Media/UIImageView+ZUNDefaultPlaceholder.h"
#include "General/StyleSheets/Areas/ZUNGameListStyleSheet.h"
#include "General/StyleSheets/Areas/ZUNHomepageStyleSheet.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreText/NSStringDrawing.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Support/Layout/ConstraintBuilder.h"

namespace {

// Fixed lengths of the design, not scaled with the screen.
constexpr CGFloat kArrowRightInset = 32.0 * 320 / 720;  // 14.22
constexpr CGFloat kSlotTopInset = 16.0 * 320 / 720;     // 7.11

}  // namespace

ZUNUserInfoAlbumTableViewCell::ZUNUserInfoAlbumTableViewCell(UITableViewCellStyle style,
                                                             std::optional<std::string> reuseIdentifier)
    : ZUNUserInfoTableViewCell(style, std::move(reuseIdentifier)) {
    const auto content = contentView();
    const CGFloat margin = ZUNStyleSheet::currentStyleSheet()->lengthOfGlobalLeftRightMargin();
    const auto title = textLabel();
    ConstraintBuilder::remake(title, [&](ConstraintMaker& make) {
        make.centerY().equalTo(content);
        make.left().equalTo(ViewAttribute::left(content)).offset(margin);
    });
    const auto arrow = indicatorImageView();
    ConstraintBuilder::remake(arrow, [&](ConstraintMaker& make) {
        make.centerY().equalTo(title);
        make.right().equalTo(ViewAttribute::right(content)).offset(-kArrowRightInset);
    });
}

void ZUNUserInfoAlbumTableViewCell::setShowedIcons(Items items) {
    ZUN_ASSERT_MAIN_THREAD();
    items_ = std::move(items);
    setIcons(items_);
}

void ZUNUserInfoAlbumTableViewCell::setIcons(const Items& items) {
    if (items.empty()) {
        for (const auto& view : iconViews_) view->removeFromSuperview();
        iconViews_.clear();
        return;
    }
    setupIconviews(items);
    // Slots count from the right: 0–2 show items 3, 2, 1 and 3–5 items 6, 5,
    // 4, so each row reads in order from the left.
    for (std::size_t slot = 0; slot < iconViews_.size(); ++slot) {
        const std::size_t row = slot / 3;
        const std::size_t item = row * 3 + (2 - slot % 3);
        setImageView(iconViews_[slot], item < items.size() ? items[item] : nullptr);
    }
}

void ZUNUserInfoAlbumTableViewCell::setupIconviews(const Items& items) {
    for (const auto& view : iconViews_) view->removeFromSuperview();
    iconViews_.clear();
    const auto games = ZUNGameListStyleSheet::currentStyleSheet();
    const CGFloat side = games->likedGameIconSize();
    const CGFloat gap = games->selectionIconRightMargin();
    const CGFloat width = UIScreen::mainScreen()->bounds().size.width;
    const auto content = contentView();
    const auto arrow = indicatorImageView();
    const std::size_t count = getMaxCount(items.size());
    const bool twoRows = count == 6;
    for (std::size_t slot = 0; slot < count; ++slot) {
        auto view = std::make_shared<UIImageView>();
        view->setContentMode(UIViewContentModeScaleAspectFill);
        view->setClipsToBounds(true);
        content->addSubview(view);
        const bool firstOfRow = slot % 3 == 0;
        CGFloat firstOffset = width * 20 / 720;
        if (!twoRows && slot == 0 && items.size() > count) {
            const std::string text = "等" + std::to_string(items.size()) + "个";
            detailTextLabel()->setText(text);
            NSAttributeDictionary attributes;
            if (auto font = detailTextLabel()->font()) attributes.emplace(NSFontAttributeName, font);
            const CGRect box =
                boundingRectWithSize(text, CGSizeMake(width, 1e9), NSStringDrawingUsesLineFragmentOrigin, attributes);
            firstOffset = width * 40 / 720 + box.size.width;
        }
        const auto previous = firstOfRow ? nullptr : iconViews_[slot - 1];
        const auto topOfRow = slot >= 3 ? iconViews_[0] : nullptr;
        ConstraintBuilder::make(view, [&](ConstraintMaker& make) {
            make.width().height().equalTo(side);
            if (!twoRows) {
                make.centerY().equalTo(content);
            } else if (topOfRow) {
                make.top().equalTo(ViewAttribute::bottom(topOfRow)).offset(kSlotTopInset);
            } else {
                make.top().equalTo(ViewAttribute::top(content)).offset(kSlotTopInset);
            }
            if (previous) {
                make.right().equalTo(ViewAttribute::left(previous)).offset(-gap);
            } else {
                make.right().equalTo(ViewAttribute::left(arrow)).offset(-firstOffset);
            }
        });
        iconViews_.push_back(view);
    }
}

void ZUNUserInfoAlbumTableViewCell::setImageView(const std::shared_ptr<UIImageView>& view,
                                                 const std::shared_ptr<ZUNPrivateAlbumModel>& item) {
    for (const auto& mask : std::vector<std::shared_ptr<UIView>>(view->subviews())) mask->removeFromSuperview();
    if (!item) {
        view->setImage(UIImage::imageNamed(kPlaceholderImage));
        return;
    }
    if (item->image) {
        view->setImage(item->image);
    } else {
        std::optional<NSURL> url;
        if (item->icon) url = NSURL::URLWithString(*item->icon);
        zun_setImageWithDarkDefaultPlaceholderWithURL(view, url, ZUNDefaultPlaceholderSizeTiny);
    }
    if (item->state != ZUNPrivateAlbumModel::Uploaded) {
        auto mask = std::make_shared<UIImageView>();
        if (auto color = ZUNHomepageStyleSheet::currentStyleSheet()->uploadFailueMaskColor())
            mask->setImage(imageWithColor(*color, CGSizeMake(1, 1)));
        view->addSubview(mask);
        ConstraintBuilder::make(mask, [&](ConstraintMaker& make) { make.edges().equalTo(view); });
    }
}
