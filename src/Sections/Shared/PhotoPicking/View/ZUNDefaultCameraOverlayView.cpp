#include "Sections/Shared/PhotoPicking/View/ZUNDefaultCameraOverlayView.h"

#include <algorithm>
#include <array>

#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIScreen.h"

namespace {

constexpr CGFloat kCameraOverlayMinimumTopBarHeight = 40;
constexpr CGFloat kCameraOverlayMinimumBottomBarHeight = 80;

void putButtonInPlace(const std::shared_ptr<UIButton>& button, const std::shared_ptr<UIView>& place) {
    if (!button || !place) return;
    button->setFrame(place->bounds());
    place->addSubview(button);
}

}  // namespace

std::shared_ptr<ZUNDefaultCameraOverlayView> ZUNDefaultCameraOverlayView::create() {
    return initWithFrame(UIScreen::mainScreen()->bounds());
}

std::shared_ptr<ZUNDefaultCameraOverlayView> ZUNDefaultCameraOverlayView::initWithFrame(CGRect frame) {
    ZUN_ASSERT_MAIN_THREAD();
    auto overlay = std::make_shared<ZUNDefaultCameraOverlayView>(PassKey<ZUNDefaultCameraOverlayView>(), frame);
    overlay->setup();
    overlay->setFlashChonseViewHidden(true);
    return overlay;
}

ZUNDefaultCameraOverlayView::ZUNDefaultCameraOverlayView(PassKey<ZUNDefaultCameraOverlayView>, CGRect frame)
    : UIView(frame) {}

void ZUNDefaultCameraOverlayView::setupBar() {
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    topBar_ = std::make_shared<UIView>();
    bottomBar_ = std::make_shared<UIView>();
    topBar_->setBackgroundColor(UIColor::colorWithWhite(0, 0.3));
    bottomBar_->setBackgroundColor(UIColor::colorWithWhite(0, 0.3));
    // A third of the height a full-width 4:3 preview leaves over.
    const CGFloat offset = (screen.height - 4 * screen.width / 3) / 3;
    CGFloat topHeight = offset;
    requireCameraViewOffset_ = offset;
    if (offset < kCameraOverlayMinimumTopBarHeight) {
        requireCameraViewOffset_ = 0;
        topHeight = kCameraOverlayMinimumTopBarHeight;
    }
    const CGFloat bottomHeight = std::max(2 * offset, kCameraOverlayMinimumBottomBarHeight);
    topBar_->setFrame(CGRectMake(0, 0, screen.width, topHeight));
    bottomBar_->setFrame(CGRectMake(0, screen.height - bottomHeight, screen.width, bottomHeight));
    addSubview(topBar_);
    addSubview(bottomBar_);
}

std::shared_ptr<UIView> ZUNDefaultCameraOverlayView::addPlace(CGRect frame) {
    auto place = std::make_shared<UIView>(frame);
    addSubview(place);
    return place;
}

void ZUNDefaultCameraOverlayView::setup() {
    setupBar();
    setBackgroundColor(UIColor::clearColor());
    const CGRect top = topBar_->frame();
    const CGRect bottom = bottomBar_->frame();
    cancelButtonPlaceView_ = addPlace(CGRectMake(CGRectGetMinX(bottom) + 16, CGRectGetMidY(bottom) - 18, 36, 36));
    takePicturePlaceView_ = addPlace(CGRectMake(CGRectGetMidX(bottom) - 34.5, CGRectGetMidY(bottom) - 34.5, 69, 69));
    switchCameraDevicePlaceView_ = addPlace(CGRectMake(CGRectGetMaxX(top) - 43, CGRectGetMidY(top) - 12, 27, 24));
    flashImagePlaceView_ = addPlace(CGRectMake(CGRectGetMinX(top) + 16, CGRectGetMidY(top) - 12, 27, 24));
    flashTextAutoPlaceView_ = addPlace(CGRectMake(CGRectGetMinX(top) + 46, CGRectGetMidY(top) - 20, 40, 40));
    const CGRect autoPlace = flashTextAutoPlaceView_->frame();
    flashTextOnPlaceView_ = addPlace(CGRectMake(CGRectGetMaxX(autoPlace) + 33, CGRectGetMinY(autoPlace), 40, 40));
    const CGRect onPlace = flashTextOnPlaceView_->frame();
    flashTextOffPlaceView_ = addPlace(CGRectMake(CGRectGetMaxX(onPlace) + 33, CGRectGetMinY(onPlace), 40, 40));
    flashTextCurrentPlaceView_ = addPlace(autoPlace);
    flashTextHomeFrames_ = {flashTextAutoPlaceView_->frame(), flashTextOnPlaceView_->frame(),
                            flashTextOffPlaceView_->frame()};
}

void ZUNDefaultCameraOverlayView::addCancelButton(const std::shared_ptr<UIButton>& button) {
    putButtonInPlace(button, cancelButtonPlaceView_);
}

void ZUNDefaultCameraOverlayView::addTakePictureButton(const std::shared_ptr<UIButton>& button) {
    putButtonInPlace(button, takePicturePlaceView_);
}

void ZUNDefaultCameraOverlayView::addSwitchCameraDeviceButton(const std::shared_ptr<UIButton>& button) {
    putButtonInPlace(button, switchCameraDevicePlaceView_);
}

void ZUNDefaultCameraOverlayView::addFlashButton(const std::shared_ptr<UIButton>& button) {
    putButtonInPlace(button, flashImagePlaceView_);
}

void ZUNDefaultCameraOverlayView::addFlashTextButton(const std::shared_ptr<UIButton>& button, unsigned long mode) {
    putButtonInPlace(button, flashTextPlaceViewForMode(mode));
}

std::shared_ptr<UIView> ZUNDefaultCameraOverlayView::flashTextPlaceViewForMode(unsigned long mode) const {
    switch (mode) {
        case kFlashModeOn:
            return flashTextOnPlaceView_;
        case kFlashModeOff:
            return flashTextOffPlaceView_;
        case kFlashModeAuto:
            return flashTextAutoPlaceView_;
        default:
            return nullptr;
    }
}

void ZUNDefaultCameraOverlayView::setFlashHidden(bool hidden) {
    flashImagePlaceView_->setHidden(hidden);
    flashTextCurrentPlaceView_->setHidden(hidden);
}

void ZUNDefaultCameraOverlayView::setFlashChonseViewHidden(bool hidden) {
    flashTextAutoPlaceView_->setHidden(hidden);
    flashTextOnPlaceView_->setHidden(hidden);
    flashTextOffPlaceView_->setHidden(hidden);
}

void ZUNDefaultCameraOverlayView::moveFlashTextFromCurrentToOrigin() {
    auto home = flashTextPlaceViewForMode(currentFlashMode_);
    if (!home || flashTextCurrentPlaceView_->subviews().empty()) return;
    auto button = flashTextCurrentPlaceView_->subviews().front();
    button->removeFromSuperview();
    home->addSubview(button);
}

void ZUNDefaultCameraOverlayView::moveFlashTextFromOriginToCurrent() {
    auto home = flashTextPlaceViewForMode(currentFlashMode_);
    if (!home || home->subviews().empty()) return;
    auto button = home->subviews().front();
    button->removeFromSuperview();
    flashTextCurrentPlaceView_->addSubview(button);
}

void ZUNDefaultCameraOverlayView::setCurrentFlashMode(unsigned long mode) {
    if (flashChosenViewHasExpanded_) {
        currentFlashMode_ = mode;
        return;
    }
    moveFlashTextFromCurrentToOrigin();
    currentFlashMode_ = mode;
    moveFlashTextFromOriginToCurrent();
}

void ZUNDefaultCameraOverlayView::expandFlashChosenView() {
    moveFlashTextFromCurrentToOrigin();
    const std::array<std::shared_ptr<UIView>, 3> places = {flashTextAutoPlaceView_, flashTextOnPlaceView_,
                                                           flashTextOffPlaceView_};
    const auto homes = flashTextHomeFrames_;
    const CGRect current = flashTextCurrentPlaceView_->frame();
    for (const auto& place : places) place->setFrame(current);
    setFlashChonseViewHidden(false);
    flashTextCurrentPlaceView_->setHidden(true);
    flashChosenViewHasExpanded_ = true;
    for (const auto& place : places) place->setAlpha(0);
    UIView::animateWithDuration(kFlashChooserAnimationDuration, [places, homes] {
        for (std::size_t i = 0; i < places.size(); ++i) {
            places[i]->setFrame(homes[i]);
            places[i]->setAlpha(1);
        }
    });
}

void ZUNDefaultCameraOverlayView::shrinkFlashChosenView() {
    const std::array<std::shared_ptr<UIView>, 3> places = {flashTextAutoPlaceView_, flashTextOnPlaceView_,
                                                           flashTextOffPlaceView_};
    // The home frames as laid out, not as found now: a close asked for while
    // another runs would find the places folded and keep them so.
    const auto homes = flashTextHomeFrames_;
    const CGRect current = flashTextCurrentPlaceView_->frame();
    std::weak_ptr<ZUNDefaultCameraOverlayView> weak = self<ZUNDefaultCameraOverlayView>();
    UIView::animateWithDuration(
        kFlashChooserAnimationDuration,
        [places, current] {
            for (const auto& place : places) {
                place->setFrame(current);
                place->setAlpha(0);
            }
        },
        [weak, places, homes](bool) {
            auto strong = weak.lock();
            if (!strong) return;
            for (std::size_t i = 0; i < places.size(); ++i) {
                places[i]->setAlpha(1);
                places[i]->setFrame(homes[i]);
            }
            strong->flashTextCurrentPlaceView_->setHidden(strong->flashImagePlaceView_->isHidden());
            strong->setFlashChonseViewHidden(true);
            strong->moveFlashTextFromOriginToCurrent();
            strong->flashChosenViewHasExpanded_ = false;
        });
}
