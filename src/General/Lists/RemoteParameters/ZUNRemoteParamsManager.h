#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "General/Lists/RemoteParameters/ZUNRemoteParamItemModel.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/NSObject.h"
#include "Platform/Foundation/NSRange.h"

class UIView;
class ZUNRankingListModel;
class ZUNRemoteParamsViewController;
class ZUNUISegmentedControl;

// The server-described categories and filter parameters of one list screen.
// The owner sends currentCategory and currentParams with every request of
// its list. The chosen values are remembered per category for as long as
// the manager lives: switching back to a category requests it with the
// values last used there.
//
// The manager holds the parameter selector (paramsViewController) and the
// category control (titleView); the selector works on the manager's own
// items, so a choice writes current of the item held in params. Blocks
// given to the selector and the control hold the manager weakly. Main
// thread only.
class ZUNRemoteParamsManager : public NSObject {
public:
    using Values = std::map<std::string, std::string>;

    ZUNRemoteParamsManager();
    ~ZUNRemoteParamsManager() override;

    ZUNRemoteParamChoices categories;
    std::optional<std::string> currentCategory;
    ZUNRemoteParamItems params;
    // Category key → chosen values (name → value).
    std::map<std::string, Values> storedParams;
    // True after a category switch until the user next changes a parameter.
    bool usingStoredParameter = false;
    // Whether currentParams may answer from storedParams.
    bool useStoredParameterForCategory = true;
    // Runs after every user change: the changed item, or null for a
    // category switch.
    std::function<void(const std::shared_ptr<ZUNRemoteParamItemModel>&)> paramsChangedBlock;

    // The request parameters now in force: right after a category switch the
    // values stored for the new category (none when nothing was stored or
    // there is no category key); otherwise actualCurrentParams.
    std::optional<Values> currentParams() const;
    // current of every item that has one (an empty value included), by name;
    // a later item of the same name wins.
    Values actualCurrentParams() const;
    // The non-empty values as a query: "name=value" pairs joined by "&", names
    // and values percent-escaped; "" when there are none.
    std::string currentParamsDescription() const;
    // The first category whose value equals currentCategory; NSNotFound.
    NSUInteger currentCategoryIndex() const;
    // display of that category; none when there is none.
    std::optional<std::string> currentCategoryDisplay() const;
    // Stores actualCurrentParams under a non-empty currentCategory.
    void saveCurrentParam();

    // Made and wired on first use.
    std::shared_ptr<ZUNRemoteParamsViewController> paramsViewController();
    // The category control while there are two or more categories, else null
    // (the control is made on first use and kept).
    std::shared_ptr<UIView> titleView();
    // Pushes params into the selector and rebuilds the category control.
    void reload();

    // Loads the filters of a page; false (nothing reloaded) when categories,
    // current category and params all equal the manager's.
    bool loadRankingListModel(const ZUNRankingListModel& model);
    // A flower ranking answer (any model with categories, currentCategory and
    // params): always reloads, from copies; the values of the items are
    // always live (the same as loadCategorys).
    template <typename FlowerRankingModel>
    bool loadPresentFlowerRankingListModel(const FlowerRankingModel& model) {
        return loadCategorys(model.categories, model.currentCategory, model.params);
    }
    bool loadCategorys(const ZUNRemoteParamChoices& categories, const std::optional<std::string>& currentCategory,
                       const ZUNRemoteParamItems& params);

    // The query-parameter form of currentParams (an object of strings; null
    // when there are none).
    Json currentParamsJSON() const;

private:
    std::shared_ptr<ZUNUISegmentedControl> makeTitleView();

    std::shared_ptr<ZUNRemoteParamsViewController> paramsViewController_;
    std::shared_ptr<ZUNUISegmentedControl> titleView_;
};
