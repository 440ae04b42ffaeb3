#pragma once
// The talent point page of one talent slot of the talent chooser: an arrow
// pointing at the slot in the chooser's top row and, under it, the slot's
// talents at the slot's current talent level, one row each. Tapping a row
// makes its talent the slot's talent and shows the add-and-minus control on
// it; plus and minus move the whole slot one talent level up or down, each
// level costing one point of the shared counter (ZUNVMRTPoint). Rows can be
// selected only when the character level opens the slot.
//
// The slot's level is the level of the entries on show; the selected row
// keeps its position when the level changes. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "General/BaseControllers/ZUNUIViewController.h"
#include "Platform/UIKit/NSIndexPath.h"
#include "Platform/UIKit/UITableView.h"
#include "Sections/GameTools/VMRT/Model/ZUNVMRTSkillItemModel.h"
#include "Sections/GameTools/VMRT/Model/ZUNVMRTTalentDBModel.h"

class UIImageView;
class ZUNAddAndMinusView;
class ZUNUITableView;
class ZUNVMRTBasicAttributeModel;

class ZUNVMRTTalentChooseItemViewController : public ZUNUIViewController,
                                              public UITableViewDataSource,
                                              public UITableViewDelegate {
public:
    using SelectBlock = std::function<void(const std::shared_ptr<ZUNVMRTSkillItemModel>& item)>;
    using AddOrMinusBlock = std::function<void(const std::string& level)>;
    static constexpr const char* kCellIdentifier = "ZUNVMRTTalentChooseTableViewCell";
    // The total the add-and-minus control shows beside the slot's level.
    static constexpr std::int64_t kTalentPointTotal = 40;

    static std::shared_ptr<ZUNVMRTTalentChooseItemViewController> initWithPostionType(
        std::int64_t positionType, std::shared_ptr<ZUNVMRTBasicAttributeModel> attribute);
    ZUNVMRTTalentChooseItemViewController(std::int64_t positionType,
                                          std::shared_ptr<ZUNVMRTBasicAttributeModel> attribute);
    ~ZUNVMRTTalentChooseItemViewController() override;

    void viewDidLoad() override;

    std::int64_t positionType() const { return positionType_; }
    const std::shared_ptr<ZUNVMRTBasicAttributeModel>& attribute() const { return attribute_; }
    const std::shared_ptr<ZUNVMRTTalentDBModel>& talentDBModel() const { return talentDBModel_; }
    // Whether the character level opens this slot (rows can be selected).
    bool isSlotOpen() const;

    const ZUNVMRTSkillItemModel::Array& entranceDataSource() const { return entranceDataSource_; }
    // All entries of the slot: back to level 0 with no selection.
    void setEntranceDataSource(ZUNVMRTSkillItemModel::Array entries);
    std::int64_t maxLevel() const { return maxLevel_; }

    const std::vector<std::shared_ptr<ZUNVMRTTalentItemModel>>& dataSource() const { return dataSource_; }
    // Stores the rows, fills their descriptions and heights, reloads the
    // table and selects the selected row again on the next turn of the main
    // queue.
    void setDataSource(std::vector<std::shared_ptr<ZUNVMRTTalentItemModel>> rows);
    // Shows the entries of that level (ignored below 0).
    void updateDataWithLevel(std::int64_t level);
    // The entries whose "lv" is exactly the text, in order, as new rows.
    std::vector<std::shared_ptr<ZUNVMRTTalentItemModel>> filterDataWithLevel(const std::string& level) const;

    const std::optional<NSIndexPath>& selectedIndexpath() const { return selectedIndexpath_; }
    // Hides the control of the previously selected row and shows the new one's.
    void setSelectedIndexpath(std::optional<NSIndexPath> indexPath);
    // The entry of the selected row; none without a selection (or when the
    // current level lists no row at that position).
    std::shared_ptr<ZUNVMRTSkillItemModel> selectedItemModel() const;

    // The x of the centre of slot view i in the chooser's top row.
    static CGFloat getCenterXFromPostionType(std::int64_t positionType);
    // The row height of an entry without a description.
    static CGFloat baseRowHeight();

    SelectBlock selectBlock;
    AddOrMinusBlock addOrMinusBlock;

    const std::shared_ptr<ZUNUITableView>& tableView() const { return tableView_; }
    const std::shared_ptr<UIImageView>& arrowImageView() const { return arrowImageView_; }

    // Table.
    NSInteger numberOfRowsInSection(UITableView&, NSInteger) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    CGFloat heightForRowAtIndexPath(UITableView&, NSIndexPath indexPath) override;
    std::optional<NSIndexPath> willSelectRowAtIndexPath(UITableView&, NSIndexPath indexPath) override;
    void didSelectRowAtIndexPath(UITableView&, NSIndexPath indexPath) override;

private:
    void plusTappedOnRow(const std::shared_ptr<ZUNAddAndMinusView>& control,
                         const std::shared_ptr<ZUNVMRTSkillItemModel>& entry);
    void minusTapped(const std::shared_ptr<ZUNAddAndMinusView>& control);
    void showControlOfRow(const std::optional<NSIndexPath>& indexPath, bool show);
    void reselectRowLater();

    std::int64_t positionType_;
    std::shared_ptr<ZUNVMRTBasicAttributeModel> attribute_;
    std::shared_ptr<ZUNVMRTTalentDBModel> talentDBModel_;
    ZUNVMRTSkillItemModel::Array entranceDataSource_;
    std::int64_t maxLevel_ = 0;
    std::vector<std::shared_ptr<ZUNVMRTTalentItemModel>> dataSource_;
    std::optional<NSIndexPath> selectedIndexpath_;
    std::shared_ptr<ZUNUITableView> tableView_;
    std::shared_ptr<UIImageView> arrowImageView_;
};
