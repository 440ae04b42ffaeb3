#pragma once
// The "基本属性" step of the build publish flow: a pushed page offering the
// configured schools, the character level within the configured bounds and
// the scenes, in three sections of one collection view, over a "保存"
// button. Saving hands the chosen attributes to selectedAttributeBlock and
// goes back; going back without saving returns nothing. The record handed in
// is never changed: the page edits a copy (selectedAttribute).
//
// The saved level is kept within the configured bounds, whatever was typed
// or handed in (a level outside them could not be published). Main thread
// only.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "General/BaseControllers/ZUNUIViewController.h"
#include "Platform/Foundation/NSRange.h"
#include "Platform/UIKit/NSIndexPath.h"
#include "Platform/UIKit/UICollectionView.h"
#include "Platform/UIKit/UICollectionViewFlowLayout.h"
#include "Platform/UIKit/UITextField.h"

class UIButton;
class UITapGestureRecognizer;
class ZUNUICollectionView;
class ZUNVMRTAttributeStyleSheet;
class ZUNVMRTBasicAttributeConfigModel;
class ZUNVMRTBasicAttributeLevelCollectionViewCell;
class ZUNVMRTBasicAttributeModel;

// The page's sections, in order.
enum class ZUNVMRTBasicAttributeSection : NSInteger { School = 0, Level = 1, Scene = 2 };

class ZUNVMRTPickBasicAttributesViewController : public ZUNUIViewController,
                                                 public UICollectionViewDataSource,
                                                 public UICollectionViewDelegateFlowLayout,
                                                 public UITextFieldDelegate {
public:
    using SelectedAttributeBlock = std::function<void(const std::shared_ptr<ZUNVMRTBasicAttributeModel>& attribute)>;

    // A first choice: the first school, level 1 and the first scene are
    // preselected when their cells are set up.
    static std::shared_ptr<ZUNVMRTPickBasicAttributesViewController> init();
    // Editing a record (copied; none behaves like init).
    static std::shared_ptr<ZUNVMRTPickBasicAttributesViewController> initWithAttribute(
        const std::shared_ptr<ZUNVMRTBasicAttributeModel>& attribute);
    explicit ZUNVMRTPickBasicAttributesViewController(const std::shared_ptr<ZUNVMRTBasicAttributeModel>& attribute);
    ~ZUNVMRTPickBasicAttributesViewController() override;

    void viewDidLoad() override;

    // Set by the opener before pushing; called on save with the selection.
    SelectedAttributeBlock selectedAttributeBlock;

    const std::shared_ptr<ZUNVMRTBasicAttributeModel>& attribute() const { return attribute_; }
    const std::shared_ptr<ZUNVMRTBasicAttributeModel>& selectedAttribute() const { return selectedAttribute_; }
    const std::shared_ptr<ZUNVMRTBasicAttributeConfigModel>& attributeConfig() const { return attributeConfig_; }
    ZUNVMRTAttributeStyleSheet* css() const { return css_; }
    const std::shared_ptr<ZUNUICollectionView>& collectionView() const { return collectionView_; }
    const std::shared_ptr<UIButton>& saveButton() const { return saveButton_; }

    // The level header: "等级（%ld~%ld）级" with the configured bounds.
    std::string levelSectionTitle() const;
    // The header text of a section; none for a section the page does not have.
    std::optional<std::string> sectionTitle(NSInteger section) const;
    // The level cell while it is on screen, else none.
    std::shared_ptr<ZUNVMRTBasicAttributeLevelCollectionViewCell> levelCell() const;

    // The save button's action: the level cell's level (1 off screen), kept
    // within the configured bounds, becomes the selection's level; the block
    // gets the selection; the page pops itself.
    void pressSaveButton();

    // Data source.
    NSInteger numberOfSectionsInCollectionView(UICollectionView& collectionView) override;
    NSInteger numberOfItemsInSection(UICollectionView& collectionView, NSInteger section) override;
    std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(UICollectionView& collectionView,
                                                                 NSIndexPath indexPath) override;
    std::shared_ptr<UICollectionReusableView> viewForSupplementaryElementOfKind(UICollectionView& collectionView,
                                                                                const std::string& kind,
                                                                                NSIndexPath indexPath) override;
    // Flow layout and selection.
    std::optional<CGSize> sizeForItemAtIndexPath(UICollectionView& collectionView, UICollectionViewLayout& layout,
                                                 NSIndexPath indexPath) override;
    std::optional<CGFloat> minimumInteritemSpacingForSectionAtIndex(UICollectionView& collectionView,
                                                                    UICollectionViewLayout& layout,
                                                                    NSInteger section) override;
    bool shouldSelectItemAtIndexPath(UICollectionView& collectionView, NSIndexPath indexPath) override;
    bool shouldDeselectItemAtIndexPath(UICollectionView& collectionView, NSIndexPath indexPath) override;
    void didSelectItemAtIndexPath(UICollectionView& collectionView, NSIndexPath indexPath) override;

    // The level input.
    bool textFieldShouldChangeCharactersInRange(const std::shared_ptr<UITextField>& textField, NSRange range,
                                                const std::string& string) override;
    void textFieldDidEndEditing(const std::shared_ptr<UITextField>& textField) override;

private:
    void setupCollectionView();
    void setupSaveButton();
    void tapCollectionView();
    CGFloat squareItemWidth() const;

    std::shared_ptr<ZUNVMRTBasicAttributeModel> attribute_;
    std::shared_ptr<ZUNVMRTBasicAttributeModel> selectedAttribute_;
    std::shared_ptr<ZUNVMRTBasicAttributeConfigModel> attributeConfig_;
    ZUNVMRTAttributeStyleSheet* css_ = nullptr;
    std::shared_ptr<ZUNUICollectionView> collectionView_;
    std::shared_ptr<UIButton> saveButton_;
    std::shared_ptr<UITapGestureRecognizer> tapRecognizer_;
};
