#include "Sections/GameTools/VMRT/Skills/ZUNVMRTSkillCollectionViewCell.h"

#include "General/Media/UIImageView+ZUNDefaultPlaceholder.h"
#include "General/StyleSheets/Areas/ZUNVMRTSkillStyleSheet.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Sections/GameTools/VMRT/Cards/ZUNVMRTIconAndTextView.h"
#include "Sections/GameTools/VMRT/Model/ZUNVMRTSkillItemModel.h"
#include "Support/Layout/ConstraintBuilder.h"

namespace {

// The two pick marks, loaded once for the process.
const std::shared_ptr<UIImage>& vmrtPickImage(bool checked) {
    static const std::shared_ptr<UIImage> normal = UIImage::imageNamed("radiobox_big");
    static const std::shared_ptr<UIImage> chosen = UIImage::imageNamed("radiobox_big_checked");
    return checked ? chosen : normal;
}

}  // namespace

std::shared_ptr<ZUNVMRTSkillCollectionViewCell> ZUNVMRTSkillCollectionViewCell::initWithFrame(CGRect frame) {
    auto cell = std::make_shared<ZUNVMRTSkillCollectionViewCell>(PassKey<ZUNVMRTSkillCollectionViewCell>(), frame);
    cell->setupSubviews();
    return cell;
}

ZUNVMRTSkillCollectionViewCell::ZUNVMRTSkillCollectionViewCell(PassKey<ZUNVMRTSkillCollectionViewCell>, CGRect frame)
    : UICollectionViewCell(frame) {}

void ZUNVMRTSkillCollectionViewCell::setupSubviews() {
    ZUN_ASSERT_MAIN_THREAD();
    const auto& css = ZUNVMRTSkillStyleSheet::currentStyleSheet();
    const auto& content = contentView();

    skillDisplayView_ = ZUNVMRTIconAndTextView::initWithFrame(CGRectZero);
    content->addSubview(skillDisplayView_);
    ConstraintBuilder::make(skillDisplayView_, [&content, &css](ConstraintMaker& make) {
        make.top().equalTo(ViewAttribute::top(content));
        make.centerX().equalTo(ViewAttribute::centerX(content));
        make.size().equalTo(css->sizeOfSkillItem());
    });
    std::weak_ptr<ZUNVMRTSkillCollectionViewCell> weakSelf = self<ZUNVMRTSkillCollectionViewCell>();
    skillDisplayView_->iconButton()->addTarget(
        nullptr,
        [weakSelf](const std::shared_ptr<UIControl>&) {
            auto cell = weakSelf.lock();
            if (!cell || !cell->clickSkillIconBlock_) return;
            auto block = cell->clickSkillIconBlock_;
            block();
        },
        UIControlEventTouchUpInside, "clickSkillIcon");

    pickItemView_ = std::make_shared<UIImageView>(vmrtPickImage(false));
    content->addSubview(pickItemView_);
    ConstraintBuilder::make(pickItemView_, [&content, &css](ConstraintMaker& make) {
        make.centerX().equalTo(ViewAttribute::centerX(content));
        make.bottom().equalTo(ViewAttribute::bottom(content));
        make.size().equalTo(css->sizeOfPickItemView());
    });
}

void ZUNVMRTSkillCollectionViewCell::setData(const std::shared_ptr<ZUNVMRTSkillItemModel>& item,
                                             bool pickButtonHidden) {
    ZUN_ASSERT_MAIN_THREAD();
    std::optional<NSURL> url;
    if (item && item->icon) url = NSURL::URLWithString(*item->icon);
    zun_setImageWithDefaultPlaceholderWithURL(
        skillDisplayView_->iconButton(), url, UIControlStateNormal, [](auto&&...) {}, 0,
        ZUNDefaultPlaceholderSizeSmall);
    skillDisplayView_->nameLabel()->setText(item ? item->name : std::nullopt);
    pickItemView_->setHidden(pickButtonHidden);
}

void ZUNVMRTSkillCollectionViewCell::setCornerRadiusType(std::int64_t type) {
    ZUN_ASSERT_MAIN_THREAD();
    skillDisplayView_->setCorerRadiusType(type);
}

void ZUNVMRTSkillCollectionViewCell::applyPickItemViewStyleWhenSelected(bool selected) {
    ZUN_ASSERT_MAIN_THREAD();
    pickItemView_->setImage(vmrtPickImage(selected));
    skillDisplayView_->setCorerRadiusType(selected ? 0 : 1);
}

void ZUNVMRTSkillCollectionViewCell::setSelected(bool selected) {
    ZUN_ASSERT_MAIN_THREAD();
    UICollectionViewCell::setSelected(selected);
    if (skillDisplayView_) applyPickItemViewStyleWhenSelected(selected);
}

void ZUNVMRTSkillCollectionViewCell::prepareForReuse() {
    ZUN_ASSERT_MAIN_THREAD();
    UICollectionViewCell::prepareForReuse();
    skillDisplayView_->iconButton()->setImage(nullptr, UIControlStateNormal);
    skillDisplayView_->nameLabel()->setText(std::nullopt);
    skillDisplayView_->setCountString(std::nullopt);
    skillDisplayView_->setIsShowCountLabel(false);
    clickSkillIconBlock_ = nullptr;
}
