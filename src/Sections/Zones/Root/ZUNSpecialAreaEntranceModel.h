#pragma once

#include <memory>
#include <optional>
#include <string>

#include "General/Base/HTTP/ZUNBaseModel.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/NSURL.h"

class UIColor;

// One entrance tile of a zone's root page, as the zone description's
// "entrances" sends it. "mini_icon" and "background_color" count only as
// non-empty texts (anything else gives none); the colour is a hex text of six
// digits, with or without "#", and a text that is no such colour gives none.
class ZUNSpecialAreaEntranceModel : public ZUNBaseModel {
public:
    std::optional<NSURL> iconURL;          // "mini_icon"
    std::optional<std::string> colorText;  // "background_color", as sent (non-empty texts only)
    std::optional<std::string> name;       // "name": the tile's title
    Json entry;                            // "entry": what a tap opens; an object, else null
    std::optional<std::string> type;       // "type"

    // The tile's colour from colorText; none without one.
    std::shared_ptr<UIColor> color() const;

    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }
};
