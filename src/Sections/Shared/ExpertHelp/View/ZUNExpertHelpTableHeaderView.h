#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/PassKey.h"
#include "Platform/Foundation/PlatformObservable.h"
#include "Platform/UIKit/UIView.h"

class CALayer;
class UIButton;
class UIImageView;
class UILabel;
class ZUNAvatarImageView;
class ZUNExpertHelpJoinedModel;
class ZUNStyleSheet;

// The top of an expert area's question table: a banner that runs up under
// the navigation bar (by the top bar's height) with the current topic under
// "本期话题" and the "更多话题" button, a blurred strip along the banner's
// bottom with the avatars of users who took part and a participation line,
// and below the banner the expert's round avatar, name, identity line and
// attribute rows. Lengths follow the 720-point design (u = screen width /
// 720).
//
// The header only lays out and shows; its owner feeds it and loads its
// images. It is filled once: updateJoinedInfo and setAttributes add
// subviews without removing earlier ones. Main thread only; the delayed
// placement of the strip's button holds the header weakly.
class ZUNExpertHelpTableHeaderView : public UIView {
public:
    using ButtonBlock = std::function<void(const std::shared_ptr<UIButton>&)>;

    static constexpr const char* kTopicKey = "本期话题";
    static constexpr const char* kMoreTopics = "更多话题";
    static constexpr const char* kAskPrompt = "快来提问吧！";
    static constexpr const char* kJoinedFormat = "等%@人已参与";

    static std::shared_ptr<ZUNExpertHelpTableHeaderView> initWithFrame(CGRect frame);
    ZUNExpertHelpTableHeaderView(PassKey<ZUNExpertHelpTableHeaderView>, CGRect frame);

    const std::shared_ptr<UIImageView>& bannerImageView() const { return bannerImageView_; }
    const std::shared_ptr<UIButton>& moreButton() const { return moreButton_; }
    const std::shared_ptr<UIImageView>& joinBackgroundImageView() const { return joinBackgroundImageView_; }
    const std::shared_ptr<ZUNAvatarImageView>& avatarImageView() const { return avatarImageView_; }
    const std::shared_ptr<CALayer>& bannerBlackLayer() const { return bannerBlackLayer_; }

    const std::optional<std::string>& topic() const { return topic_; }
    // An equal text changes nothing; none clears the label.
    void setTopic(std::optional<std::string> topic);
    const std::optional<std::string>& nickName() const { return nickName_; }
    void setNickName(std::optional<std::string> nickName);
    // The expert's identity line.
    const std::optional<std::string>& identifier() const { return identifier_; }
    void setIdentifier(std::optional<std::string> identifier);
    // Elements [label, value]; every other element is skipped when shown.
    const Json& attributes() const { return attributes_; }
    void setAttributes(Json attributes);

    // The participation strip: avatars that fit, the participation line
    // ("快来提问吧！" below 4 users), and a button over the whole strip
    // placed 0.1 s later. None: the request failed.
    void updateJoinedInfo(const std::shared_ptr<ZUNExpertHelpJoinedModel>& info);
    // The strip's image: the banner's bottom band, blurred (radius 10, 3
    // passes, white 0.5 at alpha 0.3, saturation 1.8). Call once the banner
    // image has loaded; until then the strip has no image.
    void setBlurForJoinBackgroundImageView();

    // 450u.
    CGFloat getBannerHeight() const;
    // The height the header needs for its attribute rows.
    CGFloat getHeight() const;
    // The participation line for a total count.
    static std::string joinedTextWithUsersCount(std::int64_t count);
    // How many avatars fit beside the participation line of that text.
    static long maxAllowedCountWithText(const std::string& text);

    // The shown labels (for tests and the app host's tree).
    const std::shared_ptr<UILabel>& topicKeyLabel() const { return topicKeyLabel_; }
    const std::shared_ptr<UILabel>& topicValueLabel() const { return topicValueLabel_; }
    const std::shared_ptr<UILabel>& nickNameLabel() const { return nickNameLabel_; }
    const std::shared_ptr<UILabel>& identifierLabel() const { return identifierLabel_; }
    const std::shared_ptr<UILabel>& joinLabel() const { return joinLabel_; }
    const std::shared_ptr<UIButton>& joinedButton() const { return joinedButton_; }
    const std::vector<std::shared_ptr<UILabel>>& keyLabels() const { return keyLabels_; }
    const std::vector<std::shared_ptr<UILabel>>& valueLabels() const { return valueLabels_; }
    const std::vector<std::shared_ptr<ZUNAvatarImageView>>& joinedAvatarViews() const { return joinedAvatarViews_; }

    ButtonBlock touchJoinedBlock;
    ButtonBlock moreTopicBlock;
    std::function<void()> touchAvatarBlock;

    void layoutSubviews() override;

private:
    void setupBannerGroup();
    void setupExpertGroup();
    void setupJoinViewWithInfo(const std::shared_ptr<ZUNExpertHelpJoinedModel>& info);
    void layoutBannerBlackLayer();
    std::shared_ptr<UILabel> getLabelWithTextAlign(long alignment, UIView& container);

    ZUNStyleSheet* css_ = nullptr;
    std::optional<std::string> topic_;
    std::optional<std::string> nickName_;
    std::optional<std::string> identifier_;
    Json attributes_;

    std::shared_ptr<UIImageView> bannerImageView_;
    std::shared_ptr<CALayer> bannerBlackLayer_;
    std::shared_ptr<UILabel> topicKeyLabel_;
    std::shared_ptr<UILabel> topicValueLabel_;
    std::shared_ptr<UIButton> moreButton_;
    std::shared_ptr<UIImageView> joinBackgroundImageView_;
    std::shared_ptr<UILabel> joinLabel_;
    std::shared_ptr<UIButton> joinedButton_;
    std::vector<std::shared_ptr<ZUNAvatarImageView>> joinedAvatarViews_;
    std::shared_ptr<ZUNAvatarImageView> avatarImageView_;
    std::shared_ptr<UIView> nameContainerView_;
    std::shared_ptr<UILabel> nickNameLabel_;
    std::shared_ptr<UILabel> identifierLabel_;
    std::vector<std::shared_ptr<UILabel>> keyLabels_;
    std::vector<std::shared_ptr<UILabel>> valueLabels_;
    PlatformObservation bannerFrameObservation_{};
};
