#pragma once
// A horizontal bar of equally wide action buttons (like, bookmark, comment,
// share) with short vertical lines between them and a hairline along its top,
// as the photo browser shows it under a photo. The bar shows the state of a
// ZUNCardCellOperationModel and reports taps; liking and bookmarking are done
// by the buttons themselves, and the owner keeps the model up to date and
// calls updateData. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "General/Base/HTTP/ZUNBaseModel.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/PassKey.h"
#include "Platform/UIKit/UIView.h"

class UIButton;
class ZUNStyleSheet;

// What an operation bar shows: the object its buttons act on and its like,
// bookmark and comment state. Filled by the owner; no JSON.
class ZUNCardCellOperationModel : public ZUNBaseModel {
public:
    Json identifier;         // the like and bookmark target
    std::string targetType;  // its type for likes and bookmarks
    bool liked = false;
    bool commented = false;  // kept for the owner
    bool shared = false;     // kept for the owner
    bool bookmarked = false;
    std::int64_t likeCount = 0;
    bool canNotBeLiked = false;  // kept for the owner
    std::int64_t commentCount = 0;

    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }
};

class ZUNOperationView : public UIView {
public:
    // One callback per button, in button order; each receives the tapped button.
    using Operation = std::function<void(const std::shared_ptr<UIButton>&)>;

    // Types name the buttons: "like", "bookmark", "comment"; any other text
    // makes a share button. Types, operations and the enable flags have one
    // entry per button (a missing operation does nothing, a missing flag
    // leaves the button enabled). Style 1 is the dark bar; any other value
    // the light one (and is handed to the buttons unchanged).
    static std::shared_ptr<ZUNOperationView> initWithFrame(CGRect frame,
                                                           std::shared_ptr<ZUNCardCellOperationModel> model,
                                                           const std::vector<std::string>& types,
                                                           std::vector<Operation> operations,
                                                           const std::vector<bool>& buttonEnable, std::uint8_t style);
    ZUNOperationView(PassKey<ZUNOperationView>, CGRect frame);

    const std::shared_ptr<ZUNCardCellOperationModel>& model() const { return model_; }
    void setModel(std::shared_ptr<ZUNCardCellOperationModel> model) { model_ = std::move(model); }
    const std::vector<Operation>& operations() const { return operations_; }
    ZUNStyleSheet* css() const { return css_; }
    const std::vector<std::shared_ptr<UIButton>>& buttons() const { return buttons_; }
    const std::vector<std::shared_ptr<UIView>>& separators() const { return separators_; }
    const std::shared_ptr<UIView>& hairline() const { return hairline_; }
    CGRect creationFrame() const { return creationFrame_; }

    void setupViewWithStyle(std::uint8_t style, const std::vector<std::string>& types,
                            const std::vector<bool>& buttonEnable);
    // Copies the model into the like, bookmark and comment buttons; share
    // buttons and other views are left alone.
    void updateData();
    // The ordinary layout request, then updateLayout (called on the bar).
    void setNeedsLayout();
    // Lays the separators and buttons out again over the bar's present bounds.
    void updateLayout();

private:
    void layoutForBounds(CGFloat width, CGFloat height);

    std::shared_ptr<ZUNCardCellOperationModel> model_;
    std::vector<Operation> operations_;
    ZUNStyleSheet* css_ = nullptr;
    std::vector<std::shared_ptr<UIButton>> buttons_;
    std::vector<std::shared_ptr<UIView>> separators_;
    std::shared_ptr<UIView> hairline_;
    CGRect creationFrame_{};
};
