#include "Sections/DisplayWall/OperationBar/ZUNOperationView.h"

#include <nlohmann/json.hpp>

#include "General/Controls/ZUNActionButton.h"
#include "General/Controls/ZUNBookmarkButton.h"
#include "General/Controls/ZUNCommentButton.h"
#include "General/Controls/ZUNLikeButton.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "General/Web/Share/ZUNShareButton.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIScreen.h"
#include "Support/Model/JSONAdapter.h"

namespace {

std::uint64_t operationBarCount(std::int64_t count) {
    return count > 0 ? static_cast<std::uint64_t>(count) : 0;
}

std::string operationBarIdentifier(const Json& identifier) {
    if (identifier.is_string()) return identifier.get<std::string>();
    if (identifier.is_number()) return identifier.dump();
    return {};
}

}  // namespace

const JSONModelClass& ZUNCardCellOperationModel::modelClass() {
    using M = ZUNCardCellOperationModel;
    static const JSONModelClass& cls =
        JSONModelClassBuilder<M>("ZUNCardCellOperationModel", &ZUNBaseModel::modelClass()).build();
    return cls;
}

std::shared_ptr<ZUNOperationView> ZUNOperationView::initWithFrame(
    CGRect frame, std::shared_ptr<ZUNCardCellOperationModel> model, const std::vector<std::string>& types,
    std::vector<Operation> operations, const std::vector<bool>& buttonEnable, std::uint8_t style) {
    ZUN_ASSERT_MAIN_THREAD();
    auto bar = std::make_shared<ZUNOperationView>(PassKey<ZUNOperationView>(), frame);
    bar->css_ = ZUNStyleSheet::currentStyleSheet();
    bar->creationFrame_ = frame;
    bar->operations_ = std::move(operations);
    bar->model_ = std::move(model);
    bar->setupViewWithStyle(style, types, buttonEnable);
    return bar;
}

ZUNOperationView::ZUNOperationView(PassKey<ZUNOperationView>, CGRect frame) : UIView(frame) {}

void ZUNOperationView::setupViewWithStyle(std::uint8_t style, const std::vector<std::string>& types,
                                          const std::vector<bool>& buttonEnable) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!css_) css_ = ZUNStyleSheet::currentStyleSheet();
    const CGFloat width = creationFrame_.size.width;
    const CGFloat height = creationFrame_.size.height;
    const bool dark = style == 1;
    hairline_ = std::make_shared<UIView>(CGRectMake(0, 0, width, css_->lengthOf1px()));
    addSubview(hairline_);
    if (dark) {
        setBackgroundColor(UIColor::blackColor());
        hairline_->setBackgroundColor(css_->colorOfSeperatorOnDarkBackground());
    } else {
        setBackgroundColor(css_->colorOfBackground());
        hairline_->setBackgroundColor(css_->colorOfSeperatorOnLightBackground());
    }
    const auto& identifier = model_ ? model_->identifier : Json();
    std::weak_ptr<ZUNOperationView> weakBar = self<ZUNOperationView>();
    for (std::size_t i = 0; i < types.size(); ++i) {
        const std::string& type = types[i];
        std::shared_ptr<UIButton> button;
        if (type == "like") {
            auto like = ZUNLikeButton::initWithStyle(style, model_ ? operationBarCount(model_->likeCount) : 0,
                                                     model_ && model_->liked);
            like->setIdentifier(operationBarIdentifier(identifier));
            like->setType(model_ ? model_->targetType : std::string());
            button = like;
        } else if (type == "bookmark") {
            auto bookmark = ZUNBookmarkButton::initWithStyle(style, model_ && model_->bookmarked);
            bookmark->setIdentifier(operationBarIdentifier(identifier));
            bookmark->setType(model_ ? model_->targetType : std::string());
            button = bookmark;
        } else if (type == "comment") {
            button = ZUNCommentButton::initWithStyle(style, model_ ? operationBarCount(model_->commentCount) : 0);
        } else {
            button = ZUNShareButton::initWithStyle(style);
        }
        button->setEnabled(i < buttonEnable.size() ? buttonEnable[i] : true);
        addSubview(button);
        buttons_.push_back(button);
        auto separator = std::make_shared<UIView>(CGRectZero);
        separator->setBackgroundColor(dark ? css_->colorOfSeperatorOnDarkBackground()
                                           : css_->colorOfSeperatorOnLightBackground());
        addSubview(separator);
        separators_.push_back(separator);
        std::weak_ptr<UIButton> weakButton = button;
        button->addTarget(
            nullptr,
            [weakBar, weakButton, i](const std::shared_ptr<UIControl>&) {
                auto bar = weakBar.lock();
                auto tapped = weakButton.lock();
                if (!bar || !tapped || i >= bar->operations_.size() || !bar->operations_[i]) return;
                bar->operations_[i](tapped);
            },
            UIControlEventTouchUpInside);
    }
    layoutForBounds(width, height);
}

void ZUNOperationView::layoutForBounds(CGFloat width, CGFloat height) {
    const std::size_t count = buttons_.size();
    if (count == 0) return;
    const CGFloat slot = (width + 1) / static_cast<CGFloat>(count);
    const CGFloat pixel = 1 / UIScreen::mainScreen()->scale();
    for (std::size_t i = 0; i < count; ++i) {
        const CGFloat x = static_cast<CGFloat>(i) * slot;
        buttons_[i]->setFrame(CGRectMake(x, 0, slot - 1, height));
        separators_[i]->setFrame(CGRectMake(static_cast<CGFloat>(i + 1) * slot, 0.3 * height, pixel, 0.4 * height));
    }
}

void ZUNOperationView::updateData() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!model_) return;
    for (const auto& view : subviews()) {
        if (auto like = std::dynamic_pointer_cast<ZUNLikeButton>(view)) {
            like->setLiked(model_->liked);
            like->setCount(operationBarCount(model_->likeCount));
        } else if (auto bookmark = std::dynamic_pointer_cast<ZUNBookmarkButton>(view)) {
            bookmark->setBookmarked(model_->bookmarked);
        } else if (auto comment = std::dynamic_pointer_cast<ZUNCommentButton>(view)) {
            comment->setCommentCount(operationBarCount(model_->commentCount));
        }
    }
}

void ZUNOperationView::setNeedsLayout() {
    UIView::setNeedsLayout();
    updateLayout();
}

void ZUNOperationView::updateLayout() {
    ZUN_ASSERT_MAIN_THREAD();
    const std::size_t count = buttons_.size();
    if (count == 0) return;
    // Separator i is centred at (i + 1) / n of the width; each button fills
    // the room between its neighbouring separators.
    const CGRect bounds = this->bounds();
    const CGFloat pixel = css_ ? css_->lengthOf1px() : 1 / UIScreen::mainScreen()->scale();
    const CGFloat height = bounds.size.height;
    CGFloat left = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const CGFloat centre = bounds.size.width * static_cast<CGFloat>(i + 1) / static_cast<CGFloat>(count);
        separators_[i]->setFrame(CGRectMake(centre - pixel / 2, 0.3 * height, pixel, 0.4 * height));
        const CGFloat right = centre - pixel / 2;
        buttons_[i]->setFrame(CGRectMake(left, 0, right - left, height));
        left = centre + pixel / 2;
    }
}
