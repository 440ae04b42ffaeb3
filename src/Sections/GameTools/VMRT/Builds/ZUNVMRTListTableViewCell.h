#pragma once
// One published VMRT build as a row of the build lists, and (as a plain view)
// the head of the build page: the player's header with the publish or
// last-comment time, a line, the title on one line, the expandable
// description, a card titled with the basic attributes holding the active
// skills in a one-row grid, and the operation bar. A build by the editors
// (no player) shows "月绫小编" with the "vmrtsy" avatar and a header that
// does not react.
//
// The cell never measures text: hosts give it the heights the record caches
// (cellHeight, fullCellHeight, fullCellHeightWithShowAllSkills) and it lays
// its parts out from the top and from the bottom of that height. On the build
// page (isShowAllSkills) the card is sized for the whole skill board the page
// puts in it. Hosts can lay the white mask over the row body and show the
// retry-and-delete toolbar of a build still uploading. Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Platform/Foundation/PassKey.h"
#include "Platform/UIKit/UICollectionView.h"
#include "Platform/UIKit/UITableViewCell.h"
#include "Sections/GameTools/VMRT/Model/ZUNVMRTSkillItemModel.h"

class CALayer;
class UIColor;
class UILabel;
class ZUNExpandableLabelView;
class ZUNRetryRemoveToolbarView;
class ZUNUICollectionView;
class ZUNUserHeaderControl;
class ZUNVMRTCardView;
class ZUNVMRTListModel;
class ZUNVMRTOperationView;
class ZUNVMRTStyleSheet;

class ZUNVMRTListTableViewCell : public UITableViewCell,
                                 public UICollectionViewDataSource,
                                 public UICollectionViewDelegate {
public:
    static constexpr const char* kReuseIdentifier = "ZUNVMRTListTableViewCell";
    static constexpr const char* kEditorsName = "月绫小编";
    static constexpr const char* kEditorsAvatar = "vmrtsy";
    using CellBlock = std::function<void(const std::shared_ptr<ZUNVMRTListTableViewCell>&)>;
    using SkillBlock = std::function<void(const std::shared_ptr<ZUNVMRTSkillItemModel>&)>;
    using Block = std::function<void()>;

    static std::shared_ptr<ZUNVMRTListTableViewCell> initWithStyle(
        UITableViewCellStyle style, std::optional<std::string> reuseIdentifier = kReuseIdentifier);
    // A zero-frame cell used as a plain view (the build page's head).
    static std::shared_ptr<ZUNVMRTListTableViewCell> initWithFrame(CGRect frame);
    ZUNVMRTListTableViewCell(PassKey<ZUNVMRTListTableViewCell>, UITableViewCellStyle style,
                             std::optional<std::string> reuseIdentifier);
    ~ZUNVMRTListTableViewCell() override;

    // Shows a build. simplifiedTime (lists): "最新评论 %@" once the build has
    // comments, else "发布于 %@", with the simplified time; otherwise (the
    // build page) the full creation time. The description is expanded exactly
    // when the layout's displayMode is not 0; the bar and its line show
    // exactly when needOperationView; the grid shows the active skills.
    void setSelfView(const std::shared_ptr<ZUNVMRTListModel>& model, bool simplifiedTime);

    bool needOperationView() const { return needOperationView_; }
    // Takes effect at the next setSelfView.
    void setNeedOperationView(bool need) { needOperationView_ = need; }
    bool isShowAllSkills() const { return isShowAllSkills_; }
    void setIsShowAllSkills(bool show);

    // The pressed look; a second showMaskLayer replaces the first layer.
    void showMaskLayer();
    void hideMaskLayer();
    void setPerformanceWithBackgroundColor(const std::shared_ptr<UIColor>& color);
    void colorForDefault();
    using UITableViewCell::setHighlighted;
    using UITableViewCell::setSelected;
    void setSelected(bool selected, bool animated) override;
    void setHighlighted(bool highlighted, bool animated) override;
    void layoutSubviews() override;

    const SkillBlock& didTouchSkillItem() const { return didTouchSkillItem_; }
    void setDidTouchSkillItem(SkillBlock block) { didTouchSkillItem_ = std::move(block); }
    const CellBlock& cellExpandBlock() const { return cellExpandBlock_; }
    void setCellExpandBlock(CellBlock block) { cellExpandBlock_ = std::move(block); }
    const Block& touchHeader() const { return touchHeader_; }
    void setTouchHeader(Block block) { touchHeader_ = std::move(block); }
    // Setting either also hands it to the toolbar (retry, remove).
    const Block& touchRetryButtonBlock() const { return touchRetryButtonBlock_; }
    void setTouchRetryButtonBlock(Block block);
    const Block& touchCancelButtonBlock() const { return touchCancelButtonBlock_; }
    void setTouchCancelButtonBlock(Block block);

    const std::shared_ptr<UIView>& mainView() const { return mainView_; }
    const std::shared_ptr<UIView>& topLineView() const { return topLineView_; }
    const std::shared_ptr<UIView>& bottomLineView() const { return bottomLineView_; }
    const std::shared_ptr<UILabel>& lineupLabel() const { return lineupLabel_; }
    const std::shared_ptr<ZUNVMRTCardView>& cardView() const { return cardView_; }
    const std::shared_ptr<ZUNVMRTOperationView>& operationView() const { return operationView_; }
    const std::shared_ptr<ZUNRetryRemoveToolbarView>& resendAndCancelView() const { return resendAndCancelView_; }
    const std::shared_ptr<UIView>& headerView() const { return headerView_; }
    const std::shared_ptr<ZUNUserHeaderControl>& userHeaderControl() const { return userHeaderControl_; }
    const std::shared_ptr<ZUNExpandableLabelView>& labelView() const { return labelView_; }
    const std::shared_ptr<UIView>& thisMaskView() const { return thisMaskView_; }
    ZUNVMRTStyleSheet* css() const { return css_; }
    const std::shared_ptr<CALayer>& maskLayer() const { return maskLayer_; }
    const std::shared_ptr<ZUNUICollectionView>& collectionView() const { return collectionView_; }
    const ZUNVMRTSkillItemModel::Array& collectionViewCellDataSourceSingle() const {
        return collectionViewCellDataSourceSingle_;
    }
    const std::shared_ptr<ZUNVMRTListModel>& listModel() const { return listModel_; }

    // Skill grid.
    NSInteger numberOfItemsInSection(UICollectionView& collectionView, NSInteger section) override;
    std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(UICollectionView& collectionView,
                                                                 NSIndexPath indexPath) override;
    void didSelectItemAtIndexPath(UICollectionView& collectionView, NSIndexPath indexPath) override;

private:
    void setupSubviews();
    void doNothingAction();
    void touchSkillAt(NSInteger item);

    bool needOperationView_ = false;
    bool isShowAllSkills_ = false;
    std::shared_ptr<UIView> mainView_;
    std::shared_ptr<UIView> topLineView_;
    std::shared_ptr<UIView> bottomLineView_;
    std::shared_ptr<UILabel> lineupLabel_;
    std::shared_ptr<ZUNVMRTCardView> cardView_;
    SkillBlock didTouchSkillItem_;
    std::shared_ptr<ZUNVMRTOperationView> operationView_;
    CellBlock cellExpandBlock_;
    Block touchRetryButtonBlock_;
    Block touchCancelButtonBlock_;
    std::shared_ptr<ZUNRetryRemoveToolbarView> resendAndCancelView_;
    std::shared_ptr<UIView> headerView_;
    std::shared_ptr<ZUNUserHeaderControl> userHeaderControl_;
    std::shared_ptr<ZUNExpandableLabelView> labelView_;
    std::shared_ptr<UIView> thisMaskView_;
    Block touchHeader_;
    ZUNVMRTStyleSheet* css_ = nullptr;
    std::shared_ptr<CALayer> maskLayer_;
    std::shared_ptr<ZUNUICollectionView> collectionView_;
    ZUNVMRTSkillItemModel::Array collectionViewCellDataSourceSingle_;
    std::shared_ptr<ZUNVMRTListModel> listModel_;
};
