/*
 * Ties a slider to the audio session's output volume in both directions: its actions write the
 * session's volume, and an observer writes session changes back to the slider. MPVolumeView holds
 * one such slider and stretches it over its bounds.
 */
#include "Platform/MediaPlayer/MPVolumeView.h"

#include "Platform/AVFoundation/AVAudioSession.h"
#include "Platform/Foundation/PlatformThreadCheck.h"

MPVolumeSlider::MPVolumeSlider() {
    setMinimumValue(0);
    setMaximumValue(1);
    setValue(AVAudioSession::sharedInstance()->outputVolume());
    addTarget(
        nullptr,
        [](const std::shared_ptr<UIControl>& sender) {
            // The slider comes from the sender, so the stored action captures nothing and cannot
            // keep the slider alive.
            if (auto slider = std::dynamic_pointer_cast<MPVolumeSlider>(sender)) {
                AVAudioSession::sharedInstance()->simulateOutputVolume(slider->value());
            }
        },
        UIControlEventTouchUpInside | UIControlEventValueChanged, "MPVolumeSliderApply");
}

void MPVolumeSlider::didMoveToSuperview() {
    UISlider::didMoveToSuperview();
    // This runs on every move between parents; the check keeps it to one subscription.
    if (volumeObservation_) return;
    auto session = AVAudioSession::sharedInstance();
    std::weak_ptr<MPVolumeSlider> weak = self<MPVolumeSlider>();
    volumeObservation_ =
        session->addObserver(std::weak_ptr<const void>(weak), "outputVolume", NSKeyValueObservingOptionNew,
                             [weak](const PlatformObservedChange& change) {
                                 auto slider = weak.lock();
                                 const float* v = change.newAs<float>();
                                 // A change made by this slider comes back here with an equal
                                 // value and is skipped.
                                 if (slider && v && slider->value() != *v) slider->setValue(*v);
                             });
    // Picks up changes made between construction and the subscription.
    setValue(session->outputVolume());
}

MPVolumeView::MPVolumeView() : MPVolumeView(CGRectZero) {}

MPVolumeView::MPVolumeView(CGRect frame) : UIView(frame), slider_(std::make_shared<MPVolumeSlider>()) {
    addSubview(slider_);
}

void MPVolumeView::setShowsVolumeSlider(bool shows) {
    ZUN_ASSERT_MAIN_THREAD();
    showsVolumeSlider_ = shows;
    // The slider is only hidden, not removed, so its observation stays in place.
    slider_->setHidden(!shows);
}

void MPVolumeView::layoutSubviews() {
    UIView::layoutSubviews();
    slider_->setFrame(bounds());
}
