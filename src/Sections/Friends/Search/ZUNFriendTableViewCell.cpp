#include "Sections/Friends/Search/ZUNFriendTableViewCell.h"

#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/Controls/ZUNUserAvatarView.h"
#include "General/StyleSheets/Areas/ZUNFriendStyleSheet.h"
#include "Platform/CoreText/NSAttributeValue.h"
#include "Platform/CoreText/NSMutableAttributedString.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UILabel.h"
#include "Sections/Friends/Search/ZUNFriendModel.h"
#include "Support/Layout/ConstraintBuilder.h"

ZUNFriendTableViewCell::ZUNFriendTableViewCell(UITableViewCellStyle style, std::optional<std::string> reuseIdentifier)
    : ZUNUITableViewCell(style, std::move(reuseIdentifier)) {
    createComponents();
}

ZUNFriendTableViewCell::~ZUNFriendTableViewCell() = default;

void ZUNFriendTableViewCell::createComponents() {
    const auto css = ZUNFriendStyleSheet::currentStyleSheet();
    const auto content = contentView();
    userAvatarView_ = std::make_shared<ZUNUserAvatarView>();
    content->addSubview(userAvatarView_);
    nicknameLabel_ = std::make_shared<UILabel>();
    nicknameLabel_->setTextColor(css->colorOfDarkerText());
    nicknameLabel_->setFont(css->fontOfH3());
    nicknameLabel_->setAdjustsFontSizeToFitWidth(true);
    nicknameLabel_->setMinimumScaleFactor(0.5);
    content->addSubview(nicknameLabel_);

    ConstraintBuilder::make(userAvatarView_, [&](ConstraintMaker& make) {
        make.left().equalTo(content).offset(css->lengthOfGlobalLeftRightMargin());
        make.centerY().equalTo(content);
        make.width().height().equalTo(css->friendListAvatarSize());
    });
    ConstraintBuilder::make(nicknameLabel_, [&](ConstraintMaker& make) {
        make.left().equalTo(ViewAttribute::right(userAvatarView_)).offset(css->friendListAvatarRightMargin());
        make.right().lessThanOrEqualTo(content).offset(-css->lengthOfGlobalLeftRightMargin());
        make.centerY().equalTo(content);
    });
}

NSAttributeDictionary ZUNFriendTableViewCell::defaultNicknameTextAttributes() {
    const auto css = ZUNFriendStyleSheet::currentStyleSheet();
    return NSAttributeDictionary{{NSForegroundColorAttributeName, css->colorOfDarkerText()},
                                 {NSFontAttributeName, css->fontOfH3()}};
}

void ZUNFriendTableViewCell::setData(const std::shared_ptr<ZUNFriendModel>& friendModel) {
    ZUN_ASSERT_MAIN_THREAD();
    setData(friendModel, {});
}

void ZUNFriendTableViewCell::setData(const std::shared_ptr<ZUNFriendModel>& friendModel,
                                     const std::vector<NSRange>& highlightedRanges) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto user = friendModel ? friendModel->user : nullptr;
    if (user) {
        userAvatarView_->setupUIForUserInfoModel(*user);
    } else {
        userAvatarView_->setAvatar(std::nullopt);
        userAvatarView_->setUserTag(std::nullopt);
    }
    auto text = std::make_shared<NSMutableAttributedString>(friendModel ? friendModel->nickname() : std::string(),
                                                            defaultNicknameTextAttributes());
    const auto css = ZUNFriendStyleSheet::currentStyleSheet();
    const NSAttributeDictionary highlighted{{NSForegroundColorAttributeName, css->colorOfBlueTint()},
                                            {NSFontAttributeName, css->fontOfH3()}};
    for (const auto& range : highlightedRanges) {
        if (range.location > text->length() || range.length > text->length() - range.location) continue;
        text->addAttributes(highlighted, range);
    }
    nicknameLabel_->setAttributedText(text);
}
