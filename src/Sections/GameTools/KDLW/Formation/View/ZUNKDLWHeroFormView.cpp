#include "Sections/GameTools/KDLW/Formation/View/ZUNKDLWHeroFormView.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "General/StyleSheets/Areas/ZUNKDLWHeroFormStyleSheet.h"
#include "Platform/CoreText/NSParagraphStyle.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CABasicAnimation.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/QuartzCore/CATransaction.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UILongPressGestureRecognizer.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UITapGestureRecognizer.h"
#include "Sections/GameTools/HeroForm/ZUNHeroFormModel.h"
#include "Sections/GameTools/KDLW/Collections/Grid/ZUNKDLWHeroHeaderView.h"
#include "Sections/GameTools/KDLW/Heroes/Model/ZUNKDLWHeroModel.h"

namespace {

constexpr double kDragAnimationDuration = 0.2;
constexpr double kHighlightAnimationDuration = 0.3;
constexpr CGFloat kDraggedAlpha = 0.6;
constexpr double kLabelLongPressDuration = 0.15;
const char* const kEmptySlotImageName = "img_default_wjsjk_small";

void animateFromCurrentState(const std::function<void()>& animations) {
    UIView::animateWithDuration(kDragAnimationDuration, 0, UIViewAnimationOptionBeginFromCurrentState, animations,
                                nullptr);
}

CGPoint centerOf(CGRect rect) {
    return CGPointMake(rect.origin.x + rect.size.width / 2, rect.origin.y + rect.size.height / 2);
}

}  // namespace

ZUNKDLWHeroFormView::ZUNKDLWHeroFormView(PassKey<ZUNKDLWHeroFormView>, CGRect frame)
    : UIView(frame), heroHeaderViews_(kSlotCount) {}

ZUNKDLWHeroFormView::~ZUNKDLWHeroFormView() = default;

std::shared_ptr<ZUNKDLWHeroFormView> ZUNKDLWHeroFormView::initWithFrame(CGRect frame) {
    ZUN_ASSERT_MAIN_THREAD();
    if (frame.size.width != frame.size.height) return nullptr;
    auto view = std::make_shared<ZUNKDLWHeroFormView>(PassKey<ZUNKDLWHeroFormView>(), frame);
    view->buildFixedParts();
    return view;
}

std::string ZUNKDLWHeroFormView::labelTextForIndex(long index) {
    static const char* const lines[] = {"前", "中", "后"};
    static const char* const numbers[] = {"一", "二", "三"};
    if (index < 0 || index >= kSlotCount) return {};
    return std::string(lines[index / 3]) + numbers[index % 3];
}

void ZUNKDLWHeroFormView::buildFixedParts() {
    auto css = ZUNKDLWHeroFormStyleSheet::currentStyleSheet();
    layer()->setShouldRasterize(true);
    layer()->setRasterizationScale(UIScreen::mainScreen()->scale());

    const auto emptySlotImage = UIImage::imageNamed(kEmptySlotImageName);
    for (long index = 0; index < kSlotCount; ++index) {
        auto imageView = std::make_shared<UIImageView>(CGRectZero);
        imageView->setImage(emptySlotImage);
        auto label = std::make_shared<UILabel>(CGRectZero);
        label->setText(labelTextForIndex(index));
        label->setTextAlignment(NSTextAlignmentCenter);
        label->setTextColor(css->colorOfDarkText());
        label->setFont(css->fontOfH3());
        // The label swallows touches, so a touch on an empty slot reaches
        // nothing behind the grid.
        label->setUserInteractionEnabled(true);
        label->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>(nullptr, [](const auto&) {}));
        auto longPress = std::make_shared<UILongPressGestureRecognizer>(nullptr, [](const auto&) {});
        longPress->setMinimumPressDuration(kLabelLongPressDuration);
        label->addGestureRecognizer(longPress);
        addSubview(imageView);
        addSubview(label);
        backgroundImageViews_.push_back(std::move(imageView));
        labels_.push_back(std::move(label));
    }
    labelFontSize_ = css->fontOfH3()->pointSize();

    highlightLayer_ = std::make_shared<CALayer>();
    highlightLayer_->setBorderWidth(css->heroFormViewHighlightBorderWidth());
    if (auto color = css->heroFormViewHighlightBorderColor()) highlightLayer_->setBorderColor(color->CGColor());
    highlightLayer_->setHidden(true);
    layer()->addSublayer(highlightLayer_);

    layoutSlots();
}

void ZUNKDLWHeroFormView::setHeroFormModel(std::shared_ptr<ZUNHeroFormModel> heroFormModel) {
    ZUN_ASSERT_MAIN_THREAD();
    heroFormModel_ = std::move(heroFormModel);
    showModel();
}

void ZUNKDLWHeroFormView::showModel() {
    if (!heroFormModel_) return;
    for (auto& heroView : heroHeaderViews_) {
        if (heroView) heroView->removeFromSuperview();
        heroView = nullptr;
    }
    slotHeroIds_.fill(std::string());

    const std::weak_ptr<ZUNKDLWHeroFormView> weakSelf = self<ZUNKDLWHeroFormView>();
    for (const auto& entry : heroFormModel_->placedEntries()) {
        const long slot = *ZUNHeroFormModel::positionOfEntry(entry) - 1;
        const std::string heroId = *ZUNHeroFormModel::idOfEntry(entry);
        auto heroView = ZUNKDLWHeroHeaderView::initWithFrame(frameForIndex(slot));
        heroView->addTarget(
            shared_from_this(),
            [weakSelf](const std::shared_ptr<UIControl>& sender) {
                auto strong = weakSelf.lock();
                auto tapped = std::dynamic_pointer_cast<ZUNKDLWHeroHeaderView>(sender);
                if (strong && tapped) strong->touchHeroView(tapped);
            },
            UIControlEventTouchUpInside);
        heroView->useCachedBlurryImage = true;
        heroView->showHighlightState = !editing_;
        heroView->animateToBlurryImage = animateToBlur_;
        heroView->setUserInteractionEnabled(true);
        heroView->setBackgroundColor(UIColor::clearColor());
        heroView->setAlpha(1);
        const std::weak_ptr<ZUNKDLWHeroHeaderView> weakHeroView = heroView;
        ZUNKDLWHeroModel::fetchHeroById(heroId, [weakHeroView](std::shared_ptr<ZUNKDLWHeroModel> hero) {
            if (auto view = weakHeroView.lock()) view->setHeroModel(std::move(hero));
        });
        auto drag = std::make_shared<UILongPressGestureRecognizer>(
            shared_from_this(), [weakSelf](const std::shared_ptr<UIGestureRecognizer>& sender) {
                auto strong = weakSelf.lock();
                auto recognizer = std::dynamic_pointer_cast<UILongPressGestureRecognizer>(sender);
                if (strong && recognizer) strong->handleDrag(*recognizer);
            });
        drag->setMinimumPressDuration(0);
        heroView->addGestureRecognizer(drag);
        addSubview(heroView);
        heroHeaderViews_[static_cast<std::size_t>(slot)] = std::move(heroView);
        slotHeroIds_[static_cast<std::size_t>(slot)] = heroId;
    }
    applyEditingState();
    layoutSlots();
}

void ZUNKDLWHeroFormView::setEditing(bool editing) {
    ZUN_ASSERT_MAIN_THREAD();
    editing_ = editing;
    applyEditingState();
}

void ZUNKDLWHeroFormView::applyEditingState() {
    for (const auto& heroView : heroHeaderViews_) {
        if (!heroView) continue;
        heroView->showHighlightState = !editing_;
        for (const auto& recognizer : heroView->gestureRecognizers()) recognizer->setEnabled(editing_);
    }
}

void ZUNKDLWHeroFormView::setAnimateToBlur(bool animateToBlur) {
    ZUN_ASSERT_MAIN_THREAD();
    animateToBlur_ = animateToBlur;
}

void ZUNKDLWHeroFormView::setTouchHeroBlock(std::function<void(long)> block) {
    ZUN_ASSERT_MAIN_THREAD();
    touchHeroBlock_ = std::move(block);
}

void ZUNKDLWHeroFormView::setSeperatorWidth(CGFloat width) {
    ZUN_ASSERT_MAIN_THREAD();
    seperatorWidth_ = width;
    setNeedsDisplay();
}

CGRect ZUNKDLWHeroFormView::frameForIndex(long index) const {
    ZUN_ASSERT_MAIN_THREAD();
    const CGFloat s = seperatorWidth_;
    const CGFloat c = (bounds().size.width - 2 * s) / 3;
    return CGRectMake((2 - index / 3) * (c + s), (index % 3) * (c + s), c, c);
}

long ZUNKDLWHeroFormView::indexForPoint(CGPoint point) const {
    ZUN_ASSERT_MAIN_THREAD();
    const CGFloat s = seperatorWidth_;
    const CGFloat c = (bounds().size.width - 2 * s) / 3;
    const CGFloat step = c + s;
    if (!(step > 0) || !std::isfinite(point.x) || !std::isfinite(point.y)) return -1;
    const double column = std::trunc(point.x / step);
    const double row = std::trunc(point.y / step);
    const CGFloat restX = point.x - column * step;
    const CGFloat restY = point.y - row * step;
    if (restX > c || restX < 0 || restY > c || restY < 0) return -1;
    if (column < 0 || column > 2 || row < 0 || row > 2) return -1;
    return (2 - static_cast<long>(column)) * 3 + static_cast<long>(row);
}

void ZUNKDLWHeroFormView::highlightIndex(long index) {
    ZUN_ASSERT_MAIN_THREAD();
    if (index == currentHighlightedIndex_) return;
    currentHighlightedIndex_ = index;
    if (index < 0) {
        highlightLayer_->setHidden(true);
        return;
    }
    const CGRect slot = frameForIndex(index);
    const CGRect slotBounds = CGRectMake(0, 0, slot.size.width, slot.size.height);
    auto grow = CABasicAnimation::animationWithKeyPath("bounds");
    grow->fromValue = CGRectMake(0, 0, slot.size.width * 1.2, slot.size.height * 1.2);
    grow->toValue = slotBounds;
    grow->duration = kHighlightAnimationDuration;
    grow->removedOnCompletion = true;
    highlightLayer_->addAnimation(grow, "bounds");
    CATransaction::begin();
    CATransaction::setDisableActions(true);
    highlightLayer_->setHidden(false);
    highlightLayer_->setPosition(centerOf(slot));
    highlightLayer_->setBounds(slotBounds);
    CATransaction::commit();
}

void ZUNKDLWHeroFormView::synchronizeHeroFormModel() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!heroFormModel_) return;
    Json lineup = Json::array();
    for (long slot = 0; slot < kSlotCount; ++slot) {
        const auto& heroView = heroHeaderViews_[static_cast<std::size_t>(slot)];
        if (!heroView) continue;
        // A hero whose lookup has not answered keeps the id it was placed with.
        const auto& hero = heroView->heroModel();
        const std::string heroId =
            hero && hero->idString ? *hero->idString : slotHeroIds_[static_cast<std::size_t>(slot)];
        lineup.push_back(Json{{"id", heroId}, {"pos", slot + 1}});
    }
    heroFormModel_->setLineup(lineup);
}

void ZUNKDLWHeroFormView::layoutSubviews() {
    ZUN_ASSERT_MAIN_THREAD();
    UIView::layoutSubviews();
    layoutSlots();
}

void ZUNKDLWHeroFormView::layoutSlots() {
    for (long slot = 0; slot < kSlotCount; ++slot) {
        const CGRect frame = frameForIndex(slot);
        const auto i = static_cast<std::size_t>(slot);
        if (i < labels_.size()) labels_[i]->setFrame(frame);
        if (i < backgroundImageViews_.size()) backgroundImageViews_[i]->setFrame(frame);
        if (heroHeaderViews_[i]) heroHeaderViews_[i]->setFrame(frame);
    }
    auto css = ZUNKDLWHeroFormStyleSheet::currentStyleSheet();
    const CGFloat c = (bounds().size.width - 2 * seperatorWidth_) / 3;
    const CGFloat cellSize = css->heroFormViewCellSize();
    if (cellSize <= 0) return;
    const CGFloat fontSize = c / cellSize * css->fontOfH3()->pointSize();
    if (fontSize != labelFontSize_ && fontSize > 0) {
        labelFontSize_ = fontSize;
        const auto font = css->fontOfH3()->fontWithSize(fontSize);
        for (const auto& label : labels_) label->setFont(font);
    }
}

long ZUNKDLWHeroFormView::slotOfHeroView(const ZUNKDLWHeroHeaderView* view) const {
    for (long slot = 0; slot < kSlotCount; ++slot) {
        if (heroHeaderViews_[static_cast<std::size_t>(slot)].get() == view) return slot;
    }
    return -1;
}

std::shared_ptr<UILongPressGestureRecognizer> ZUNKDLWHeroFormView::dragRecognizerOfHeroView(
    const std::shared_ptr<ZUNKDLWHeroHeaderView>& heroView) const {
    ZUN_ASSERT_MAIN_THREAD();
    if (!heroView) return nullptr;
    for (const auto& recognizer : heroView->gestureRecognizers()) {
        if (auto drag = std::dynamic_pointer_cast<UILongPressGestureRecognizer>(recognizer)) return drag;
    }
    return nullptr;
}

void ZUNKDLWHeroFormView::touchHeroView(const std::shared_ptr<ZUNKDLWHeroHeaderView>& view) {
    if (editing_ || !touchHeroBlock_ || !heroFormModel_) return;
    const long slot = slotOfHeroView(view.get());
    std::string heroId = slot >= 0 ? slotHeroIds_[static_cast<std::size_t>(slot)] : std::string();
    if (const auto& hero = view->heroModel(); hero && hero->idString) heroId = *hero->idString;
    long index = -1;
    const Json& lineup = heroFormModel_->lineup();
    for (std::size_t i = 0; i < lineup.size(); ++i) {
        if (ZUNHeroFormModel::idOfEntry(lineup[i]) == heroId) {
            index = static_cast<long>(i);
            break;
        }
    }
    auto block = touchHeroBlock_;
    block(index);
}

void ZUNKDLWHeroFormView::handleDrag(UILongPressGestureRecognizer& recognizer) {
    auto dragged = std::dynamic_pointer_cast<ZUNKDLWHeroHeaderView>(recognizer.view());
    if (!dragged) return;
    const long source = slotOfHeroView(dragged.get());
    if (source < 0) return;
    const CGPoint point = recognizer.locationInView(self<const UIView>());

    switch (recognizer.state()) {
        case UIGestureRecognizerState::Began:
            bringSubviewToFront(dragged);
            dragged->setHighlighted(true);
            animateFromCurrentState([&dragged, point] {
                dragged->setCenter(point);
                dragged->setAlpha(kDraggedAlpha);
            });
            return;
        case UIGestureRecognizerState::Changed: {
            dragged->setCenter(point);
            const long target = indexForPoint(dragged->center());
            highlightIndex(target);
            animateFromCurrentState([this, &dragged, source, target] {
                for (long slot = 0; slot < kSlotCount; ++slot) {
                    const auto& heroView = heroHeaderViews_[static_cast<std::size_t>(slot)];
                    if (!heroView || heroView == dragged) continue;
                    // The hero under the finger previews the exchange.
                    heroView->setFrame(frameForIndex(slot == target ? source : slot));
                }
            });
            return;
        }
        default: {
            const long target = indexForPoint(dragged->center());
            highlightIndex(-1);
            if (target >= 0) {
                std::swap(heroHeaderViews_[static_cast<std::size_t>(source)],
                          heroHeaderViews_[static_cast<std::size_t>(target)]);
                std::swap(slotHeroIds_[static_cast<std::size_t>(source)],
                          slotHeroIds_[static_cast<std::size_t>(target)]);
            }
            animateFromCurrentState([this, &dragged] {
                for (long slot = 0; slot < kSlotCount; ++slot) {
                    if (const auto& heroView = heroHeaderViews_[static_cast<std::size_t>(slot)]) {
                        heroView->setFrame(frameForIndex(slot));
                    }
                }
                dragged->setAlpha(1);
            });
            synchronizeHeroFormModel();
            dragged->setHighlighted(false);
            return;
        }
    }
}
