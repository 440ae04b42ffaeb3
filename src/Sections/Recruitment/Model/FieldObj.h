#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Foundation/NSDate.h"
#include "Platform/Foundation/NSObject.h"

// The records that describe the recruitment sub-app's forms: a form is a list
// of field groups, a group a list of fields, a choice field a list of items.
// Plain data with their defaults; the screen that builds a form owns its
// records (cells hold fields weakly) and changes them in place. Main thread.

// One choice of a choice field; also the item of the option lists.
class ListItemObj : public NSObject {
public:
    static std::shared_ptr<ListItemObj> itemWithTitle(std::string title, std::int64_t intergerValue,
                                                      std::string stringValue);

    std::string title;               // shown in the list and, once chosen, in the cell
    std::int64_t intergerValue = 0;  // the value stored into the field
    std::string stringValue;         // a second value for the owner's use
};

// The kinds of field (fieldType).
enum FieldType : std::int32_t {
    FieldTypeText = 0,  // single-line text
    FieldTypeMultilineText = 1,
    FieldTypeList = 2,   // choice from listItems
    FieldTypeDate = 3,   // a DateFieldObj
    FieldTypeLabel = 4,  // read-only title and value
    FieldTypeSeparator = 5,
    FieldTypeAttachment = 6,
    FieldTypeNoData = 8,  // placeholder row of a group without data
};

// The kinds of text of a text field (textDataType).
enum TextDataType : std::int32_t {
    TextDataTypePlain = 0,
    TextDataTypeNumber = 1,    // number pad
    TextDataTypeEmail = 2,     // e-mail keyboard; spaces removed when editing ends
    TextDataTypeMobile = 3,    // phone pad
    TextDataTypePassword = 4,  // secure entry
};

// The value of intergerValue and unexpectedIntegerValue of a new field.
inline constexpr std::int64_t kFieldUnsetInteger = -9999;

// One field of a form. Conventions every owner keeps:
// - a choice field is answered when intergerValue differs from
//   unexpectedIntegerValue (both -9999 at first);
// - a date field is answered when longlongValue is not 0;
// - a text field is answered when textValue is not empty;
// - maxTextValueLength counts UTF-16 units and is compared unsigned, so -1
//   never limits.
class FieldObj : public NSObject {
public:
    // A separator row (fieldType 5), otherwise the defaults.
    static std::shared_ptr<FieldObj> separatorField();

    std::string Id;
    std::string key;    // the name the owner sends the value under
    std::string title;  // the label, also the heading of the choice list
    std::int32_t fieldType = FieldTypeText;
    std::int32_t textDataType = TextDataTypePlain;
    std::optional<std::string> textValue;
    std::int64_t intergerValue = kFieldUnsetInteger;
    std::int64_t unexpectedIntegerValue = kFieldUnsetInteger;
    std::int64_t longlongValue = 0;  // milliseconds since 1970 (UTC); 0: no date
    std::optional<NSDate> dateValue;
    std::vector<std::shared_ptr<ListItemObj>> listItems;
    std::int64_t maxTextValueLength = -1;
    bool mustInput = false;

    // The answered-conditions above.
    bool hasChoice() const { return intergerValue != unexpectedIntegerValue; }
    bool hasDate() const { return longlongValue != 0; }
    bool hasText() const { return textValue && !textValue->empty(); }
    // Whether a text of that many UTF-16 units fits maxTextValueLength.
    bool fitsLength(std::uint64_t utf16Units) const {
        return utf16Units <= static_cast<std::uint64_t>(maxTextValueLength);
    }
};

// What is wrong with a text field's value, checked in this order: a required
// field left empty; a text longer than maxTextValueLength; a mobile number or
// e-mail address that was typed (or is required) and is not one. The last two
// first remove every space and keep the text without them in the field.
enum class TextFieldProblem { None, Missing, TooLong, Mobile, Email };
TextFieldProblem checkTextField(FieldObj& field);

// A date field with the date picker's bounds.
class DateFieldObj : public FieldObj {
public:
    std::optional<NSDate> minimumDate = NSDate::dateWithTimeIntervalSince1970(0);
    std::optional<NSDate> maximumDate;
    std::optional<NSDate> initialDate;  // shown while the field has no date
};

// One section of a form.
class FieldGroupObj : public NSObject {
public:
    std::string name;  // the heading
    std::string icon;  // the image shown before the heading
    // The section's fields in display order.
    std::vector<std::shared_ptr<FieldObj>> fields;
    // The list last given to setFields(): an owner that collapses the section
    // empties fields and restores it from here.
    std::optional<std::vector<std::shared_ptr<FieldObj>>> tempFields;

    void setFields(std::vector<std::shared_ptr<FieldObj>> newFields) {
        tempFields = newFields;
        fields = std::move(newFields);
    }
};
