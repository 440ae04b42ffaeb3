#pragma once

#include <memory>

#include "General/Lists/RemoteParameters/ZUNOptionGridView.h"
#include "General/Lists/RemoteParameters/ZUNRemoteParamViewControllerBase.h"

// The panel of a "grid" parameter: its choices as an option grid whose
// groups open to show their sub-choices. Picking an option writes its value
// into the item (reporting the change when it differs) and closes the panel.
// Four columns while the longest text (sub-choices included) has at most 5
// UTF-16 units, else three. Main thread only.
class ZUNRemoteParamGridViewController : public ZUNRemoteParamViewControllerBase, public ZUNOptionGridViewDataSource {
public:
    ZUNRemoteParamGridViewController();
    ~ZUNRemoteParamGridViewController() override;

    const std::shared_ptr<ZUNOptionGridView>& panelView() const { return panelView_; }

    void viewDidLoad() override;
    void setParam(const std::shared_ptr<ZUNRemoteParamItemModel>& param) override;

    std::optional<std::string> acceptedParamStyle() const override;
    std::shared_ptr<UIView> contentView() const override;
    void prepareForShow() override;

    NSUInteger numberOfGroupsInOptionGridView(ZUNOptionGridView& gridView) override;
    NSUInteger optionGridViewNumberOfItemsInGroup(ZUNOptionGridView& gridView, NSInteger group) override;
    std::optional<std::string> optionGridViewOptionTextForGroup(ZUNOptionGridView& gridView, NSInteger group) override;
    std::optional<std::string> optionGridViewOptionTextForItem(ZUNOptionGridView& gridView,
                                                               const NSIndexPath& indexPath) override;
    void optionGridViewDidSelectOptionAtIndexPath(ZUNOptionGridView& gridView, const NSIndexPath& indexPath) override;

private:
    void createComponents();
    void setupUI();
    void setupGridViewLayout();
    std::shared_ptr<ZUNRemoteParamChoiceModel> choiceAt(NSInteger group) const;

    std::shared_ptr<ZUNOptionGridView> panelView_;
};
