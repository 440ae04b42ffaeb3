#pragma once
#include <cstddef>
#include <memory>

#include "Platform/UIKit/UITableView.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailBaseViewController.h"

class UIButton;
class UIControl;

// What the SDK's two login cards (the mail login and the returning player's
// saved accounts) share: a screen-wide root whose background control takes
// the taps beside the card (backgroundTapped), the card's panel centred on
// the root, the drop-down list that hangs under a field (this screen its data
// source and delegate) and the close button at the panel's top-right corner
// in landscape. Main thread only.
class CorvaneCoinrailLoginCardViewController : public CorvaneCoinrailBaseViewController,
                                               public UITableViewDataSource,
                                               public UITableViewDelegate {
public:
    // The height of a drop-down list of n rows under a wrapper of height h:
    // n × h up to two rows, 2.5 × h from three.
    static CGFloat dropDownListHeight(size_t rows, CGFloat wrapperHeight);
    // The frame of a drop-down list hanging 2 points under the wrapper.
    static CGRect dropDownListFrame(CGRect wrapperFrame, CGFloat height);
    // The close button at the panel's top-right corner (landscape only; hidden otherwise).
    static void placeCloseButton(const std::shared_ptr<UIButton>& closeButton, const std::shared_ptr<UIView>& panel);

    void loadView() override;
    // A tap beside the card (its own blank parts and its drop-down list keep
    // theirs).
    virtual void backgroundTapped() = 0;

    // Outlets.
    std::shared_ptr<UIControl> backgroundControl;
    std::shared_ptr<UIView> contentView;

protected:
    // The status bar is in a landscape orientation.
    static bool isLandscape();
    // contentView: a width × height panel in the card's look, centred on the
    // root and kept there.
    void addCardPanel(CGFloat width, CGFloat height);
    // A hidden drop-down list of the given height under the wrapper, rows as
    // high as the wrapper, on the card.
    std::shared_ptr<UITableView> addDropDownList(const std::shared_ptr<UIView>& wrapper, CGFloat height);
};
