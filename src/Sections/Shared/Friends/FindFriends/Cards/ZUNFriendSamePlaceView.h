#pragma once
#include <memory>
#include <string>

#include "Sections/Shared/Friends/FindFriends/Cards/ZUNFriendCorrelationBodyView.h"

class UIImageView;
class UILabel;

// The body of a "location" card: a target of three circles with the current
// user's avatar in the centre and a pin for the suggested user on the ring of
// their distance (inner up to 9999 m, middle up to 49999 m, outer beyond),
// the place text, and "相隔<figure>内" with the figure ("%ldm" under 1000 m,
// else whole kilometres rounded up) in red. A card without a usable place
// leaves what the previous card set. Main thread only.
class ZUNFriendSamePlaceView : public ZUNFriendCorrelationBodyView {
public:
    explicit ZUNFriendSamePlaceView(const std::shared_ptr<ZUNFriendCorrelationModel>& model);
    static std::shared_ptr<ZUNFriendSamePlaceView> initWithInfo(
        const std::shared_ptr<ZUNFriendCorrelationModel>& model);

    void updateInfo(const std::shared_ptr<ZUNFriendCorrelationModel>& model) override;
    void updateDistanceAndAvatar();
    void setDistance(long metres);
    void updateCoordinateImageViewPositon(long metres);

    // The distance's figure: "%ldm" below 1000, else "%0.0fkm" of the
    // kilometres rounded up.
    static std::string distanceFigure(long metres);

    const std::shared_ptr<UIView>& outsideBackgroundView() const { return outsideBackgroundView_; }
    const std::shared_ptr<UIView>& middlesideBackgroundView() const { return middlesideBackgroundView_; }
    const std::shared_ptr<UIView>& insideBackgroundView() const { return insideBackgroundView_; }
    const std::shared_ptr<UIImageView>& coordinateImageView() const { return coordinateImageView_; }
    const std::shared_ptr<UIImageView>& avatarImageView() const { return avatarImageView_; }
    const std::shared_ptr<UILabel>& descLabel() const { return descLabel_; }
    const std::shared_ptr<UILabel>& distanceLabel() const { return distanceLabel_; }
    // The radius of the ring the pin stands on.
    CGFloat pinRingRadius() const { return pinRingRadius_; }

private:
    void setupSubviews();
    void placePinOnRingOfWidth(CGFloat width);

    std::shared_ptr<UIView> outsideBackgroundView_;
    std::shared_ptr<UIView> middlesideBackgroundView_;
    std::shared_ptr<UIView> insideBackgroundView_;
    std::shared_ptr<UIImageView> coordinateImageView_;
    std::shared_ptr<UIImageView> avatarImageView_;
    std::shared_ptr<UILabel> descLabel_;
    std::shared_ptr<UILabel> distanceLabel_;
    CGFloat pinRingRadius_ = 0;
};
