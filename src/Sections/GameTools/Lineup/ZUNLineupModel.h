#pragma once
// The published line-up shared by the lists and detail pages of every game
// tool, and the cached heights of the list cell that shows it. Each tool
// derives its own record and fills the three hooks (descriptionString-
// Attributes, createHeroFormModel, createLineupCellFrameModelWithWidth).
//
// Mapping follows the base model: a missing key leaves the field empty, 0 or
// false; JSON null reads as the empty value; a value of another kind fails
// the record (the lists leave such elements out). Fields marked "not read" are
// filled by the app. Times are server seconds since 1970.
//
// A record is one mutable object shared by the list row that shows it, the
// row's operation bar and a detail page opened from the row. Built and read
// on the main thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "General/Base/HTTP/ZUNBaseModel.h"
#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/CoreText/NSAttributeValue.h"
#include "Platform/Foundation/Json.h"

class NSAttributedString;
class UIFont;
class ZUNHeroFormModel;
class ZUNKDLWLineupStyleSheet;
class ZUNShareWebPageModel;
class ZUNUserInfoModel;

// The cached layout of a line-up row for the last width it was computed for.
// Never read from JSON.
class ZUNLineupCellFrameModel : public ZUNBaseModel {
public:
    std::uint64_t displayMode = 0;               // 0 the description collapsed (a new layout), 1 shown in full
    double textViewHeight = 0;                   // the collapsed description
    double cellHeight = 0;                       // the row while collapsed
    double fullTextViewHeight = 0;               // the whole description
    double fullCellHeight = 0;                   // the row while expanded
    double lineupViewHeight = 0;                 // side of the square formation view
    double fullCellHeightWithShowAllSkills = 0;  // for cells that can also show every skill (0 in KDLW)

    // The row height in the present mode: cellHeight in mode 0, else fullCellHeight.
    double rowHeight() const { return displayMode == 0 ? cellHeight : fullCellHeight; }

    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }
};

// Kinds of line-up (type), set by the list that shows the record.
enum ZUNLineupType : std::uint64_t {
    ZUNLineupTypeMine = 0,    // the user's own (KDLW lists)
    ZUNLineupTypeSystem = 1,  // recommended ("system")
    ZUNLineupTypePlayer = 2,  // other players' (KDLW lists)
};

class ZUNLineupModel : public ZUNBaseModel {
public:
    std::string identifier;                                     // "_id"
    bool liked = false;                                         // "have_liked" (boolean, number or text)
    bool bookmarked = false;                                    // "have_bookmarked"
    bool canNotBeLiked = false;                                 // not read: the server refused this device's likes
    std::int64_t likeCount = 0;                                 // "like_count"
    std::int64_t commentCount = 0;                              // "comment_count"
    std::int64_t time = 0;                                      // "time": publish time
    std::int64_t createTime = 0;                                // "create_time"
    std::optional<std::string> timeString;                      // not read: `time` with clock time
    std::optional<std::string> simplifiedTimeString;            // not read: `time` without clock time
    std::optional<std::string> createTimeString;                // not read
    std::optional<std::string> simplifiedCreateTimeString;      // not read
    std::optional<std::string> lineupName;                      // "title"
    std::optional<std::string> lineupDesc;                      // "desc" (plain text)
    std::optional<std::string> simpleDesc;                      // not read
    std::shared_ptr<ZUNUserInfoModel> player;                   // "player": the author
    std::shared_ptr<ZUNHeroFormModel> heroFormModel;            // not read: built from `lineup`
    std::uint64_t type = ZUNLineupTypeMine;                     // not read: set by the list
    std::shared_ptr<ZUNLineupCellFrameModel> cellFrame;         // not read: heights for the last width
    std::shared_ptr<ZUNShareWebPageModel> shareData;            // "share_data" (an object that does not map: none)
    std::shared_ptr<NSAttributedString> attributedDescription;  // not read: `lineupDesc` with the game's attributes
    std::shared_ptr<UIFont> descriptionLabelFont;               // not read

    ZUNLineupModel() = default;
    ZUNLineupModel(const ZUNLineupModel&) = default;
    ~ZUNLineupModel() override;

    // "lineup": the published slots {"id", "pos"} exactly as received (an
    // array; anything else reads as none).
    const Json& lineup() const { return lineup_; }
    // Stores the array, then builds heroFormModel: a new model from
    // createHeroFormModel given, in order, the slots whose "pos" is not 0
    // (a missing "pos" counts as 0). Without a game hook heroFormModel is none.
    void setLineup(const Json& lineup);

    // The layout through createLineupCellFrameModelWithWidth (which stores it
    // in cellFrame), then the four time strings from `time` and `createTime`.
    void calculateFrameWithWidth(CGFloat width);

    // The shared line-up style sheet.
    static ZUNKDLWLineupStyleSheet* css();

    // Hooks of the games' records. Base: none, none, none (cellFrame untouched).
    virtual const NSAttributeDictionary* descriptionStringAttributes() const { return nullptr; }
    virtual std::shared_ptr<ZUNHeroFormModel> createHeroFormModel() const { return nullptr; }
    virtual std::shared_ptr<ZUNLineupCellFrameModel> createLineupCellFrameModelWithWidth(CGFloat width);

    void modelDidReadJSON() override;

    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }

private:
    Json lineup_;
};
