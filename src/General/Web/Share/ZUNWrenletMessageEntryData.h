#pragma once
#include "General/Web/Share/ZUNShareBaseModel.h"

// The entry payload a chat card carries: the base payload's title, content
// and icon, the card's "style" and the "entry" its tap opens. Its JSON keys
// are "title", "content", "icon", "style", "entry".
class ZUNWrenletMessageEntryData : public ZUNShareBaseModel {
public:
    Json style;
    Json entry;

    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }
};
