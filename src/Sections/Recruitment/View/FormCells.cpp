#include "Sections/Recruitment/View/FormCells.h"

#include <algorithm>

#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/Foundation/PlatformNumberText.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIDatePicker.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationBar.h"
#include "Platform/UIKit/UIToolbar.h"
#include "Sections/Recruitment/Foundation/AppInfo.h"
#include "Sections/Recruitment/Foundation/Functions.h"
#include "Sections/Recruitment/Foundation/HRResource.h"
#include "Sections/Recruitment/Model/FieldObj.h"
#include "Sections/Recruitment/View/HRListView.h"
#include "Sections/Recruitment/View/InputTableView.h"
#include "Sections/Recruitment/View/ResumeButton.h"

namespace {

constexpr const char* kDayFormat = "yyyy-MM-dd";

double hairline() {
    return AppInfo::share()->borderWidth();
}

// The form table the row lies in (its superview or that view's superview).
std::shared_ptr<InputTableView> enclosingForm(const UIView& cell) {
    auto parent = cell.superview();
    if (auto table = std::dynamic_pointer_cast<InputTableView>(parent)) return table;
    return parent ? std::dynamic_pointer_cast<InputTableView>(parent->superview()) : nullptr;
}

void endFormInput(const UIView& cell) {
    const auto table = enclosingForm(cell);
    if (!table) return;
    if (auto input = table->fstResponder()) input->resignFirstResponder();
}

std::shared_ptr<ResumeButton> makeValueButton() {
    const auto theme = HRResource::share();
    auto button = std::make_shared<ResumeButton>();
    button->setContentHorizontalAlignment(UIControlContentHorizontalAlignmentRight);
    button->titleLabel()->setFont(theme->smallFont);
    button->setTitleColor(theme->grayTextColor, UIControlStateNormal);
    button->setTitleColor(UIColor::blackColor(), UIControlStateSelected);
    return button;
}

// The label's width becomes the title width; the value area follows it.
void placeTitle(UILabel& label, double titleWidth) {
    CGRect frame = label.frame();
    frame.size.width = titleWidth;
    label.setFrame(frame);
}

void placeValueButton(UITableViewCell& cell, ResumeButton& button, double titleWidth) {
    const CGSize size = cell.contentView()->bounds().size;
    const auto label = cell.textLabel();
    placeTitle(*label, titleWidth);
    const double x = label->frame().origin.x + titleWidth + 10;
    button.setFrame(CGRectMake(x, 3, size.width - x - 25, size.height - 6));
}

}  // namespace

// MARK: ItemCell

ItemCell::ItemCell(UITableViewCellStyle style, std::optional<std::string> reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier)) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto grey = HRResource::share()->grayLineColor;
    topLine_ = std::make_shared<UIView>();
    topLine_->setBackgroundColor(grey);
    topLine_->setHidden(true);
    addSubview(topLine_);
    bottomLine_ = std::make_shared<UIView>();
    bottomLine_->setBackgroundColor(grey);
    bottomLine_->setHidden(true);
    addSubview(bottomLine_);
}

double ItemCell::lineStart() {
    if (isLastRow) return 0;
    const CGRect label = textLabel()->frame();
    return CGRectIsEmpty(label) ? 0 : label.origin.x;
}

void ItemCell::layoutSubviews() {
    UITableViewCell::layoutSubviews();
    const CGSize size = bounds().size;
    const double t = hairline();
    topLine_->setFrame(CGRectMake(0, 0, size.width, t));
    topLine_->setHidden(!isFirstRow);
    bottomLineX = lineStart();
    bottomLine_->setFrame(CGRectMake(bottomLineX, size.height - t, size.width - bottomLineX, t));
    if (showDisclosure) {
        if (!disclosure_) {
            disclosure_ = std::make_shared<UIImageView>(UIImage::imageNamed("disclosure"));
            addSubview(disclosure_);
        }
        disclosure_->setFrame(CGRectMake(size.width - 20, (size.height - 12.5) / 2, 8, 12.5));
    }
}

// MARK: TitleValueCell

TitleValueCell::TitleValueCell(UITableViewCellStyle style, std::optional<std::string> reuseIdentifier)
    : ItemCell(style, std::move(reuseIdentifier)) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto theme = HRResource::share();
    setBackgroundColor(UIColor::whiteColor());
    contentView()->setBackgroundColor(UIColor::whiteColor());
    setSelectionStyle(UITableViewCellSelectionStyleNone);
    bottomLine()->setHidden(false);
    asteriskLab_ = std::make_shared<UILabel>();
    asteriskLab_->setText("*");
    asteriskLab_->setTextColor(UIColor::redColor());
    asteriskLab_->setFont(UIFont::systemFontOfSize(14));
    asteriskLab_->setTextAlignment(NSTextAlignmentCenter);
    asteriskLab_->setBackgroundColor(UIColor::clearColor());
    asteriskLab_->setHidden(true);
    contentView()->addSubview(asteriskLab_);
    const auto label = textLabel();
    label->setFont(theme->font);
    label->setTextColor(theme->titleColor);
    label->setTextAlignment(NSTextAlignmentLeft);
    label->setBackgroundColor(UIColor::clearColor());
}

void TitleValueCell::layoutSubviews() {
    ItemCell::layoutSubviews();
    const auto content = contentView();
    const double t = hairline();
    if (unmakeInset) {
        content->setFrame(bounds());
        content->layer()->setCornerRadius(0);
        content->layer()->setBorderWidth(0);
    } else {
        content->setBackgroundColor(UIColor::whiteColor());
        content->layer()->setCornerRadius(3);
        content->setClipsToBounds(true);
        content->layer()->setBorderWidth(t);
        content->layer()->setBorderColor(HRResource::share()->grayLineColor->CGColor());
        const CGSize size = bounds().size;
        content->setFrame(CGRectMake(10, 2.5, size.width - 20, size.height - 5));
    }
    const CGRect frame = content->frame();
    asteriskLab_->setFrame(CGRectMake(0, 0, 15, frame.size.height));
    bottomLineX = lineStart();
    bottomLine()->setFrame(CGRectMake(bottomLineX, frame.size.height - t, frame.size.width - bottomLineX, t));
}

void TitleValueCell::setField(const std::shared_ptr<FieldObj>& field) {
    if (!field) return;
    if (!bound_) {
        bound_ = true;
        switch (field->fieldType) {
            case FieldTypeText:
                if (field->textValue) originalValue_ = *field->textValue;
                break;
            case FieldTypeList:
                originalValue_ = field->intergerValue;
                break;
            case FieldTypeDate:
                originalValue_ = field->longlongValue;
                break;
            default:
                break;
        }
    }
    field_ = field;
    textLabel()->setText(field->title);
    asteriskLab_->setHidden(!field->mustInput);
    setNeedsLayout();
}

bool TitleValueCell::valueChanged() const {
    const auto field = field_.lock();
    if (!originalValue_ || !field) return false;
    switch (field->fieldType) {
        case FieldTypeList: {
            const auto* number = std::get_if<std::int64_t>(&*originalValue_);
            return !number || *number != field->intergerValue;
        }
        case FieldTypeDate: {
            const auto* number = std::get_if<std::int64_t>(&*originalValue_);
            return !number || *number != field->longlongValue;
        }
        case FieldTypeText: {
            const auto* text = std::get_if<std::string>(&*originalValue_);
            return !text || !field->textValue || *text != *field->textValue;
        }
        default:
            return false;
    }
}

void TitleValueCell::shake() {
    const auto content = contentView();
    const auto previous = content->backgroundColor();
    const bool host = AppInfo::share()->appName() == AppInfo::kAppNameCorvaneGame;
    const auto flash = host ? UIColor::colorWithRed(0, 0, 1, 0.5) : UIColor::colorWithRed(1, 0, 0, 0.5);
    UIView::animateWithDuration(
        0.3, [content, flash] { content->setBackgroundColor(flash); },
        [content, previous](bool) {
            UIView::animateWithDuration(0.3, [content, previous] { content->setBackgroundColor(previous); });
        });
}

// MARK: TextFieldCell

TextFieldCell::TextFieldCell(UITableViewCellStyle style, std::optional<std::string> reuseIdentifier)
    : TitleValueCell(style, std::move(reuseIdentifier)) {
    ZUN_ASSERT_MAIN_THREAD();
    valueTf_ = std::make_shared<CellTextField>();
    valueTf_->setFont(HRResource::share()->smallFont);
    valueTf_->setReturnKeyType(UIReturnKeyType::Done);
    valueTf_->setOwnerObserver(this);
    contentView()->addSubview(valueTf_);
}

TextFieldCell::~TextFieldCell() {
    valueTf_->setOwnerObserver(nullptr);
}

void TextFieldCell::layoutSubviews() {
    TitleValueCell::layoutSubviews();
    const CGSize size = contentView()->bounds().size;
    const auto label = textLabel();
    placeTitle(*label, titleWidth);
    const double x = label->frame().origin.x + titleWidth + 3;
    valueTf_->setFrame(CGRectMake(x, (size.height - 20) / 2, size.width - x - 10, 20));
    valueTf_->setPlaceholder(valueTf_->isEnabled() ? "请在此输入" : "");
    valueTf_->setTextAlignment(NSTextAlignmentRight);
}

void TextFieldCell::setField(const std::shared_ptr<FieldObj>& field) {
    TitleValueCell::setField(field);
    if (!field) return;
    valueTf_->setText(field->textValue.value_or(""));
    valueTf_->setDataType(field->textDataType);
}

void TextFieldCell::didEndEditing(const std::shared_ptr<CellTextField>& textField) {
    if (textField != valueTf_) return;
    const auto field = this->field();
    std::string text = valueTf_->text();
    if (field && field->textDataType == TextDataTypeEmail) {
        text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
        valueTf_->setText(text);
    }
    if (field) field->textValue = text;
}

// MARK: ListCell

ListCell::ListCell(UITableViewCellStyle style, std::optional<std::string> reuseIdentifier)
    : TitleValueCell(style, std::move(reuseIdentifier)), valueBtn_(makeValueButton()) {
    ZUN_ASSERT_MAIN_THREAD();
    contentView()->addSubview(valueBtn_);
    showDisclosure = true;
}

void ListCell::setField(const std::shared_ptr<FieldObj>& field) {
    TitleValueCell::setField(field);
    if (!field) return;
    items_ = field->listItems;
    for (const auto& item : items_) {
        if (item && item->intergerValue == field->intergerValue) {
            field->textValue = item->title;
            valueBtn_->setSelected(field->intergerValue != field->unexpectedIntegerValue);
            break;
        }
    }
    valueBtn_->setTitle(field->textValue.value_or(""), UIControlStateNormal);
    if (!valueBtn_->allTargets().empty()) return;
    const std::weak_ptr<ListCell> weak = NSObject::self<ListCell>();
    valueBtn_->addTarget(NSObject::self<ListCell>(), bindWeak(weak, &ListCell::onTouchValueBtn),
                         UIControlEventTouchUpInside);
}

void ListCell::layoutSubviews() {
    TitleValueCell::layoutSubviews();
    placeValueButton(*this, *valueBtn_, titleWidth);
}

void ListCell::choose(size_t index) {
    const auto field = this->field();
    if (!field || index >= items_.size() || !items_[index]) return;
    const auto& item = items_[index];
    valueBtn_->setSelected(item->intergerValue != field->unexpectedIntegerValue);
    valueBtn_->setTitle(item->title, UIControlStateNormal);
    valueBtn_->setNeedsLayout();
    field->intergerValue = item->intergerValue;
    field->textValue = item->title;
}

void ListCell::onTouchValueBtn() {
    endFormInput(*this);
    const auto field = this->field();
    std::vector<std::string> titles;
    for (const auto& item : items_) titles.push_back(item ? item->title : std::string());
    const std::weak_ptr<ListCell> weak = NSObject::self<ListCell>();
    HRListView::showItems(titles, field ? field->title : std::string(), [weak](long row) {
        if (auto cell = weak.lock(); cell && row >= 0) cell->choose(static_cast<size_t>(row));
    });
}

void ListCell::actionSheetClickedButtonAtIndex(long index, long cancelButtonIndex) {
    if (index == cancelButtonIndex || index < 0 || static_cast<size_t>(index) >= items_.size()) return;
    if (block) block(items_[static_cast<size_t>(index)]);
    choose(static_cast<size_t>(index));
}

// MARK: DateCell

DateCell::DateCell(UITableViewCellStyle style, std::optional<std::string> reuseIdentifier)
    : TitleValueCell(style, std::move(reuseIdentifier)), valueBtn_(makeValueButton()) {
    ZUN_ASSERT_MAIN_THREAD();
    contentView()->addSubview(valueBtn_);
    showDisclosure = true;
}

void DateCell::setField(const std::shared_ptr<FieldObj>& field) {
    TitleValueCell::setField(field);
    if (!field) return;
    if (field->longlongValue != 0) {
        field->textValue = Functions::dateStringFromLongLongTime(field->longlongValue, kDayFormat);
        valueBtn_->setSelected(true);
    }
    if (const auto dateField = std::dynamic_pointer_cast<DateFieldObj>(field)) {
        minimumDate = dateField->minimumDate;
        maximumDate = dateField->maximumDate;
        initialDate = field->longlongValue != 0 ? std::optional<NSDate>(NSDate::dateWithTimeIntervalSince1970(
                                                      static_cast<double>(field->longlongValue / 1000)))
                                                : dateField->initialDate;
    }
    valueBtn_->setTitle(field->textValue.value_or(""), UIControlStateNormal);
    if (!valueBtn_->allTargets().empty()) return;
    const std::weak_ptr<DateCell> weak = NSObject::self<DateCell>();
    valueBtn_->addTarget(NSObject::self<DateCell>(), bindWeak(weak, &DateCell::onTouchValueBtn),
                         UIControlEventTouchUpInside);
}

void DateCell::layoutSubviews() {
    TitleValueCell::layoutSubviews();
    placeValueButton(*this, *valueBtn_, titleWidth);
}

void DateCell::onTouchValueBtn() {
    endFormInput(*this);
    const auto host = contextView.lock();
    if (!host || mask_) return;
    const CGSize size = host->bounds().size;
    const auto self = NSObject::self<DateCell>();
    const std::weak_ptr<DateCell> weak = self;
    mask_ = std::make_shared<UIButton>(UIButtonTypeCustom);
    mask_->setFrame(host->bounds());
    mask_->setBackgroundColor(UIColor::colorWithWhite(0, 0.2));
    mask_->addTarget(self, bindWeak(weak, &DateCell::onTouchDatePickerMask), UIControlEventTouchUpInside);
    host->addSubview(mask_);
    datePicker_ = std::make_shared<UIDatePicker>(CGRectMake(0, size.height - 160, size.width, 160));
    datePicker_->setDatePickerMode(UIDatePickerModeDate);
    datePicker_->setBackgroundColor(UIColor::whiteColor());
    datePicker_->setMinimumDate(minimumDate);
    datePicker_->setMaximumDate(maximumDate);
    if (initialDate) datePicker_->setDate(*initialDate, false);
    host->addSubview(datePicker_);
    toolbar_ = std::make_shared<UIToolbar>(CGRectMake(0, size.height - 204, size.width, 44));
    toolbar_->setItems({
        UIBarButtonItem::initWithTitle("取消", UIBarButtonItemStylePlain, self,
                                       bindWeak(weak, &DateCell::onTouchCancel)),
        UIBarButtonItem::initWithBarButtonSystemItem(UIBarButtonSystemItemFlexibleSpace, {}, nullptr),
        UIBarButtonItem::initWithTitle("完成", UIBarButtonItemStylePlain, self, bindWeak(weak, &DateCell::onTouchOK)),
    });
    if (PlatformNumberText::doubleValue(PlatformDevice::systemVersion()) <= 7) {
        toolbar_->setBackgroundImage(HRResource::createImageWithColor(HRResource::red(16, 19, 23, 1)),
                                     UIToolbarPositionAny, UIBarMetricsDefault);
    }
    host->addSubview(toolbar_);
}

void DateCell::updateValue() {
    if (!datePicker_) return;
    const NSDate date = datePicker_->date();
    const auto milliseconds = static_cast<std::int64_t>(date.timeIntervalSince1970() * 1000);
    const std::string text = Functions::dateStringFromLongLongTime(milliseconds, kDayFormat);
    valueBtn_->setSelected(true);
    valueBtn_->setTitle(text, UIControlStateNormal);
    if (block) block(date);
    if (const auto field = this->field()) {
        field->longlongValue = milliseconds;
        field->textValue = text;
    }
    valueBtn_->setNeedsLayout();
}

void DateCell::onTouchOK() {
    updateValue();
    dismiss();
}

void DateCell::onTouchCancel() {
    dismiss();
}

void DateCell::onTouchDatePickerMask() {
    dismiss();
}

void DateCell::dismiss() {
    if (mask_) mask_->removeFromSuperview();
    if (datePicker_) datePicker_->removeFromSuperview();
    if (toolbar_) toolbar_->removeFromSuperview();
    mask_.reset();
    datePicker_.reset();
    toolbar_.reset();
}

// MARK: LabelCell

LabelCell::LabelCell(UITableViewCellStyle style, std::optional<std::string> reuseIdentifier)
    : TitleValueCell(style, std::move(reuseIdentifier)) {
    ZUN_ASSERT_MAIN_THREAD();
    setBackgroundColor(UIColor::whiteColor());
    contentView()->setBackgroundColor(UIColor::whiteColor());
    const auto label = textLabel();
    label->setTextAlignment(NSTextAlignmentRight);
    valueLab_ = std::make_shared<UILabel>();
    valueLab_->setBackgroundColor(UIColor::clearColor());
    valueLab_->setFont(label->font());
    valueLab_->setTextColor(UIColor::blackColor());
    valueLab_->setNumberOfLines(0);
    contentView()->addSubview(valueLab_);
}

void LabelCell::setField(const std::shared_ptr<FieldObj>& field) {
    TitleValueCell::setField(field);
    if (!field) return;
    textLabel()->setText(field->title + "：");
    valueLab_->setText(field->textValue.value_or(""));
}

void LabelCell::layoutSubviews() {
    TitleValueCell::layoutSubviews();
    const auto content = contentView();
    content->setFrame(bounds());
    content->layer()->setCornerRadius(0);
    content->layer()->setBorderWidth(0);
    const CGSize size = content->bounds().size;
    textLabel()->setFrame(CGRectMake(10, 3, titleWidth, 20));
    valueLab_->setFrame(CGRectMake(titleWidth + 13, 3, size.width - titleWidth - 23, size.height - 6));
}

double LabelCell::heightForField(const FieldObj& field, double cellWidth, double titleWidth, double minimumHeight) {
    const double height =
        Functions::sizeForText(field.textValue.value_or(""), cellWidth - titleWidth - 23, HRResource::share()->font)
            .height +
        6;
    return std::max(minimumHeight, height);
}

// MARK: GroupHeaderCell

GroupHeaderCell::GroupHeaderCell(UITableViewCellStyle style, std::optional<std::string> reuseIdentifier)
    : ItemCell(style, std::move(reuseIdentifier)) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto theme = HRResource::share();
    setBackgroundColor(UIColor::whiteColor());
    contentView()->setBackgroundColor(UIColor::whiteColor());
    disclosureBtn_ = std::make_shared<UIButton>(UIButtonTypeCustom);
    disclosureBtn_->setBackgroundColor(UIColor::whiteColor());
    disclosureBtn_->setImage(UIImage::imageNamed("shouqi"), UIControlStateNormal);
    disclosureBtn_->setImage(UIImage::imageNamed("xiala"), UIControlStateSelected);
    addSubview(disclosureBtn_);
    textLabel()->setFont(theme->font);
    setSelectionStyle(UITableViewCellSelectionStyleNone);
    line_ = std::make_shared<UIView>();
    line_->setBackgroundColor(theme->grayLineColor);
    contentView()->addSubview(line_);
}

void GroupHeaderCell::layoutSubviews() {
    ItemCell::layoutSubviews();
    const CGSize size = bounds().size;
    const auto image = disclosureBtn_->currentImage();
    const CGSize imageSize = image ? image->size() : CGSizeZero;
    disclosureBtn_->setFrame(CGRectMake(size.width - 10 - imageSize.width, (size.height - imageSize.height) / 2,
                                        imageSize.width, imageSize.height));
    const double indent = indentationWidth();
    const double t = hairline();
    line_->setFrame(CGRectMake(indent, size.height - t - 5, size.width - 2 * indent, t));
}

// MARK: NoDataCell

NoDataCell::NoDataCell(UITableViewCellStyle style, std::optional<std::string> reuseIdentifier)
    : ItemCell(style, std::move(reuseIdentifier)) {
    ZUN_ASSERT_MAIN_THREAD();
    setBackgroundColor(UIColor::whiteColor());
    contentView()->setBackgroundColor(UIColor::whiteColor());
    imgView_ = std::make_shared<UIImageView>(UIImage::imageNamed("kongbai"));
    contentView()->addSubview(imgView_);
}

void NoDataCell::layoutSubviews() {
    ItemCell::layoutSubviews();
    const CGSize size = contentView()->bounds().size;
    const auto image = imgView_->image();
    const CGSize imageSize = image ? image->size() : CGSizeZero;
    imgView_->setFrame(CGRectMake((size.width - imageSize.width) / 2, (size.height - imageSize.height) / 2,
                                  imageSize.width, imageSize.height));
}

void bringRowIntoViewAndShake(UITableView& table, NSIndexPath indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    const CGRect rect = table.rectForRowAtIndexPath(indexPath);
    const double above = rect.origin.y - table.contentOffset().y;
    if (above < 0) {
        table.scrollToRowAtIndexPath(indexPath, UITableViewScrollPositionTop, false);
    } else if (above + rect.size.height > table.frame().size.height) {
        table.scrollToRowAtIndexPath(indexPath, UITableViewScrollPositionBottom, false);
    }
    auto cell = table.cellForRowAtIndexPath(indexPath);
    if (!cell) {
        table.layoutIfNeeded();
        cell = table.cellForRowAtIndexPath(indexPath);
    }
    if (auto row = std::dynamic_pointer_cast<TitleValueCell>(cell)) row->shake();
}
