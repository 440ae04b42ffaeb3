#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "Platform/Foundation/NSDate.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UITableViewCell.h"
#include "Sections/Recruitment/View/CellTextField.h"

class FieldObj;
class ListItemObj;
class ResumeButton;
class UIButton;
class UIDatePicker;
class UIImageView;
class UILabel;
class UIToolbar;

// The cells of the recruitment forms, lists and previews. Every cell runs on
// the main thread only. Lengths: t is AppInfo borderWidth (the hairline).

// Base row: a top line (shown only on the first row) and a bottom line
// (from the text label's x, or from 0 on the last row or while the label has
// no frame; callers show or hide it), both in the theme's line grey, and an
// optional disclosure arrow ("disclosure", 8 × 12.5, 12 points from the right).
class ItemCell : public UITableViewCell {
public:
    ItemCell(UITableViewCellStyle style, std::optional<std::string> reuseIdentifier);

    const std::shared_ptr<UIView>& topLine() const { return topLine_; }
    const std::shared_ptr<UIView>& bottomLine() const { return bottomLine_; }
    double bottomLineX = 0;
    bool isFirstRow = false;
    bool isLastRow = false;
    bool showDisclosure = false;
    // Null until showDisclosure first lays one out.
    const std::shared_ptr<UIImageView>& disclosureView() const { return disclosure_; }

    void layoutSubviews() override;

protected:
    // bottomLineX for the label's current frame.
    double lineStart();

private:
    std::shared_ptr<UIView> topLine_;
    std::shared_ptr<UIView> bottomLine_;
    std::shared_ptr<UIImageView> disclosure_;
};

// A titled form row bound to one field (held weakly: the owner's groups hold
// it). The first binding records the field's value (text for kind 0, the
// list value for kind 2, the date for kind 3, nothing otherwise); valueChanged
// compares the field with that record. A required field shows a red "*".
// unmakeInset false turns the content view into an inset card (10 and 2.5
// points, white, corner radius 3, hairline border).
class TitleValueCell : public ItemCell {
public:
    TitleValueCell(UITableViewCellStyle style, std::optional<std::string> reuseIdentifier);

    virtual void setField(const std::shared_ptr<FieldObj>& field);
    // Binds the field as a first binding: its value now is the one
    // valueChanged compares with (for values the owner filled in later).
    void rebindField(const std::shared_ptr<FieldObj>& field) {
        bound_ = false;
        setField(field);
    }
    std::shared_ptr<FieldObj> field() const { return field_.lock(); }
    bool valueChanged() const;
    // Flashes the row (0.3 s to half-transparent blue in "corvaneGame", red
    // elsewhere, 0.3 s back) to point at a missing or wrong value.
    void shake();

    const std::shared_ptr<UILabel>& asteriskLab() const { return asteriskLab_; }
    double titleWidth = 80;
    bool unmakeInset = true;

    void layoutSubviews() override;

private:
    std::weak_ptr<FieldObj> field_;
    bool bound_ = false;
    std::optional<std::variant<std::string, std::int64_t>> originalValue_;
    std::shared_ptr<UILabel> asteriskLab_;
};

// A text row: the field's textValue in a right-aligned CellTextField after the
// title ("请在此输入" while enabled). The field takes the text when editing
// ends, without blanks for an e-mail address (data type 2).
class TextFieldCell : public TitleValueCell, public TextFieldObserver {
public:
    TextFieldCell(UITableViewCellStyle style, std::optional<std::string> reuseIdentifier);
    ~TextFieldCell() override;

    const std::shared_ptr<CellTextField>& valueTf() const { return valueTf_; }
    void setField(const std::shared_ptr<FieldObj>& field) override;
    void didEndEditing(const std::shared_ptr<CellTextField>& textField) override;
    void layoutSubviews() override;

private:
    std::shared_ptr<CellTextField> valueTf_;
};

// A choice row: a value button showing the title of the field's chosen item
// (grey while unset, black once a real choice is made); a tap ends the
// form's input and opens HRListView "请选择<title>" over the app window.
class ListCell : public TitleValueCell {
public:
    ListCell(UITableViewCellStyle style, std::optional<std::string> reuseIdentifier);

    const std::shared_ptr<ResumeButton>& valueBtn() const { return valueBtn_; }
    void setField(const std::shared_ptr<FieldObj>& field) override;
    // Accepted, not used: the list opens over the app window.
    std::weak_ptr<UIView> contextView;
    // Told the item chosen in an action sheet.
    std::function<void(const std::shared_ptr<ListItemObj>&)> block;

    void onTouchValueBtn();
    // An action sheet's answer: the cancel button changes nothing.
    void actionSheetClickedButtonAtIndex(long index, long cancelButtonIndex);
    void layoutSubviews() override;

private:
    void choose(size_t index);

    std::vector<std::shared_ptr<ListItemObj>> items_;
    std::shared_ptr<ResumeButton> valueBtn_;
};

// A date row: the field's date as "yyyy-MM-dd" (or its textValue); a tap ends
// the form's input and opens, in contextView (nothing without one), a mask,
// a date picker (date mode, within the field's bounds, at its date or initial
// date) and a toolbar "取消" / "完成". "完成" stores the picked moment as whole
// milliseconds and the text; "取消" and the mask only close.
class DateCell : public TitleValueCell {
public:
    DateCell(UITableViewCellStyle style, std::optional<std::string> reuseIdentifier);

    const std::shared_ptr<ResumeButton>& valueBtn() const { return valueBtn_; }
    void setField(const std::shared_ptr<FieldObj>& field) override;
    std::weak_ptr<UIView> contextView;
    std::function<void(NSDate)> block;
    std::optional<NSDate> minimumDate;
    std::optional<NSDate> maximumDate;
    std::optional<NSDate> initialDate;

    // While the picker is open.
    const std::shared_ptr<UIButton>& maskButton() const { return mask_; }
    const std::shared_ptr<UIDatePicker>& datePicker() const { return datePicker_; }
    const std::shared_ptr<UIToolbar>& toolbar() const { return toolbar_; }

    void onTouchValueBtn();
    void onTouchOK();
    void onTouchCancel();
    void onTouchDatePickerMask();
    void onDateChange() {}
    void updateValue();
    void dismiss();
    void layoutSubviews() override;

private:
    std::shared_ptr<ResumeButton> valueBtn_;
    std::shared_ptr<UIButton> mask_;
    std::shared_ptr<UIDatePicker> datePicker_;
    std::shared_ptr<UIToolbar> toolbar_;
};

// A read-only row: "<title>：" and the field's textValue on as many lines as
// it needs.
class LabelCell : public TitleValueCell {
public:
    LabelCell(UITableViewCellStyle style, std::optional<std::string> reuseIdentifier);

    const std::shared_ptr<UILabel>& valueLab() const { return valueLab_; }
    void setTitleWidth(double width) { titleWidth = width; }
    void setField(const std::shared_ptr<FieldObj>& field) override;
    void layoutSubviews() override;
    // max(minimumHeight, the text's height in the theme font within
    // cellWidth − titleWidth − 23, plus 6).
    static double heightForField(const FieldObj& field, double cellWidth, double titleWidth, double minimumHeight);

private:
    std::shared_ptr<UILabel> valueLab_;
};

// Points at a form row whose value failed a check: scrolls it to the top when
// its top is above the visible part of the table, else to the bottom when its
// bottom is below it (not animated), then shakes its cell.
void bringRowIntoViewAndShake(UITableView& table, NSIndexPath indexPath);

// The heading of a resume-preview group: icon, name, a collapse button
// ("shouqi", "xiala" when selected) and a line under it.
class GroupHeaderCell : public ItemCell {
public:
    GroupHeaderCell(UITableViewCellStyle style, std::optional<std::string> reuseIdentifier);
    const std::shared_ptr<UIButton>& disclosureBtn() const { return disclosureBtn_; }
    const std::shared_ptr<UIView>& line() const { return line_; }
    void layoutSubviews() override;

private:
    std::shared_ptr<UIButton> disclosureBtn_;
    std::shared_ptr<UIView> line_;
};

// The row of a group without content: the picture "kongbai" in the middle.
class NoDataCell : public ItemCell {
public:
    NoDataCell(UITableViewCellStyle style, std::optional<std::string> reuseIdentifier);
    const std::shared_ptr<UIImageView>& imgView() const { return imgView_; }
    void layoutSubviews() override;

private:
    std::shared_ptr<UIImageView> imgView_;
};
