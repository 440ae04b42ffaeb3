#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/CoreGraphics/UIGeometry.h"
#include "Platform/Foundation/NSObject.h"

class UIColor;
class UIView;
class UIViewController;
class ZUNChatMessageCollectionViewCell;
class ZUNChatMessageModel;

// What a message bubble shows, by the message's display type: one manager
// per cell owns the view inside the bubble, says how large it is, how the
// bubble around it is coloured and which menu actions it offers. The base
// has neutral defaults; each content kind overrides what it shows.
//
// The class side maps display types to kinds ("text" → the text kind, …);
// a display type without a kind is shown by the text kind. Main thread only.
class ZUNChatMessageCellContentManagerBase : public NSObject {
public:
    ZUNChatMessageCellContentManagerBase();
    ~ZUNChatMessageCellContentManagerBase() override;

    std::weak_ptr<ZUNChatMessageCollectionViewCell> ownerCell;
    std::shared_ptr<ZUNChatMessageModel> currentModel;
    bool usingBubbleMask = false;
    std::shared_ptr<UIColor> messageBubbleLeftBorderColor;
    std::shared_ptr<UIColor> messageBubbleRightBorderColor;
    std::shared_ptr<UIColor> messageBubbleHighlightedColor;
    std::shared_ptr<UIColor> messageBubbleLeftColor;
    std::shared_ptr<UIColor> messageBubbleRightColor;

    // The view inside the bubble (none in the base).
    virtual std::shared_ptr<UIView> contentView() const { return nullptr; }
    // Fills the view from currentModel.
    virtual void setData() {}
    // A tap on the bubble; true when it opened something (the bubble flashes).
    virtual bool touchedFromViewController(const std::shared_ptr<UIViewController>& viewController);
    virtual CGSize currentSizeForWidth(double width);
    // Menu title → action name.
    virtual std::map<std::string, std::string> actions() const { return {}; }
    // Runs one of the actions (the cell hands its menu's choices on);
    // false for an action the kind does not have.
    virtual bool performAction(const std::string& action);

    // One content kind: how to make its manager and its class-level answers.
    struct Kind {
        std::string className;
        std::function<std::shared_ptr<ZUNChatMessageCellContentManagerBase>()> make;
        std::function<double(const ZUNChatMessageModel& model, double width)> estimatedHeightInternal;
        std::function<UIEdgeInsets(const ZUNChatMessageModel& model)> leftContentInsetForModelInternal;
    };
    // Display type → kind, for the kinds this build has.
    static const std::map<std::string, Kind>& classesForTypes();
    static std::string messageTypeForModel(const ZUNChatMessageModel& model);
    static const Kind& classForModel(const ZUNChatMessageModel& model);
    static std::shared_ptr<ZUNChatMessageCellContentManagerBase> managerForModel(const ZUNChatMessageModel& model);
    static double estimatedHeight(const ZUNChatMessageModel& model, double width);
    // The padding of a bubble whose tail is on the left (the cell mirrors it
    // for the right).
    static UIEdgeInsets leftContentInsetForModel(const ZUNChatMessageModel& model);
    static UIEdgeInsets defaultLeftContentInset();
    static const std::string& unsupportHintString();
};
