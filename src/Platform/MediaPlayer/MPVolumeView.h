#pragma once
#include <memory>

#include "Platform/Foundation/PlatformObservable.h"
#include "Platform/UIKit/UISlider.h"
#include "Platform/UIKit/UIView.h"

// The slider inside the system volume view. Its value is the device's output
// volume (the audio session's outputVolume, one value for the whole device):
// it shows the volume when made and follows later changes once it is in a
// view tree; when it sends its touch-up-inside (or value-changed) actions the
// system takes its value as the new volume.
class MPVolumeSlider : public UISlider {
public:
    MPVolumeSlider();
    void didMoveToSuperview() override;

private:
    PlatformObservation volumeObservation_;
};

// The system's volume view: one MPVolumeSlider subview filling it (the route
// button is not shown). Main thread only.
class MPVolumeView : public UIView {
public:
    MPVolumeView();
    explicit MPVolumeView(CGRect frame);

    bool showsVolumeSlider() const { return showsVolumeSlider_; }
    void setShowsVolumeSlider(bool shows);
    bool showsRouteButton() const { return false; }
    void setShowsRouteButton(bool) {}
    std::shared_ptr<MPVolumeSlider> volumeSlider() const { return slider_; }

    void layoutSubviews() override;

private:
    std::shared_ptr<MPVolumeSlider> slider_;
    bool showsVolumeSlider_ = true;
};
