#pragma once
#include <memory>

#include "Platform/UIKit/UIView.h"

class UIImageView;
class UILabel;

// The voice recorder's invitation while there is no take: two centred lines
// of text with a picture under them. Main thread only.
class ZUNMySpaceVoiceEmptyView : public UIView {
public:
    static constexpr const char* kText = "可录下你想说的话、想唱的歌\n让大家更了解你！";

    ZUNMySpaceVoiceEmptyView();

    const std::shared_ptr<UILabel>& label() const { return label_; }
    const std::shared_ptr<UIImageView>& imageView() const { return imageView_; }

private:
    std::shared_ptr<UILabel> label_;
    std::shared_ptr<UIImageView> imageView_;
};
