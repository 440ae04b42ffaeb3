#pragma once

#include <memory>
#include <optional>
#include <string>

#include "General/Base/HTTP/ZUNBaseModel.h"
#include "General/Lists/RemoteParameters/ZUNRemoteParamChoiceModel.h"
#include "Platform/Foundation/NSRange.h"
#include "Platform/UIKit/NSIndexPath.h"

// One server-described filter parameter. JSON: {"name": …, "style": …,
// "current": …, "choices": [...]}, every key optional.
//
// style: "horizontal" (a tab bar), "grid" or "dropdown" (a panel under a bar
// button); any other style shows nothing. current: the value of one choice or
// of one sub-choice; absent while nothing is chosen.
//
// Copies are deep (choices included); equality is by value. Main thread.
class ZUNRemoteParamItemModel : public ZUNBaseModel {
public:
    ZUNRemoteParamItemModel() = default;
    ZUNRemoteParamItemModel(const ZUNRemoteParamItemModel& other);
    ~ZUNRemoteParamItemModel() override;

    static constexpr const char* kStyleHorizontal = "horizontal";
    static constexpr const char* kStyleGrid = "grid";
    static constexpr const char* kStyleDropdown = "dropdown";

    std::optional<std::string> name;
    ZUNRemoteParamChoices choices;
    std::optional<std::string> style;
    std::optional<std::string> current;

    // Where current is: section = the choice, row = the sub-choice inside it
    // (NSNotFound when the choice itself matches). A choice matches when its
    // value equals current (or both are absent); the first match in order
    // wins, a choice's sub-choices searched before the next choice. Section
    // NSNotFound when nothing matches.
    NSIndexPath currentIndexPath() const;
    // display of the choice at currentIndexPath; none when there is none.
    std::optional<std::string> currentDisplay() const;
    // titleDisplay of that choice, else its display; none when there is none.
    std::optional<std::string> currentTitleDisplay() const;
    // True when both current values are equal or both absent.
    bool sameParam(const ZUNRemoteParamItemModel& other) const;

    // A deep copy.
    std::shared_ptr<ZUNRemoteParamItemModel> copyItem() const;

    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }

private:
    std::shared_ptr<ZUNRemoteParamChoiceModel> currentChoice() const;
};

using ZUNRemoteParamItems = std::vector<std::shared_ptr<ZUNRemoteParamItemModel>>;

// Element-by-element deep copies (null elements stay null).
ZUNRemoteParamItems ZUNCopyRemoteParamItems(const ZUNRemoteParamItems& items);
// Reads a JSON array of parameter objects, leaving out what is no object.
JSONTransformer<ZUNRemoteParamItems> ZUNRemoteParamItemArrayTransformer();
// The NSNotFound of an index path's parts.
inline constexpr NSInteger ZUNIndexNotFound = static_cast<NSInteger>(NSNotFound);
