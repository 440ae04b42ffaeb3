#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/UIKit/UIView.h"

class UIButton;
class UIImage;
class UIImageView;
class UILabel;
class UITextView;
class UIWindow;

// The recruitment sub-app's modal message box: a dimmed view as large as the
// application delegate's window, holding a white box 250 points wide with an
// icon chosen by the type, a title, an optional sub-title and one row of
// buttons. It stays until a button or a tap outside the box answers it.
//
// Types: 0 information (no icon, "关闭"), 1 success ("tips_gou"), 2 and 3
// failure ("tips_shibai"), 4 favourite ("tips_shoucang"), 5 question
// ("tips_question"; "取消" and "确定"), any other the failure icon. Icon
// names take the suffix "_kbtr" unless AppInfo's appName is "lockpip" (never
// for unlisted types).
//
// Answers to the block, after which the tip is gone: the built-in "关闭" or
// "确定" 1, the built-in "取消" 0, custom button i i, a tap outside the box −1.
//
// One tip is on the window at a time: showing a tip first dismisses the one
// shown before (without an answer to its block), so none is left behind
// uncovered and unanswerable. Main thread only.
// The system alert the forms use for a missing input or a server's message:
// "提示", the message and "确定". Main thread only.
void showPromptAlert(const std::string& message);

class HRTipsView : public UIView {
public:
    using Block = std::function<void(long answer)>;

    // Both put the tip on the application delegate's window and return at
    // once; without a window they show nothing and return null.
    static std::shared_ptr<HRTipsView> showTips(const std::string& tips, const std::optional<std::string>& subTips,
                                                int type);
    static std::shared_ptr<HRTipsView> showTips(const std::string& tips, const std::optional<std::string>& subTips,
                                                const std::vector<std::string>& buttonTitles, int type, Block block);
    // The tip on screen, or null.
    static std::shared_ptr<HRTipsView> current();

    explicit HRTipsView(CGRect frame);

    // Takes this tip off the window (and forgets it when it is the current one).
    void dismiss();

    const std::string& tips() const { return tips_; }
    void setTips(std::string tips);
    const std::optional<std::string>& subTips() const { return subTips_; }
    void setSubTips(std::optional<std::string> subTips);
    int type() const { return type_; }
    void setType(int type);
    const std::vector<std::string>& buttonTitles() const { return buttonTitles_; }
    void setButtonTitles(std::vector<std::string> titles);
    void setBlock(Block block) { block_ = std::move(block); }
    long cancelButtonIndex = 0;
    bool showCancel = false;

    const std::shared_ptr<UIImage>& icon() const { return icon_; }
    const std::shared_ptr<UIView>& containerView() const { return containerView_; }
    const std::shared_ptr<UILabel>& tipsLab() const { return tipsLab_; }
    const std::shared_ptr<UITextView>& subTipsTv() const { return subTipsTv_; }
    const std::shared_ptr<UIView>& separator() const { return separator_; }
    const std::shared_ptr<UIButton>& okButton() const { return okButton_; }
    const std::shared_ptr<UIButton>& cancelButton() const { return cancelButton_; }
    const std::shared_ptr<UIImageView>& iconIv() const { return iconIv_; }
    const std::shared_ptr<UIView>& tapArea() const { return tapArea_; }
    // The custom button at index i (tag 10000 + i), or null.
    std::shared_ptr<UIButton> customButton(long index) const;

    // The icon's bundle name for a type and host, or nothing for type 0.
    static std::optional<std::string> iconNameForType(int type, const std::string& appName);

    void onTouchOK();
    void onTouchCancel();
    void onTouchButton(const std::shared_ptr<UIButton>& button);
    void onTapGestureRecognizer();

    void didMoveToSuperview() override;
    void layoutSubviews() override;

private:
    static std::shared_ptr<HRTipsView> show(const std::string& tips, const std::optional<std::string>& subTips,
                                            const std::vector<std::string>* buttonTitles, int type, Block* block);
    void answer(long value);
    void setUp();
    bool hasSubTips() const { return subTips_ && !subTips_->empty(); }

    std::string tips_;
    std::optional<std::string> subTips_;
    int type_ = 0;
    std::vector<std::string> buttonTitles_;
    Block block_;
    std::shared_ptr<UIImage> icon_;
    std::shared_ptr<UIView> tapArea_;
    std::shared_ptr<UIView> containerView_;
    std::shared_ptr<UILabel> tipsLab_;
    std::shared_ptr<UITextView> subTipsTv_;
    std::shared_ptr<UIView> separator_;
    std::shared_ptr<UIButton> okButton_;
    std::shared_ptr<UIButton> cancelButton_;
    std::shared_ptr<UIImageView> iconIv_;
    bool setUp_ = false;
};
