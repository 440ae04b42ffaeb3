/*
 * Builds choice items and separator rows, and checks a text field's value before it is used. The
 * check may also rewrite the field's text, so callers should read textValue after it and not
 * before.
 */
#include "Sections/Recruitment/Model/FieldObj.h"

#include <algorithm>

#include "Platform/Foundation/NSStringUnicode.h"
#include "Sections/Recruitment/Foundation/Functions.h"

std::shared_ptr<ListItemObj> ListItemObj::itemWithTitle(std::string title, std::int64_t intergerValue,
                                                        std::string stringValue) {
    auto item = std::make_shared<ListItemObj>();
    item->title = std::move(title);
    item->intergerValue = intergerValue;
    item->stringValue = std::move(stringValue);
    return item;
}

std::shared_ptr<FieldObj> FieldObj::separatorField() {
    auto field = std::make_shared<FieldObj>();
    field->fieldType = FieldTypeSeparator;
    return field;
}

TextFieldProblem checkTextField(FieldObj& field) {
    std::string value = field.textValue.value_or("");
    if (field.mustInput && value.empty()) return TextFieldProblem::Missing;
    // Measured before spaces are removed: with a limit of 11, an 11-digit number typed with two
    // spaces counts 13 and is TooLong.
    if (!field.fitsLength(utf16Length(value))) return TextFieldProblem::TooLong;
    if (field.textDataType != TextDataTypeMobile && field.textDataType != TextDataTypeEmail) {
        return TextFieldProblem::None;
    }
    value.erase(std::remove(value.begin(), value.end(), ' '), value.end());
    // Stored before the format checks, so the field loses its spaces even when the result is
    // Mobile or Email. A required value of spaces alone passes the Missing test above, becomes
    // empty here and goes on to the format check.
    field.textValue = value;
    // An optional one left empty is not checked: nothing typed can be wrong.
    if (value.empty() && !field.mustInput) return TextFieldProblem::None;
    if (field.textDataType == TextDataTypeMobile && !Functions::isMobile(value)) return TextFieldProblem::Mobile;
    if (field.textDataType == TextDataTypeEmail && !Functions::isEmailAddress(value)) return TextFieldProblem::Email;
    return TextFieldProblem::None;
}
