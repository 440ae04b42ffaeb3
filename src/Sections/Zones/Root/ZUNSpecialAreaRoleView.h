#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "Platform/Foundation/NSURL.h"
#include "Platform/UIKit/UIView.h"

class UIImageView;
class ZUNDirectionButton;

// The player's role state at the top right of a zone's header: a pill button
// across the whole view whose title and image tell the state, and the round
// role picture at the leading end (52 design points; the view is that high),
// shown only while the player has a role.
//
// States (the zone description's role type): 0 login required, 1 no game
// data, 2 no role, 3 has role. Main thread only.
class ZUNSpecialAreaRoleView : public UIView {
public:
    enum RoleType : long { LoginRequired = 0, NoGameData = 1, NoRole = 2, HasRole = 3 };

    explicit ZUNSpecialAreaRoleView(CGRect frame = CGRectZero);

    long type() const { return type_; }
    // Title, image and their placement for the state; any other value clears
    // title and image and shows the picture.
    void setType(long type);
    const std::optional<NSURL>& roleURL() const { return roleURL_; }
    // Loads a present URL into the picture (dark placeholder, size class 1);
    // none leaves the picture as it was.
    void setRoleURL(const std::optional<NSURL>& url);
    // Called with the current type on a tap of the button; a tap without one
    // does nothing.
    std::function<void(long type)> touchRoleButtonAction;

    const std::shared_ptr<ZUNDirectionButton>& roleButton() const { return roleButton_; }
    const std::shared_ptr<UIImageView>& roleImageView() const { return roleImageView_; }

private:
    void setupSubviews();

    long type_ = LoginRequired;
    std::optional<NSURL> roleURL_;
    std::shared_ptr<ZUNDirectionButton> roleButton_;
    std::shared_ptr<UIImageView> roleImageView_;
};
