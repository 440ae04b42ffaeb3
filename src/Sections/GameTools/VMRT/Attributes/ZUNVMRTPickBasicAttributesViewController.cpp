#include "Sections/GameTools/VMRT/Attributes/ZUNVMRTPickBasicAttributesViewController.h"

#include <algorithm>
#include <cmath>

#include "General/BaseControllers/ZUNUITableView.h"
#include "General/Controls/UIButton+ZUNButtonStyle.h"
#include "General/StyleSheets/Areas/ZUNVMRTAttributeStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/NSStringUnicode.h"
#include "Platform/Foundation/PlatformNumberText.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UITapGestureRecognizer.h"
#include "Sections/GameTools/VMRT/Attributes/ZUNVMRTBasicAttributeLevelCollectionViewCell.h"
#include "Sections/GameTools/VMRT/Attributes/ZUNVMRTBasicAttributeSquareCollectionViewCell.h"
#include "Sections/GameTools/VMRT/Model/ZUNVMRTBasicAttributeConfigModel.h"
#include "Sections/GameTools/VMRT/Model/ZUNVMRTBasicAttributeModel.h"
#include "Sections/GameTools/VMRT/Skills/ZUNVMRTSkillCardStyleCollectionViewSectionTitleView.h"
#include "Support/Layout/ConstraintBuilder.h"

namespace {

const char* const kVMRTAttributeSquareCellIdentifier = "ZUNVMRTBasicAttributeSquareCollectionViewCell";
const char* const kVMRTAttributeLevelCellIdentifier = "ZUNVMRTBasicAttributeLevelCollectionViewCell";
const char* const kVMRTAttributeHeaderIdentifier = "ZUNVMRTSkillCardStyleCollectionViewSectionTitleView";

constexpr NSInteger kVMRTAttributeSchoolSection = static_cast<NSInteger>(ZUNVMRTBasicAttributeSection::School);
constexpr NSInteger kVMRTAttributeLevelSection = static_cast<NSInteger>(ZUNVMRTBasicAttributeSection::Level);
constexpr NSInteger kVMRTAttributeSceneSection = static_cast<NSInteger>(ZUNVMRTBasicAttributeSection::Scene);

struct VMRTAttributeLevelBounds {
    std::uint64_t min = 0;
    std::uint64_t max = 0;
};

std::optional<VMRTAttributeLevelBounds> vmrtAttributeBoundsOf(const ZUNVMRTBasicAttributeConfigModel* config) {
    const auto bounds = config ? config->levelBounds() : std::nullopt;
    if (!bounds) return std::nullopt;
    return VMRTAttributeLevelBounds{bounds->first, bounds->second};
}

std::uint64_t vmrtAttributeLevelOfText(const std::string& text) {
    const std::int64_t value = PlatformNumberText::integerValue(text);
    return value > 0 ? static_cast<std::uint64_t>(value) : 0;
}

}  // namespace

std::shared_ptr<ZUNVMRTPickBasicAttributesViewController> ZUNVMRTPickBasicAttributesViewController::init() {
    return std::make_shared<ZUNVMRTPickBasicAttributesViewController>(nullptr);
}

std::shared_ptr<ZUNVMRTPickBasicAttributesViewController> ZUNVMRTPickBasicAttributesViewController::initWithAttribute(
    const std::shared_ptr<ZUNVMRTBasicAttributeModel>& attribute) {
    return std::make_shared<ZUNVMRTPickBasicAttributesViewController>(attribute);
}

ZUNVMRTPickBasicAttributesViewController::ZUNVMRTPickBasicAttributesViewController(
    const std::shared_ptr<ZUNVMRTBasicAttributeModel>& attribute)
    : attribute_(attribute ? attribute->deepCopy() : nullptr),
      selectedAttribute_(attribute ? attribute->deepCopy() : std::make_shared<ZUNVMRTBasicAttributeModel>()),
      attributeConfig_(ZUNVMRTBasicAttributeConfigModel::currentModel()),
      css_(ZUNVMRTAttributeStyleSheet::currentStyleSheet()) {
    setTitle("基本属性");
}

ZUNVMRTPickBasicAttributesViewController::~ZUNVMRTPickBasicAttributesViewController() {
    if (collectionView_) {
        collectionView_->setDelegate(nullptr);
        collectionView_->setDataSource(nullptr);
    }
}

void ZUNVMRTPickBasicAttributesViewController::viewDidLoad() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNUIViewController::viewDidLoad();
    view()->setBackgroundColor(css_->colorOfBackground());
    setupCollectionView();
    setupSaveButton();
}

void ZUNVMRTPickBasicAttributesViewController::setupCollectionView() {
    auto root = view();
    const CGFloat margin = css_->lengthOfGlobalLeftRightMargin();
    auto layout = std::make_shared<UICollectionViewFlowLayout>();
    layout->setScrollDirection(UICollectionViewScrollDirectionVertical);
    layout->setMinimumLineSpacing(css_->lengthOfVerticalSpacing2());
    layout->setSectionInset(UIEdgeInsetsMake(css_->lengthOfVerticalSpacing2(), 0.5, margin, 0.5));
    layout->setHeaderReferenceSize(css_->sectionHeaderSize());
    collectionView_ = std::make_shared<ZUNUICollectionView>(root->bounds(), layout);
    collectionView_->setContentInset(UIEdgeInsetsMake(margin, margin, 0, margin));
    collectionView_->setBackgroundColor(UIColor::clearColor());
    collectionView_->setAllowsMultipleSelection(true);
    collectionView_->registerClass(
        UICollectionView::CellFactory([](CGRect frame) -> std::shared_ptr<UICollectionViewCell> {
            return ZUNVMRTBasicAttributeSquareCollectionViewCell::initWithFrame(frame);
        }),
        kVMRTAttributeSquareCellIdentifier);
    collectionView_->registerClass(
        UICollectionView::CellFactory([](CGRect frame) -> std::shared_ptr<UICollectionViewCell> {
            return ZUNVMRTBasicAttributeLevelCollectionViewCell::initWithFrame(frame);
        }),
        kVMRTAttributeLevelCellIdentifier);
    collectionView_->registerClass(
        UICollectionView::SupplementaryViewFactory([](CGRect frame) -> std::shared_ptr<UICollectionReusableView> {
            return ZUNVMRTSkillCardStyleCollectionViewSectionTitleView::initWithFrame(frame);
        }),
        UICollectionElementKindSectionHeader, kVMRTAttributeHeaderIdentifier);
    auto self = this->self<ZUNVMRTPickBasicAttributesViewController>();
    collectionView_->setDataSource(self);
    collectionView_->setDelegate(self);
    root->addSubview(collectionView_);
    ConstraintBuilder::make(collectionView_, [&root](ConstraintMaker& make) { make.edges().equalTo(root); });

    std::weak_ptr<ZUNVMRTPickBasicAttributesViewController> weak = self;
    tapRecognizer_ = std::make_shared<UITapGestureRecognizer>(
        self, bindWeak(weak, &ZUNVMRTPickBasicAttributesViewController::tapCollectionView));
    tapRecognizer_->setNumberOfTapsRequired(1);
    tapRecognizer_->setNumberOfTouchesRequired(1);
    tapRecognizer_->setCancelsTouchesInView(false);
    collectionView_->addGestureRecognizer(tapRecognizer_);
}

void ZUNVMRTPickBasicAttributesViewController::setupSaveButton() {
    auto root = view();
    const CGFloat margin = css_->lengthOfGlobalLeftRightMargin();
    const CGFloat height = css_->saveButtonHeight();
    saveButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    applySolidStyleWithTintColor(*saveButton_, *css_->colorOfBlueTint());
    saveButton_->setTitle("保存", UIControlStateNormal);
    std::weak_ptr<ZUNVMRTPickBasicAttributesViewController> weak = self<ZUNVMRTPickBasicAttributesViewController>();
    saveButton_->addTarget(nullptr, bindWeak(weak, &ZUNVMRTPickBasicAttributesViewController::pressSaveButton),
                           UIControlEventTouchUpInside, "pressSaveButton");
    root->addSubview(saveButton_);
    ConstraintBuilder::make(saveButton_, [&root, margin, height](ConstraintMaker& make) {
        make.leading().equalTo(ViewAttribute::leading(root)).offset(margin);
        make.trailing().equalTo(ViewAttribute::trailing(root)).offset(-margin);
        make.bottom().equalTo(ViewAttribute::bottom(root)).offset(-margin);
        make.height().equalTo(height);
    });
}

void ZUNVMRTPickBasicAttributesViewController::tapCollectionView() {
    if (auto cell = levelCell(); cell && cell->levelInput()->isFirstResponder())
        cell->levelInput()->resignFirstResponder();
}

std::string ZUNVMRTPickBasicAttributesViewController::levelSectionTitle() const {
    ZUN_ASSERT_MAIN_THREAD();
    const auto& limits = attributeConfig_ ? attributeConfig_->levelLimits : nullptr;
    const std::int64_t min = limits ? limits->min : 0;
    const std::int64_t max = limits ? limits->max : 0;
    return "等级（" + std::to_string(min) + "~" + std::to_string(max) + "）级";
}

std::optional<std::string> ZUNVMRTPickBasicAttributesViewController::sectionTitle(NSInteger section) const {
    ZUN_ASSERT_MAIN_THREAD();
    switch (section) {
        case kVMRTAttributeSchoolSection:
            return std::string("职业");
        case kVMRTAttributeLevelSection:
            return levelSectionTitle();
        case kVMRTAttributeSceneSection:
            return std::string("场景");
        default:
            return std::nullopt;
    }
}

std::shared_ptr<ZUNVMRTBasicAttributeLevelCollectionViewCell> ZUNVMRTPickBasicAttributesViewController::levelCell()
    const {
    ZUN_ASSERT_MAIN_THREAD();
    if (!collectionView_) return nullptr;
    return std::dynamic_pointer_cast<ZUNVMRTBasicAttributeLevelCollectionViewCell>(
        collectionView_->cellForItemAtIndexPath(NSIndexPath::indexPathForItem(0, kVMRTAttributeLevelSection)));
}

void ZUNVMRTPickBasicAttributesViewController::pressSaveButton() {
    ZUN_ASSERT_MAIN_THREAD();
    auto cell = levelCell();
    std::uint64_t level = cell ? cell->level() : 1;
    // A level outside the configured bounds cannot be published: what was
    // typed (the bounds apply only once editing ends) or handed in is kept
    // within them here.
    if (attributeConfig_) level = attributeConfig_->levelWithinBounds(level);
    selectedAttribute_->level = level;
    if (cell && cell->levelInput()->text() != std::to_string(level) && !cell->levelInput()->text().empty())
        cell->setLevel(level);
    if (selectedAttributeBlock) {
        auto block = selectedAttributeBlock;
        // The opener gets its own record: the page's later edits (its input
        // ending on the way out) do not reach it.
        block(selectedAttribute_->deepCopy());
    }
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

CGFloat ZUNVMRTPickBasicAttributesViewController::squareItemWidth() const {
    const CGFloat width = collectionView_ ? collectionView_->bounds().size.width : 0;
    const CGFloat inset = collectionView_ ? collectionView_->contentInset().left : 0;
    const CGFloat spacing = css_->lengthOfHorizontalSpacing2();
    return std::max<CGFloat>(0, std::floor((width - 2 * (inset + 0.5) - 2 * spacing) / 3));
}

NSInteger ZUNVMRTPickBasicAttributesViewController::numberOfSectionsInCollectionView(UICollectionView&) {
    return 3;
}

NSInteger ZUNVMRTPickBasicAttributesViewController::numberOfItemsInSection(UICollectionView&, NSInteger section) {
    switch (section) {
        case kVMRTAttributeSchoolSection:
            return attributeConfig_ ? static_cast<NSInteger>(attributeConfig_->schools.size()) : 0;
        case kVMRTAttributeLevelSection:
            return 1;
        case kVMRTAttributeSceneSection:
            return attributeConfig_ ? static_cast<NSInteger>(attributeConfig_->scenes.size()) : 0;
        default:
            return 0;
    }
}

std::shared_ptr<UICollectionViewCell> ZUNVMRTPickBasicAttributesViewController::cellForItemAtIndexPath(
    UICollectionView& collectionView, NSIndexPath indexPath) {
    const auto row = static_cast<std::size_t>(indexPath.item());
    bool selected = false;
    if (indexPath.section == kVMRTAttributeLevelSection) {
        auto cell = std::static_pointer_cast<ZUNVMRTBasicAttributeLevelCollectionViewCell>(
            collectionView.dequeueReusableCellWithReuseIdentifier(kVMRTAttributeLevelCellIdentifier, indexPath));
        cell->levelInput()->setDelegate(self<ZUNVMRTPickBasicAttributesViewController>());
        // A first choice starts at 1; afterwards the cell shows the level
        // being edited (a cell made again keeps what was typed).
        if (!attribute_ && selectedAttribute_->level == 0) selectedAttribute_->level = 1;
        cell->setLevel(selectedAttribute_->level);
        return cell;
    }
    auto cell = std::static_pointer_cast<ZUNVMRTBasicAttributeSquareCollectionViewCell>(
        collectionView.dequeueReusableCellWithReuseIdentifier(kVMRTAttributeSquareCellIdentifier, indexPath));
    if (indexPath.section == kVMRTAttributeSchoolSection && attributeConfig_ &&
        row < attributeConfig_->schools.size()) {
        const auto& school = attributeConfig_->schools[row];
        // Without a record the first school is the choice until another is tapped.
        if (!attribute_ && !selectedAttribute_->school && row == 0) selectedAttribute_->school = school;
        selected = selectedAttribute_->school && school && school->isEqualToSchool(selectedAttribute_->school.get());
        cell->setTitle(school && school->name ? *school->name : std::string(), selected);
    } else if (indexPath.section == kVMRTAttributeSceneSection && attributeConfig_ &&
               row < attributeConfig_->scenes.size()) {
        const auto& scene = attributeConfig_->scenes[row];
        if (!attribute_ && !selectedAttribute_->scene && row == 0) selectedAttribute_->scene = scene;
        selected = selectedAttribute_->scene && *selectedAttribute_->scene == scene;
        cell->setTitle(scene, selected);
    }
    if (selected) collectionView.selectItemAtIndexPath(indexPath, false, UICollectionViewScrollPositionNone);
    return cell;
}

std::shared_ptr<UICollectionReusableView> ZUNVMRTPickBasicAttributesViewController::viewForSupplementaryElementOfKind(
    UICollectionView& collectionView, const std::string& kind, NSIndexPath indexPath) {
    if (kind != UICollectionElementKindSectionHeader) return nullptr;
    auto view = collectionView.dequeueReusableSupplementaryViewOfKind(kind, kVMRTAttributeHeaderIdentifier, indexPath);
    if (auto header = std::dynamic_pointer_cast<ZUNVMRTSkillCardStyleCollectionViewSectionTitleView>(view))
        header->setTitle(sectionTitle(indexPath.section));
    return view;
}

std::optional<CGSize> ZUNVMRTPickBasicAttributesViewController::sizeForItemAtIndexPath(UICollectionView&,
                                                                                       UICollectionViewLayout&,
                                                                                       NSIndexPath indexPath) {
    if (indexPath.section == kVMRTAttributeLevelSection) return css_->levelInputCellSzie();
    if (indexPath.section == kVMRTAttributeSchoolSection || indexPath.section == kVMRTAttributeSceneSection)
        return CGSizeMake(squareItemWidth(), css_->squareItemSize().height);
    return CGSizeZero;
}

std::optional<CGFloat> ZUNVMRTPickBasicAttributesViewController::minimumInteritemSpacingForSectionAtIndex(
    UICollectionView&, UICollectionViewLayout&, NSInteger section) {
    if (section == kVMRTAttributeLevelSection) return CGFloat(0);
    return css_->lengthOfHorizontalSpacing2();
}

bool ZUNVMRTPickBasicAttributesViewController::shouldSelectItemAtIndexPath(UICollectionView&, NSIndexPath indexPath) {
    return indexPath.section != kVMRTAttributeLevelSection;
}

bool ZUNVMRTPickBasicAttributesViewController::shouldDeselectItemAtIndexPath(UICollectionView&, NSIndexPath) {
    return false;
}

void ZUNVMRTPickBasicAttributesViewController::didSelectItemAtIndexPath(UICollectionView& collectionView,
                                                                        NSIndexPath indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto row = static_cast<std::size_t>(indexPath.item());
    if (!attributeConfig_) return;
    if (indexPath.section == kVMRTAttributeSchoolSection && row < attributeConfig_->schools.size()) {
        selectedAttribute_->school = attributeConfig_->schools[row];
    } else if (indexPath.section == kVMRTAttributeSceneSection && row < attributeConfig_->scenes.size()) {
        selectedAttribute_->scene = attributeConfig_->scenes[row];
    } else {
        return;
    }
    // One choice per section.
    for (const auto& path : collectionView.indexPathsForSelectedItems()) {
        if (path.section == indexPath.section && path != indexPath) collectionView.deselectItemAtIndexPath(path, false);
    }
}

bool ZUNVMRTPickBasicAttributesViewController::textFieldShouldChangeCharactersInRange(
    const std::shared_ptr<UITextField>& textField, NSRange range, const std::string& string) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!textField) return true;
    std::string text = textField->text();
    if (const auto bytes = utf8RangeForUTF16Range(text, range)) {
        text.replace(bytes->offset, bytes->length, string);
    } else {
        return false;
    }
    const std::uint64_t value = vmrtAttributeLevelOfText(text);
    const auto bounds = vmrtAttributeBoundsOf(attributeConfig_.get());
    if (bounds && value > bounds->max) {
        textField->setText(std::to_string(bounds->max));
        selectedAttribute_->level = bounds->max;
        return false;
    }
    // Below the minimum is fine while typing; the bounds apply when editing ends.
    selectedAttribute_->level = value;
    return true;
}

void ZUNVMRTPickBasicAttributesViewController::textFieldDidEndEditing(const std::shared_ptr<UITextField>& textField) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!textField) return;
    const auto bounds = vmrtAttributeBoundsOf(attributeConfig_.get());
    const std::string& text = textField->text();
    std::uint64_t value = 0;
    if (text.empty()) {
        const std::uint64_t current = selectedAttribute_->level;
        if (!bounds || (current >= bounds->min && current <= bounds->max)) {
            textField->setText(std::to_string(current));
            return;
        }
    } else {
        value = vmrtAttributeLevelOfText(text);
    }
    if (bounds && value > bounds->max) {
        textField->setText(std::to_string(bounds->max));
    } else if (bounds && value < bounds->min) {
        textField->setText(std::to_string(bounds->min));
    }
    selectedAttribute_->level = vmrtAttributeLevelOfText(textField->text());
}
