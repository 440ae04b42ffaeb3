#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Platform/UIKit/UIView.h"

class UIActivityIndicatorView;
class UIButton;
class UIImageView;
class UILabel;

// The small speech bubble beside an avatar that stands for a voice
// introduction. It knows nothing of voices: its host sets the type (what the
// icon place shows) and the tip text, and hears taps with the type shown at
// the moment of the tap.
//
// Types: 0 nothing (initial), 1 record ("ic_profile_record"), 2 own
// recording, arrow on the right ("ic_profile_arrow"), 3 play
// ("ic_message_play_white"), 4 stop ("ic_message_stop_white"), 5 loading: the
// spinner instead of the icon, which keeps its last image.
//
// The host sets the bubble's size (sizeOfVoiceBubbleView of the homepage
// style sheet). Main thread only.
class ZUNVoiceBubbleView : public UIView {
public:
    using VoiceBubbleAction = std::function<void(long type)>;

    static constexpr long kTypeNone = 0;
    static constexpr long kTypeRecord = 1;
    static constexpr long kTypeOwnRecording = 2;
    static constexpr long kTypePlay = 3;
    static constexpr long kTypeStop = 4;
    static constexpr long kTypeLoading = 5;

    ZUNVoiceBubbleView();
    explicit ZUNVoiceBubbleView(CGRect frame);

    static bool requiresConstraintBasedLayout() { return true; }

    // The tip of a voice of that many seconds: the whole seconds, cut toward
    // zero, and one double-quote mark (59.9 gives 59").
    static std::string tipsWithSeconds(double seconds);
    // Whether a voice introduction exists to show: a non-empty URL and a
    // length above 0.
    static bool hasVoice(const std::optional<std::string>& url, double duration);

    long type() const { return type_; }
    // The same type again changes nothing; otherwise the icon (types 1 to 4),
    // the spinner (type 5) and a constraint update.
    void setType(long type);
    const std::string& tips() const { return tips_; }
    // A different text goes into the label and asks for a constraint update.
    void setTips(const std::string& tips);
    const VoiceBubbleAction& voiceBubbleAction() const { return voiceBubbleAction_; }
    void setVoiceBubbleAction(VoiceBubbleAction action) { voiceBubbleAction_ = std::move(action); }

    const std::shared_ptr<UIButton>& backgoundButton() const { return backgoundButton_; }
    const std::shared_ptr<UIImageView>& iconImageView() const { return iconImageView_; }
    const std::shared_ptr<UILabel>& tipsLabel() const { return tipsLabel_; }
    const std::shared_ptr<UIActivityIndicatorView>& indicatorView() const { return indicatorView_; }

    void updateConstraints() override;

private:
    void setup();

    long type_ = kTypeNone;
    std::string tips_;
    VoiceBubbleAction voiceBubbleAction_;
    std::shared_ptr<UIButton> backgoundButton_;
    std::shared_ptr<UIImageView> iconImageView_;
    std::shared_ptr<UILabel> tipsLabel_;
    std::shared_ptr<UIActivityIndicatorView> indicatorView_;
};
