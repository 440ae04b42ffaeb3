/*
 * Judges four conditions on the current user's profile and shows them as rows of dot, text and
 * check mark under a title. conditions() reads the user info and returns the results as a JSON
 * array; the cell's constructor builds one row view per entry, and update() later runs
 * conditions() again and writes the fresh results into those same views. Entries and views are
 * paired by position alone, so the order of the array is what links a result to its row. The cell
 * does not watch the profile here: a change shows once update() is called.
 */
#include "Sections/MySpace/Verification/ZUNAuthenticationConditionCell.h"

#include <nlohmann/json.hpp>

#include "General/Base/UserInfo/ZUNUserInfoManager.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/StyleSheets/Areas/ZUNPersonAuthenticationStyleSheet.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreText/NSAttributedString.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/JsonNumber.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Support/Layout/ConstraintBuilder.h"

ZUNAuthenticationConditionView::ZUNAuthenticationConditionView(const std::optional<std::string>& title, bool satisfied)
    : UIView(CGRectZero) {
    const auto css = ZUNPersonAuthenticationStyleSheet::currentStyleSheet();
    UIView* box = this;
    // Half of this side length becomes the corner radius, which turns the square view into a
    // circle: a side of 12 gives a radius of 6.
    const CGFloat dot = ZUNStyleSheet::designLength(12);
    prefixView_ = std::make_shared<UIView>();
    prefixView_->layer()->setMasksToBounds(true);
    prefixView_->setBackgroundColor(css->colorPrefixView());
    prefixView_->layer()->setCornerRadius(dot / 2);
    addSubview(prefixView_);
    ConstraintBuilder::make(prefixView_, [box, dot](ConstraintMaker& make) {
        make.leading().equalTo(ViewAttribute::leading(box));
        make.centerY().equalTo(ViewAttribute::centerY(box));
        make.size().equalTo(CGSizeMake(dot, dot));
    });
    // The title's leading edge is measured from the dot's trailing edge, so the dot has to exist
    // and be in the view before the title is constrained.
    UIView* prefix = prefixView_.get();

    titleLabel_ = std::make_shared<UILabel>();
    titleLabel_->setFont(css->fontOfH4());
    titleLabel_->setTextColor(css->colorOfDarkText());
    addSubview(titleLabel_);
    const CGFloat gap = ZUNStyleSheet::designLength(20);
    ConstraintBuilder::make(titleLabel_, [box, prefix, gap](ConstraintMaker& make) {
        make.leading().equalTo(ViewAttribute::trailing(prefix)).offset(gap);
        make.centerY().equalTo(ViewAttribute::centerY(box));
    });

    suffixImageView_ = std::make_shared<UIImageView>(UIImage::imageNamed("icn_checked"));
    addSubview(suffixImageView_);
    ConstraintBuilder::make(suffixImageView_, [box](ConstraintMaker& make) {
        make.trailing().equalTo(ViewAttribute::trailing(box));
        make.centerY().equalTo(ViewAttribute::centerY(box));
    });

    // Both setters dereference the label and the image view, so they run only after those have
    // been created.
    setTitle(title);
    setSatisfied(satisfied);
}

ZUNAuthenticationConditionView::~ZUNAuthenticationConditionView() = default;

void ZUNAuthenticationConditionView::setTitle(const std::optional<std::string>& title) {
    title_ = title;
    titleLabel_->setText(title);
}

// The check mark is hidden, not removed, so its constraints stay in place and it can be shown
// again at no layout cost.
void ZUNAuthenticationConditionView::setSatisfied(bool satisfied) {
    satisfied_ = satisfied;
    suffixImageView_->setHidden(!satisfied);
}

ZUNAuthenticationConditionCell::ZUNAuthenticationConditionCell(UITableViewCellStyle style,
                                                               std::optional<std::string> reuseIdentifier)
    : ZUNUITableViewCell(style, std::move(reuseIdentifier)),
      css_(ZUNPersonAuthenticationStyleSheet::currentStyleSheet()) {
    // The title goes first because the first condition row is anchored to the bottom of
    // titleLabel_.
    setupTitleLabel();
    setupConditionLabels();
}

ZUNAuthenticationConditionCell::~ZUNAuthenticationConditionCell() = default;

// Without a user info record each flag is false, so the four rows still appear, just without check
// marks.
Json ZUNAuthenticationConditionCell::conditions() {
    const auto info = ZUNUserInfoManager::manager()->userInfo();
    const bool nickname = info && !info->isDefaultNickname;
    // The gender is optional: a missing value, and any string other than these two exact
    // lower-case ones, counts as not met.
    const bool gender = info && info->gender && (*info->gender == "male" || *info->gender == "female");
    const bool avatar = info && !info->isDefaultAvatar;
    // The limit is inclusive: 5 images give 0, 6 give 1.
    const bool album = info && info->images.size() >= 6;
    // A new or moved entry changes which row view receives it in update(). The 1 and 0 are
    // numbers, not JSON booleans, and both readers turn them back with JsonNumber::boolValue.
    return Json::array({
        {{"title", "昵称非默认昵称"}, {"satisfied", nickname ? 1 : 0}},
        {{"title", "完整的性别资料"}, {"satisfied", gender ? 1 : 0}},
        {{"title", "头像非默认头像，且为真人头像"}, {"satisfied", avatar ? 1 : 0}},
        {{"title", "个人相册里上传6张以上照片"}, {"satisfied", album ? 1 : 0}},
    });
}

void ZUNAuthenticationConditionCell::update() {
    ZUN_ASSERT_MAIN_THREAD();
    const Json items = conditions();
    // Bounded by both lists, since the views were made from an earlier call of conditions(). An
    // entry beyond the existing views would be skipped here; no view is created at this point.
    for (std::size_t i = 0; i < items.size() && i < conditionLables_.size(); ++i) {
        conditionLables_[i]->setTitle(items[i]["title"].get<std::string>());
        conditionLables_[i]->setSatisfied(JsonNumber::boolValue(items[i]["satisfied"]));
    }
}

void ZUNAuthenticationConditionCell::setTitle(std::shared_ptr<NSAttributedString> title) {
    // The parameter is empty after the move, so the label is given title_ instead.
    title_ = std::move(title);
    titleLabel_->setAttributedText(title_);
}

void ZUNAuthenticationConditionCell::setupTitleLabel() {
    titleLabel_ = std::make_shared<UILabel>();
    titleLabel_->setFont(css_->fontOfBoldH3());
    titleLabel_->setTextColor(css_->colorOfItemTitle());
    contentView()->addSubview(titleLabel_);
    UIView* content = contentView().get();
    const CGFloat margin = css_->lengthOfGlobalLeftRightMargin();
    const CGFloat top = css_->lengthOfVerticalSpacing1();
    ConstraintBuilder::make(titleLabel_, [content, margin, top](ConstraintMaker& make) {
        make.leading().equalTo(ViewAttribute::leading(content)).offset(margin);
        make.top().equalTo(ViewAttribute::top(content)).offset(top);
    });
}

void ZUNAuthenticationConditionCell::setupConditionLabels() {
    // Starts from an empty list so that view i stands for entry i, as update() expects.
    conditionLables_.clear();
    UIView* content = contentView().get();
    // Marks the view the next row hangs from: the title at first, then the row just added. Row 2,
    // counting from 0, therefore starts three spacings and two row heights below the title.
    UIView* above = titleLabel_.get();
    const CGFloat margin = css_->lengthOfGlobalLeftRightMargin();
    const CGFloat spacing = css_->lengthOfVerticalSpacing3();
    const CGFloat height = ZUNStyleSheet::designLength(50);
    for (const auto& item : conditions()) {
        auto view = std::make_shared<ZUNAuthenticationConditionView>(item["title"].get<std::string>(),
                                                                     JsonNumber::boolValue(item["satisfied"]));
        contentView()->addSubview(view);
        conditionLables_.push_back(view);
        ConstraintBuilder::make(view, [content, above, margin, spacing, height](ConstraintMaker& make) {
            make.leading().equalTo(ViewAttribute::leading(content)).offset(margin);
            // The offset is negative because the trailing edge has to move inwards, towards the
            // leading side.
            make.trailing().equalTo(ViewAttribute::trailing(content)).offset(-margin);
            make.top().equalTo(ViewAttribute::bottom(above)).offset(spacing);
            make.height().equalTo(height);
        });
        // The raw pointer stays valid because conditionLables_ holds a shared reference to the
        // view.
        above = view.get();
    }
}
