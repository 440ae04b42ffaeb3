#pragma once
#include <memory>

#include "Platform/UIKit/UIView.h"

class ZUNFriendCorrelationModel;
class ZUNFriendStyleSheet;

// The base of the bodies a friend correlation card shows between its user
// header and its all-info button, one class per card type. A body is made
// with a card's model and refreshed with updateInfo for every later card of
// the same type on the same card view. It holds the model weakly (the card
// view keeps it). Main thread only.
class ZUNFriendCorrelationBodyView : public UIView {
public:
    // The friends sheet's defaultRect as frame, the sheet and the model kept.
    explicit ZUNFriendCorrelationBodyView(const std::shared_ptr<ZUNFriendCorrelationModel>& model);
    ~ZUNFriendCorrelationBodyView() override;

    // Another card of the same type: empty here; bodies run this first, keep
    // the new model and refresh their content.
    virtual void updateInfo(const std::shared_ptr<ZUNFriendCorrelationModel>& model);

    ZUNFriendStyleSheet* css() const { return css_; }
    std::shared_ptr<ZUNFriendCorrelationModel> model() const { return model_.lock(); }

protected:
    void setModel(const std::shared_ptr<ZUNFriendCorrelationModel>& model) { model_ = model; }

private:
    ZUNFriendStyleSheet* css_ = nullptr;
    std::weak_ptr<ZUNFriendCorrelationModel> model_;
};
