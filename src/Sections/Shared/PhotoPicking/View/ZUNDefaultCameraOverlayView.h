#pragma once
#include <array>
#include <memory>

#include "Platform/Foundation/PassKey.h"
#include "Platform/UIKit/UIView.h"

class UIButton;

// The camera's own controls, laid over the live camera in place of the
// system's: a translucent bar above and below a full-width 4:3 preview, and
// empty places into which the camera picker puts its buttons (cancel and
// shutter in the bottom bar; flash icon, flash mode texts and front/rear in
// the top bar). It only arranges the buttons it is given; it knows no camera.
//
// Flash modes here: 0 on, 1 off, 2 auto (the system picker numbers them
// otherwise). Each text button has a home place by its mode; while the
// chooser is closed the current mode's button sits in the current place
// (next to the flash icon, where the auto place is) and the home places are
// hidden; opening fans the three out of the current place, closing folds
// them back (0.3 s each). The open flag turns off only when the closing has
// ended, so a close asked for meanwhile closes again (harmlessly). A text
// button is always in exactly one place.
//
// The bars follow the main screen's bounds, not the overlay's frame. Main
// thread.
class ZUNDefaultCameraOverlayView : public UIView {
public:
    // Mode numbers of the overlay.
    static constexpr unsigned long kFlashModeOn = 0;
    static constexpr unsigned long kFlashModeOff = 1;
    static constexpr unsigned long kFlashModeAuto = 2;
    static constexpr double kFlashChooserAnimationDuration = 0.3;

    // With the main screen's bounds.
    static std::shared_ptr<ZUNDefaultCameraOverlayView> create();
    static std::shared_ptr<ZUNDefaultCameraOverlayView> initWithFrame(CGRect frame);
    ZUNDefaultCameraOverlayView(PassKey<ZUNDefaultCameraOverlayView>, CGRect frame);

    // Each button takes its place's bounds and becomes the place's subview.
    void addCancelButton(const std::shared_ptr<UIButton>& button);
    void addTakePictureButton(const std::shared_ptr<UIButton>& button);
    void addSwitchCameraDeviceButton(const std::shared_ptr<UIButton>& button);
    void addFlashButton(const std::shared_ptr<UIButton>& button);
    // Into the home place of mode 0, 1 or 2; another mode adds nothing.
    void addFlashTextButton(const std::shared_ptr<UIButton>& button, unsigned long mode);

    // The flash icon and the current text together.
    void setFlashHidden(bool hidden);
    // The three home places together ("Chonse" as the callers spell it).
    void setFlashChonseViewHidden(bool hidden);

    unsigned long currentFlashMode() const { return currentFlashMode_; }
    // Closed: the old mode's button goes home and the new one's comes to the
    // current place. Open: only the mode changes (the closing moves it).
    void setCurrentFlashMode(unsigned long mode);
    void expandFlashChosenView();
    void shrinkFlashChosenView();
    void moveFlashTextFromCurrentToOrigin();
    void moveFlashTextFromOriginToCurrent();

    bool flashChosenViewHasExpanded() const { return flashChosenViewHasExpanded_; }
    // How far the preview must move down to start below the top bar; 0 when
    // the top bar lies over the preview (too little room above it).
    CGFloat requireCameraViewOffset() const { return requireCameraViewOffset_; }

    const std::shared_ptr<UIView>& topBar() const { return topBar_; }
    const std::shared_ptr<UIView>& bottomBar() const { return bottomBar_; }
    const std::shared_ptr<UIView>& cancelButtonPlaceView() const { return cancelButtonPlaceView_; }
    const std::shared_ptr<UIView>& takePicturePlaceView() const { return takePicturePlaceView_; }
    const std::shared_ptr<UIView>& switchCameraDevicePlaceView() const { return switchCameraDevicePlaceView_; }
    const std::shared_ptr<UIView>& flashImagePlaceView() const { return flashImagePlaceView_; }
    const std::shared_ptr<UIView>& flashTextAutoPlaceView() const { return flashTextAutoPlaceView_; }
    const std::shared_ptr<UIView>& flashTextOnPlaceView() const { return flashTextOnPlaceView_; }
    const std::shared_ptr<UIView>& flashTextOffPlaceView() const { return flashTextOffPlaceView_; }
    const std::shared_ptr<UIView>& flashTextCurrentPlaceView() const { return flashTextCurrentPlaceView_; }
    // The home place of a mode; none for another value.
    std::shared_ptr<UIView> flashTextPlaceViewForMode(unsigned long mode) const;

private:
    void setup();
    void setupBar();
    std::shared_ptr<UIView> addPlace(CGRect frame);

    bool flashChosenViewHasExpanded_ = false;
    unsigned long currentFlashMode_ = kFlashModeOn;
    CGFloat requireCameraViewOffset_ = 0;
    std::shared_ptr<UIView> topBar_;
    std::shared_ptr<UIView> bottomBar_;
    std::shared_ptr<UIView> cancelButtonPlaceView_;
    std::shared_ptr<UIView> takePicturePlaceView_;
    std::shared_ptr<UIView> switchCameraDevicePlaceView_;
    std::shared_ptr<UIView> flashImagePlaceView_;
    std::shared_ptr<UIView> flashTextAutoPlaceView_;
    std::shared_ptr<UIView> flashTextOnPlaceView_;
    std::shared_ptr<UIView> flashTextOffPlaceView_;
    std::shared_ptr<UIView> flashTextCurrentPlaceView_;
    // Where the auto, on and off places rest while the chooser is open.
    std::array<CGRect, 3> flashTextHomeFrames_{};
};
