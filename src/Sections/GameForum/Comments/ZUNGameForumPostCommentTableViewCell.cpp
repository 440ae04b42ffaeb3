#include "Sections/GameForum/Comments/ZUNGameForumPostCommentTableViewCell.h"

#include "General/Controls/UIButton+ZUNButtonStyle.h"
#include "General/Controls/UIControl+ZUNTransitionToNormalStateBehavior.h"
#include "General/Controls/ZUNEasyHitButton.h"
#include "General/StyleSheets/Areas/ZUNCommentListStyleSheet.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UILabel.h"
#include "Support/Layout/ConstraintBuilder.h"

std::shared_ptr<ZUNGameForumPostCommentTableViewCell> ZUNGameForumPostCommentTableViewCell::initWithStyle(
    UITableViewCellStyle style, std::optional<std::string> reuseIdentifier) {
    ZUN_ASSERT_MAIN_THREAD();
    auto cell = std::make_shared<ZUNGameForumPostCommentTableViewCell>(PassKey<ZUNGameForumPostCommentTableViewCell>(),
                                                                       style, std::move(reuseIdentifier));
    cell->createComponents();
    cell->createAcceptButton();
    return cell;
}

ZUNGameForumPostCommentTableViewCell::ZUNGameForumPostCommentTableViewCell(
    PassKey<ZUNGameForumPostCommentTableViewCell>, UITableViewCellStyle style,
    std::optional<std::string> reuseIdentifier)
    : ZUNCommentTableViewCell(style, std::move(reuseIdentifier)) {}

void ZUNGameForumPostCommentTableViewCell::createAcceptButton() {
    const auto& sheet = ZUNCommentListStyleSheet::currentStyleSheet();
    acceptButton_ = std::make_shared<ZUNEasyHitButton>();
    acceptButton_->setTitle(std::string(kAcceptTitle), UIControlStateNormal);
    acceptButton_->titleLabel()->setFont(sheet->fontOfH4());
    applyHollowStyleWithTintColor(*acceptButton_, *sheet->colorOfDarkText());
    zun_addTransitionToNormalStateBehavior(acceptButton_);
    std::weak_ptr<ZUNGameForumPostCommentTableViewCell> weakSelf = self<ZUNGameForumPostCommentTableViewCell>();
    acceptButton_->addTarget(
        nullptr,
        [weakSelf](const auto&...) {
            auto cell = weakSelf.lock();
            if (!cell) return;
            // A copy: the block may be replaced while it runs.
            auto block = cell->acceptButtonTouchedBlock;
            if (block) block();
        },
        UIControlEventTouchUpInside);
    contentView()->addSubview(acceptButton_);
    const CGSize size = sheet->gameForumPostCommentAcceptButtonSize();
    ConstraintBuilder::make(acceptButton_, [&](ConstraintMaker& make) {
        make.size().equalTo(size);
        make.trailing().equalTo(contentView()).offset(-sheet->lengthOfGlobalLeftRightMargin());
        make.bottom().equalTo(contentView()).offset(-sheet->lengthOfVerticalGroupSpacing());
    });
}
