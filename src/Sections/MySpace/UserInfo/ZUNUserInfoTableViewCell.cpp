#include "Sections/MySpace/UserInfo/ZUNUserInfoTableViewCell.h"

#include "General/Controls/ZUNAvatarImageView.h"
#include "General/Media/UIImageView+ZUNDefaultPlaceholder.h"
#include "General/StyleSheets/Areas/ZUNGameListStyleSheet.h"
#include "General/StyleSheets/Areas/ZUNHomepageStyleSheet.h"
#include "Platform/CoreText/NSStringDrawing.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Sections/Shared/Emoji/View/ZUNChatStyleSheet.h"
#include "Support/Layout/ConstraintBuilder.h"

ZUNUserInfoTableViewCell::ZUNUserInfoTableViewCell(UITableViewCellStyle style,
                                                   std::optional<std::string> reuseIdentifier)
    : ZUNDefaultStyleTableViewCell(style, std::move(reuseIdentifier)) {}

void ZUNUserInfoTableViewCell::setDetailTextColorWithDefault(bool isDefault) {
    const auto sheet = ZUNChatStyleSheet::currentStyleSheet();
    detailTextLabel()->setTextColor(isDefault ? sheet->colorOfDarkText() : sheet->contentRightFillColor());
}

void ZUNUserInfoTableViewCell::setShowedIcons(std::vector<std::string> icons) {
    showedIcons_ = std::move(icons);
    setIcons(showedIcons_);
}

void ZUNUserInfoTableViewCell::setIcons(const std::vector<std::string>& icons) {
    if (icons.empty()) {
        iconImageViews_.clear();
        return;
    }
    const auto games = ZUNGameListStyleSheet::currentStyleSheet();
    const CGFloat width = UIScreen::mainScreen()->bounds().size.width;
    if (iconImageViews_.empty()) {
        const CGFloat side = games->likedGameIconSize();
        const CGFloat gap = games->selectionIconRightMargin();
        const auto arrow = indicatorImageView();
        const auto content = contentView();
        CGFloat firstOffset = width * 20 / 720;
        if (icons.size() > kMaxShownIcons) {
            const std::string count = "等" + std::to_string(icons.size()) + "个";
            detailTextLabel()->setText(count);
            NSAttributeDictionary attributes;
            if (auto font = detailTextLabel()->font()) attributes.emplace(NSFontAttributeName, font);
            const CGRect box =
                boundingRectWithSize(count, CGSizeMake(width, 1e9), NSStringDrawingUsesLineFragmentOrigin, attributes);
            firstOffset = width * 40 / 720 + box.size.width;
        }
        for (std::size_t i = 0; i < kMaxShownIcons; ++i) {
            auto view = std::make_shared<UIImageView>();
            view->setHidden(true);
            view->layer()->setCornerRadius(games->selectionIconCornerRadius());
            view->setClipsToBounds(true);
            content->addSubview(view);
            const auto previous = i > 0 ? iconImageViews_[i - 1] : nullptr;
            ConstraintBuilder::make(view, [&](ConstraintMaker& make) {
                make.width().height().equalTo(side);
                make.centerY().equalTo(content);
                if (previous) {
                    make.right().equalTo(ViewAttribute::left(previous)).offset(-gap);
                } else {
                    make.right().equalTo(ViewAttribute::left(arrow)).offset(-firstOffset);
                }
            });
            iconImageViews_.push_back(view);
        }
    }
    for (std::size_t i = 0; i < iconImageViews_.size(); ++i) {
        const auto& view = iconImageViews_[i];
        view->setHidden(i >= icons.size());
        if (i < icons.size())
            zun_setImageWithDarkDefaultPlaceholderWithURL(view, NSURL::URLWithString(icons[i]),
                                                          ZUNDefaultPlaceholderSizeTiny);
    }
}

ZUNMySpaceUserInfoAvatarTableViewCell::ZUNMySpaceUserInfoAvatarTableViewCell(UITableViewCellStyle style,
                                                                             std::optional<std::string> reuseIdentifier)
    : ZUNUserInfoTableViewCell(style, std::move(reuseIdentifier)) {
    const auto sheet = ZUNHomepageStyleSheet::currentStyleSheet();
    avatarImageView_ = std::make_shared<ZUNAvatarImageView>();
    avatarImageView_->setBackgroundColor(UIColor::clearColor());
    const auto content = contentView();
    content->addSubview(avatarImageView_);
    const CGFloat trailing = sheet->avatarImageViewTrailing();
    const CGSize size = sheet->avatarImageViewSize();
    ConstraintBuilder::make(avatarImageView_, [&](ConstraintMaker& make) {
        make.centerY().equalTo(content);
        make.right().equalTo(ViewAttribute::right(content)).offset(-trailing);
        make.size().equalTo(size);
    });
}
