#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Foundation/PassKey.h"
#include "Platform/UIKit/UITextField.h"
#include "Platform/UIKit/UIView.h"

class CAGradientLayer;
class CALayer;
class UILabel;
class ZUNBaseRoleModel;
class ZUNStyleSheet;

// One role as the cards show it: the role record (name, level text, server,
// picture URL) and whether it stands on a ranking board.
struct ZUNGameRoleViewRole {
    std::shared_ptr<const ZUNBaseRoleModel> role;
    bool onBoard = false;
};

// The roles a user has in one game, as round picture cards on a circle around
// three discs in the game's colours. The selected role's card stands at the
// top, enlarged, and the middle shows its nickname, level and server, with an
// on-board badge. A tap on another card turns every card along the circle
// (counter-clockwise on screen, 0.5 s) until the tapped card is at the top,
// then the texts show its role. More than three roles: three role cards and a
// more card; a tap on that runs showMoreAction.
//
// Angles are radians in the view's coordinates (y down): 3π/2 the top, π/2
// the bottom. Taps that arrive while the cards turn are ignored, so a turn
// always starts from settled places. Main thread only.
class ZUNGameRoleView : public UIView, public UITextFieldDelegate {
public:
    // One place on the circle: the card that stands there, its angle and the
    // role the card stood for when the table was built (none past the roles).
    struct Slot {
        std::shared_ptr<CALayer> role;
        double angle = 0;
        std::optional<ZUNGameRoleViewRole> info;
    };

    static std::shared_ptr<ZUNGameRoleView> create(CGRect frame = CGRectZero);
    ZUNGameRoleView(PassKey<ZUNGameRoleView>, CGRect frame);
    ~ZUNGameRoleView() override;

    const std::vector<ZUNGameRoleViewRole>& rolesInfo() const { return rolesInfo_; }
    // Shows up to four cards (the fourth is the more card when there are
    // more than three roles), the first role's texts, and loads the pictures.
    void setRolesInfo(std::vector<ZUNGameRoleViewRole> roles);
    // The first two hex colours: discs and more card; fewer change nothing.
    void setGradientColors(const std::vector<std::string>& colors);
    NSInteger roleCount() const { return roleCount_; }
    // Card i is shown exactly when i < count; then the cards are placed.
    void setRoleCount(NSInteger count);
    // Shows the role's texts and badge; none changes nothing.
    void updateTextInfo(const std::optional<ZUNGameRoleViewRole>& info);
    // Turns n cards so that slot s comes to the top; the block runs after.
    void roleAnimateWithCount(NSInteger count, NSInteger currentSelectIndex, std::function<void()> completeBlock);
    bool hasMoreRole() const { return rolesInfo_.size() > 3; }
    // The frame of the more card (named "3") in the view; zero when none.
    CGRect moreRoleLayerRect();
    NSInteger maxIndexForValidateRoleInfo(NSInteger index) const;
    // Moves the last element to the front.
    static std::vector<Slot>& shiftArrayWithOne(std::vector<Slot>& array);
    void setupRolePosition();
    // Whether the cards are turning; taps are ignored meanwhile.
    bool isRotating() const { return rotating_; }

    std::function<void()> showMoreAction;

    NSInteger currentSelect() const { return currentSelect_; }
    const std::vector<std::shared_ptr<CALayer>>& roleLayers() const { return roleLayers_; }
    // The position table: list k−1 serves k cards; built on first use.
    const std::vector<std::vector<Slot>>& roles();
    const std::shared_ptr<UIView>& roleBackgroundView() const { return roleBackgroundView_; }
    const std::shared_ptr<CALayer>& backgroundLevel1() const { return backgroundLevel1_; }
    const std::shared_ptr<CAGradientLayer>& backgroundLevel2() const { return backgroundLevel2_; }
    const std::shared_ptr<CALayer>& backgroundLevel3() const { return backgroundLevel3_; }
    const std::shared_ptr<UILabel>& nicknameLabel() const { return nicknameLabel_; }
    const std::shared_ptr<UILabel>& levelLabel() const { return levelLabel_; }
    const std::shared_ptr<UILabel>& serverAreaLabel() const { return serverAreaLabel_; }
    const std::shared_ptr<UITextField>& upBangTextField() const { return upBangTextField_; }

    void layoutSubviews() override;
    void touchesBegan(const Touches& touches, const std::shared_ptr<UIEvent>& event) override;
    void touchesEnded(const Touches& touches, const std::shared_ptr<UIEvent>& event) override;
    void touchesCancelled(const Touches& touches, const std::shared_ptr<UIEvent>& event) override;

    bool textFieldShouldBeginEditing(const std::shared_ptr<UITextField>&) override { return false; }

private:
    void setup();
    void setupBackgroundLevel();
    void setupIdentifiers();
    void setupRoles();
    std::vector<Slot>& slotsInUse();
    // The slot whose card (or its mask) is under the touch; -1 when none.
    NSInteger slotForTouches(const Touches& touches);
    void hideMaskOfSlot(NSInteger slot);

    ZUNStyleSheet* css_ = nullptr;
    std::vector<ZUNGameRoleViewRole> rolesInfo_;
    NSInteger roleCount_ = 0;
    NSInteger currentSelect_ = -1;
    bool rotating_ = false;
    std::vector<std::shared_ptr<CALayer>> roleLayers_;
    std::vector<std::vector<Slot>> roles_;
    std::shared_ptr<UIView> roleBackgroundView_;
    std::shared_ptr<CALayer> backgroundLevel1_;
    std::shared_ptr<CAGradientLayer> backgroundLevel2_;
    std::shared_ptr<CALayer> backgroundLevel3_;
    std::shared_ptr<UILabel> nicknameLabel_;
    std::shared_ptr<UILabel> levelLabel_;
    std::shared_ptr<UILabel> serverAreaLabel_;
    std::shared_ptr<UITextField> upBangTextField_;
};
