#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "Platform/Foundation/PassKey.h"
#include "Platform/UIKit/UIView.h"

class ZUNLikeButton;

// A round, grey-ringed frame (sideLength, 60 points unless set) around a
// large (style 2) like button, for detail pages. A tap on the inner button
// runs likeButtonAction, where the host checks the login and acts.
class ZUNCycleLikeButton : public UIView {
public:
    static std::shared_ptr<ZUNCycleLikeButton> initWithCount(std::uint64_t count, bool liked);
    explicit ZUNCycleLikeButton(PassKey<ZUNCycleLikeButton>) {}

    const std::string& identifier() const { return identifier_; }
    void setIdentifier(std::string identifier);
    const std::string& type() const { return type_; }
    void setType(std::string type);
    std::shared_ptr<UIView> animationContainerView() const { return animationContainerView_.lock(); }
    void setAnimationContainerView(const std::shared_ptr<UIView>& view);
    double sideLength() const { return sideLength_; }
    // Stores it and rounds the corners to half of it; the frame stays.
    void setSideLength(double side);
    const std::shared_ptr<ZUNLikeButton>& button() const { return button_; }
    const std::function<void(const std::shared_ptr<ZUNLikeButton>&)>& likeButtonAction() const {
        return likeButtonAction_;
    }
    void setLikeButtonAction(std::function<void(const std::shared_ptr<ZUNLikeButton>&)> action) {
        likeButtonAction_ = std::move(action);
    }

    // Builds the frame and a new inner button.
    void setViewWithCount(std::int64_t count, bool liked);
    void buttonAction(const std::shared_ptr<ZUNLikeButton>& sender);

private:
    std::string identifier_;
    std::string type_;
    std::weak_ptr<UIView> animationContainerView_;
    double sideLength_ = 60;
    std::shared_ptr<ZUNLikeButton> button_;
    std::function<void(const std::shared_ptr<ZUNLikeButton>&)> likeButtonAction_;
};
