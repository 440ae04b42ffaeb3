#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UITableViewCell.h"
#include "Sections/Recruitment/ViewController/BaseVC.h"

class MessageObj;
class PersonalInts;
class UIImageView;
class UILabel;
class UIRefreshControl;
class noDataTipsView;

// A row of the message list: "系统消息" over the message's position, the
// sending time ("MM-dd HH:mm") at the right.
class MessageCell : public UITableViewCell {
public:
    MessageCell(UITableViewCellStyle style, std::optional<std::string> reuseIdentifier);

    void setType(std::string type);
    void setTitle(std::string title);
    void setSendTime(std::int64_t milliseconds);
    std::int64_t sendTime() const { return sendTime_; }
    const std::shared_ptr<UIView>& topLine() const { return topLine_; }
    const std::shared_ptr<UIView>& bottomLine() const { return bottomLine_; }
    const std::shared_ptr<UILabel>& time() const { return time_; }
    void layoutSubviews() override;

private:
    std::int64_t sendTime_ = 0;
    std::shared_ptr<UIView> topLine_;
    std::shared_ptr<UIView> bottomLine_;
    std::shared_ptr<UILabel> time_;
};

// "我的消息": the recruitment server's messages for the user, one row each in
// the server's order; a tap opens the message page. A failed or empty load
// shows only the placeholder, without a message. Read-only. Main thread
// only.
class messagesVC : public BaseVC, public UITableViewDataSource, public UITableViewDelegate {
public:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void onRefreshControlValueChanged();

    // None before the first answer and after a failed or empty one.
    const std::optional<std::vector<std::shared_ptr<MessageObj>>>& messges() const { return messges_; }
    const std::shared_ptr<UITableView>& tableview() const { return tableview_; }
    const std::shared_ptr<noDataTipsView>& noDataTips() const { return noDataTips_; }
    const std::shared_ptr<UIRefreshControl>& refreshControl() const { return refreshControl_; }

    NSInteger numberOfRowsInSection(UITableView& tableView, NSInteger section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    bool canEditRowAtIndexPath(UITableView&, NSIndexPath) override { return false; }
    CGFloat heightForRowAtIndexPath(UITableView&, NSIndexPath) override { return 70; }
    void didSelectRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;

private:
    void load(bool withHUD);

    std::shared_ptr<PersonalInts> ints_;
    std::optional<std::vector<std::shared_ptr<MessageObj>>> messges_;
    std::shared_ptr<UITableView> tableview_;
    std::shared_ptr<noDataTipsView> noDataTips_;
    std::shared_ptr<UIRefreshControl> refreshControl_;
};

// The one row of a message page: the sending time in a grey capsule, the
// icon, and the message's HTML text in a bubble ("kuang") 5 points larger
// than the text on every side.
class ServiceMessageCell : public UITableViewCell {
public:
    ServiceMessageCell(UITableViewCellStyle style, std::optional<std::string> reuseIdentifier);

    // The row's height for a message and a cell width: the text's height + 75.
    static CGFloat heightWithMessage(const std::shared_ptr<MessageObj>& message, CGFloat cellWidth);

    const std::shared_ptr<MessageObj>& message() const { return message_; }
    void setMessage(std::shared_ptr<MessageObj> message);
    const std::shared_ptr<UIImageView>& portraitView() const { return portraitView_; }
    const std::shared_ptr<UIImageView>& contentBackground() const { return contentBackground_; }
    const std::shared_ptr<UILabel>& contentLabel() const { return contentLabel_; }
    const std::shared_ptr<UILabel>& timeLabel() const { return timeLabel_; }
    void layoutSubviews() override;

private:
    std::shared_ptr<MessageObj> message_;
    std::shared_ptr<UIImageView> portraitView_;
    std::shared_ptr<UIImageView> contentBackground_;
    std::shared_ptr<UILabel> contentLabel_;
    std::shared_ptr<UILabel> timeLabel_;
};

// "消息详情": one message, as a bubble under its sending time. Loads nothing.
// Main thread only.
class messageVC : public BaseVC, public UITableViewDataSource, public UITableViewDelegate {
public:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    const std::shared_ptr<MessageObj>& message() const { return message_; }
    void setMessage(std::shared_ptr<MessageObj> message) { message_ = std::move(message); }
    const std::shared_ptr<UITableView>& tableView() const { return tableView_; }

    NSInteger numberOfRowsInSection(UITableView&, NSInteger) override { return 1; }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    bool canEditRowAtIndexPath(UITableView&, NSIndexPath) override { return false; }
    CGFloat heightForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;

private:
    std::shared_ptr<MessageObj> message_;
    std::shared_ptr<UITableView> tableView_;
};
