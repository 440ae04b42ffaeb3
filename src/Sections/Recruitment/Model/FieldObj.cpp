#include "Sections/Recruitment/Model/FieldObj.h"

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
