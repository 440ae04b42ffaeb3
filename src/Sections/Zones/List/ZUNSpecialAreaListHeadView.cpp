#include "Sections/Zones/List/ZUNSpecialAreaListHeadView.h"

#include "General/Controls/UIControl+ZUNTransitionToNormalStateBehavior.h"
#include "General/Media/UIImageView+ZUNDefaultPlaceholder.h"
#include "General/StyleSheets/Areas/ZUNSpecialAreaStyleSheet.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"
#include "Sections/Shared/Games/Model/ZUNBaseGameModel.h"
#include "Support/Layout/ConstraintBuilder.h"

namespace {

constexpr const char* kSelectActionId = "selectItem";
// Two games sit this far either side of the head's centre.
constexpr CGFloat kTwoItemsHalfGap = 20;

}  // namespace

std::shared_ptr<ZUNGameItemView> ZUNGameItemView::create() {
    auto item = std::make_shared<ZUNGameItemView>(PassKey<ZUNGameItemView>());
    item->setupViews();
    return item;
}

void ZUNGameItemView::setupViews() {
    const auto& css = ZUNSpecialAreaStyleSheet::currentStyleSheet();
    iconImageButton_ = std::make_shared<UIButton>();
    zun_addTransitionToNormalStateBehavior(*iconImageButton_);
    addSubview(iconImageButton_);
    const CGSize icon = css->sizeOfSpecialAreaListIcon();
    ConstraintBuilder::make(iconImageButton_, [&](ConstraintMaker& make) {
        make.top().equalTo(this);
        make.centerX().equalTo(this);
        make.width().equalTo(icon.width).priorityHigh();
        make.height().equalTo(icon.height);
        make.width().lessThanOrEqualTo(this);
    });

    nameLabel_ = std::make_shared<UILabel>();
    nameLabel_->setFont(css->fontOfH4());
    nameLabel_->setTextColor(css->colorOfSpecialAreaTitle());
    addSubview(nameLabel_);
    ConstraintBuilder::make(nameLabel_, [&](ConstraintMaker& make) {
        make.top().equalTo(ViewAttribute::bottom(iconImageButton_)).offset(css->lengthOfVerticalSpacing3());
        make.centerX().equalTo(this);
        make.bottom().equalTo(this);
        make.width().lessThanOrEqualTo(this);
    });
    // As narrow as its icon and name allow.
    ConstraintBuilder::make(this, [](ConstraintMaker& make) { make.width().equalTo(0).priorityLow(); });
}

ZUNSpecialAreaListHeadView::ZUNSpecialAreaListHeadView(PassKey<ZUNSpecialAreaListHeadView>, CGRect frame)
    : UIView(frame) {}

std::shared_ptr<ZUNSpecialAreaListHeadView> ZUNSpecialAreaListHeadView::initWithFrame(CGRect frame) {
    auto head = std::make_shared<ZUNSpecialAreaListHeadView>(PassKey<ZUNSpecialAreaListHeadView>(), frame);
    head->setupViews();
    return head;
}

void ZUNSpecialAreaListHeadView::setupViews() {
    const auto& css = ZUNSpecialAreaStyleSheet::currentStyleSheet();
    setBackgroundColor(css->colorOfBackground());

    titleLabel_ = std::make_shared<UILabel>();
    titleLabel_->setText(std::string("最近在玩"));
    titleLabel_->setFont(css->fontOfBoldH3());
    titleLabel_->setTextColor(css->colorOfSpecialAreaTitle());
    addSubview(titleLabel_);
    ConstraintBuilder::make(titleLabel_, [&](ConstraintMaker& make) {
        make.leading().equalTo(this).offset(css->lengthOfGlobalLeftRightMargin());
        make.top().equalTo(this).offset(css->lengthOfVerticalSpacing1());
    });

    for (auto& item : gameViews_) {
        item = ZUNGameItemView::create();
        item->setHidden(true);
        addSubview(item);
        ConstraintBuilder::make(item, [&](ConstraintMaker& make) {
            make.top().equalTo(ViewAttribute::bottom(titleLabel_)).offset(css->lengthOfVerticalGroupSpacing());
        });
    }
    setNeedsUpdateConstraints();
}

void ZUNSpecialAreaListHeadView::setData(std::vector<std::shared_ptr<ZUNBaseGameModel>> data) {
    ZUN_ASSERT_MAIN_THREAD();
    data_ = std::move(data);
    std::weak_ptr<ZUNSpecialAreaListHeadView> weak = self<ZUNSpecialAreaListHeadView>();
    for (std::size_t i = 0; i < kItemCount; ++i) {
        const auto& item = gameViews_[i];
        const auto game = i < data_.size() ? data_[i] : nullptr;
        item->setHidden(!game);
        if (!game) continue;
        const auto& button = item->iconImageButton();
        std::optional<NSURL> url;
        if (game->icon) url = NSURL::URLWithString(*game->icon);
        zun_setImageWithDefaultPlaceholderWithURL(button, url, UIControlStateNormal, nullptr,
                                                  ZUNDefaultPlaceholderTypeLight, ZUNDefaultPlaceholderSizeMedium);
        item->nameLabel()->setText(game->name);
        button->removeTarget(nullptr, UIControlEventTouchUpInside, kSelectActionId);
        button->addTarget(
            nullptr,
            [weak, code = game->code.value_or(std::string())](const std::shared_ptr<UIControl>&) {
                auto head = weak.lock();
                if (head && head->selectedItemBlock) head->selectedItemBlock(code);
            },
            UIControlEventTouchUpInside, kSelectActionId);
    }
    setNeedsUpdateConstraints();
}

void ZUNSpecialAreaListHeadView::updateConstraints() {
    ZUN_ASSERT_MAIN_THREAD();
    const auto& css = ZUNSpecialAreaStyleSheet::currentStyleSheet();
    const CGFloat groupTop = css->lengthOfVerticalGroupSpacing();
    const CGFloat gap = css->specialAreaHeadIconBetweenGap();
    const std::size_t count = data_.size();
    const auto& items = gameViews_;
    auto place = [&](std::size_t index, const std::function<void(ConstraintMaker&)>& horizontal) {
        ConstraintBuilder::remake(items[index], [&](ConstraintMaker& make) {
            make.top().equalTo(ViewAttribute::bottom(titleLabel_)).offset(groupTop);
            horizontal(make);
        });
    };
    if (count == 1) {
        place(0, [&](ConstraintMaker& make) { make.centerX().equalTo(this); });
    } else if (count == 2) {
        place(0, [&](ConstraintMaker& make) {
            make.trailing().equalTo(ViewAttribute::centerX(this)).offset(-kTwoItemsHalfGap);
        });
        place(1, [&](ConstraintMaker& make) {
            make.leading().equalTo(ViewAttribute::centerX(this)).offset(kTwoItemsHalfGap);
        });
    } else if (count >= 3) {
        place(1, [&](ConstraintMaker& make) { make.centerX().equalTo(this); });
        place(0,
              [&](ConstraintMaker& make) { make.trailing().equalTo(ViewAttribute::leading(items[1])).offset(-gap); });
        place(2, [&](ConstraintMaker& make) { make.leading().equalTo(ViewAttribute::trailing(items[1])).offset(gap); });
    }
    UIView::updateConstraints();
}
