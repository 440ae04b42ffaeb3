#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "Platform/UIKit/UIView.h"

class UIButton;
class UIImage;
class UIImageView;
class UILabel;
class ZUNFriendCorrelationBodyView;
class ZUNFriendCorrelationModel;
class ZUNFriendStyleSheet;
class ZUNTabView;

// The card view of friend finding: the suggested user's header at the top
// (avatar on its disc, the photo and voice pill, nickname with gender icon
// and real-person badge, tag, manifesto), the all-info button at the bottom,
// between them the body of the card type (classDictonary), and a red heart
// over everything while the card is liked. A tap on the pill counts as a tap
// on the avatar. The body survives from card to card of one type and is only
// refreshed. Main thread only.
class ZUNFriendCorrelationView : public UIView {
public:
    using BodyFactory =
        std::function<std::shared_ptr<ZUNFriendCorrelationBodyView>(const std::shared_ptr<ZUNFriendCorrelationModel>&)>;

    ZUNFriendCorrelationView();
    explicit ZUNFriendCorrelationView(CGRect frame);

    // Fills the card: header, body (compared with the previous card's type),
    // then keeps the model.
    void updateWithData(const std::shared_ptr<ZUNFriendCorrelationModel>& model);
    void hideRedheart(bool hidden);

    std::shared_ptr<UIView> lastHeadSubview(const std::shared_ptr<ZUNFriendCorrelationModel>&) const;
    std::shared_ptr<UIView> firstFootSubview(const std::shared_ptr<ZUNFriendCorrelationModel>&) const;
    std::shared_ptr<UIImage> getPlaceholderImageForAvatar() const;
    // Card type → body class; built once for the process.
    static const std::map<std::string, BodyFactory>& classDictonary();

    std::shared_ptr<UIView> hitTest(CGPoint point, const std::shared_ptr<UIEvent>& event) override;

    const std::shared_ptr<ZUNFriendCorrelationModel>& model() const { return model_; }
    const std::shared_ptr<ZUNFriendCorrelationBodyView>& bodyView() const { return bodyView_; }
    std::function<void()> showAvatarBlock;
    std::function<void()> showAllInfoBlock;

    const std::shared_ptr<UIView>& avatarBackgroundView() const { return avatarBackgroundView_; }
    const std::shared_ptr<UIButton>& avatarButton() const { return avatarButton_; }
    const std::shared_ptr<ZUNTabView>& photoCountView() const { return photoCountView_; }
    const std::shared_ptr<UILabel>& nickNameLabel() const { return nickNameLabel_; }
    const std::shared_ptr<UIImageView>& genderImageView() const { return genderImageView_; }
    const std::shared_ptr<UIImageView>& authenticationImageView() const { return authenticationImageView_; }
    const std::shared_ptr<UILabel>& tagLabel() const { return tagLabel_; }
    const std::shared_ptr<UILabel>& manifestoLabel() const { return manifestoLabel_; }
    const std::shared_ptr<UIButton>& allInfoButton() const { return allInfoButton_; }
    const std::shared_ptr<UIImageView>& redHeartImageView() const { return redHeartImageView_; }

private:
    void setup();
    void setupHeader();
    void setupFooter();
    void setupRedHeart();
    void updateHeader(const std::shared_ptr<ZUNFriendCorrelationModel>& model);
    void setupBodyWithData(const std::shared_ptr<ZUNFriendCorrelationModel>& model);

    std::shared_ptr<ZUNFriendCorrelationModel> model_;
    ZUNFriendStyleSheet* css_ = nullptr;
    std::shared_ptr<ZUNFriendCorrelationBodyView> bodyView_;
    std::shared_ptr<UIView> avatarBackgroundView_;
    std::shared_ptr<UIButton> avatarButton_;
    std::shared_ptr<ZUNTabView> photoCountView_;
    std::shared_ptr<UILabel> nickNameLabel_;
    std::shared_ptr<UIImageView> genderImageView_;
    std::shared_ptr<UIImageView> authenticationImageView_;
    std::shared_ptr<UILabel> tagLabel_;
    std::shared_ptr<UILabel> manifestoLabel_;
    std::shared_ptr<UIButton> allInfoButton_;
    std::shared_ptr<UIImageView> redHeartImageView_;
};
