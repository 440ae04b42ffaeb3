#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/UIKit/UITextField.h"
#include "Platform/UIKit/UITextView.h"

class CellTextField;
class CellTextView;
class InputTableView;

// Followers of a form text field's editing; both optional.
class TextFieldObserver {
public:
    virtual ~TextFieldObserver() = default;
    virtual void willBeginEditing(const std::shared_ptr<CellTextField>&) {}
    virtual void didEndEditing(const std::shared_ptr<CellTextField>&) {}
};

// The delegate a CellTextField owns: tells the observers (in the order they
// were added) that editing begins, makes the field the form table's focused
// input, turns the return key into the table's finishInput, lets checkBlock
// veto the end of editing, and after it tells the observers, then
// updateBlock with the text.
class TextFieldDelegateImpl : public UITextFieldDelegate {
public:
    std::weak_ptr<CellTextField> cellTf;

    bool textFieldShouldBeginEditing(const std::shared_ptr<UITextField>& field) override;
    void textFieldDidBeginEditing(const std::shared_ptr<UITextField>& field) override;
    bool textFieldShouldReturn(const std::shared_ptr<UITextField>& field) override;
    bool textFieldShouldEndEditing(const std::shared_ptr<UITextField>& field) override;
    void textFieldDidEndEditing(const std::shared_ptr<UITextField>& field) override;
};

// The single-line text field of the form rows. Moving into a superview gives
// it a clear background, the system font of 14 points, black text, the
// placeholder "必填" when mustInput is set and the field enabled (else
// empty), and makes its own delegate object its delegate again (replacing
// any other). dataType sets the keyboard: 1 number pad, 2 e-mail, 3 phone pad
// (secure entry off for the three), 4 secure entry on the default keyboard;
// other codes change neither. Nothing is limited or checked while the user
// types; checkData runs only when a caller asks.
//
// Observers are held weakly: the cell that observes its own field owns it,
// and a strong list would keep both alive for ever. An object is added once.
// Main thread only.
class CellTextField : public UITextField {
public:
    CellTextField();
    explicit CellTextField(CGRect frame);

    void didMoveToSuperview() override;

    bool mustInput() const { return mustInput_; }
    void setMustInput(bool mustInput);
    std::int32_t dataType() const { return dataType_; }
    void setDataType(std::int32_t dataType);

    void addObserver(const std::shared_ptr<TextFieldObserver>& observer);
    // The row that holds the field, told before every other observer. The
    // owner clears it before it goes (it owns the field, so the field never
    // outlives it while the pointer is set).
    void setOwnerObserver(TextFieldObserver* owner) { ownerObserver_ = owner; }
    TextFieldObserver* ownerObserver() const { return ownerObserver_; }
    // The live observers, in the order they were added.
    std::vector<std::shared_ptr<TextFieldObserver>> observers() const;

    std::shared_ptr<InputTableView> tableView() const { return tableView_.lock(); }
    void setTableView(const std::shared_ptr<InputTableView>& table) { tableView_ = table; }
    const std::shared_ptr<TextFieldDelegateImpl>& delegateImpl() const { return delegateImpl_; }

    // Consulted when editing is about to end: false keeps the focus.
    std::function<bool(const std::string& text)> checkBlock;
    // Told the text after editing ended.
    std::function<void(const std::string& text)> updateBlock;

    // Code 3: a mobile number; code 2: an e-mail address; other codes pass.
    // A failure shows the failure tip ("请输入格式正确的手机号码" or
    // "请输入格式正确的邮箱地址") and answers false.
    bool checkData();
    static bool isValidateMobile(std::string_view text);
    static bool isValidateEmail(std::string_view text);

private:
    void updatePlaceholder();

    std::vector<std::weak_ptr<TextFieldObserver>> observers_;
    TextFieldObserver* ownerObserver_ = nullptr;
    std::shared_ptr<TextFieldDelegateImpl> delegateImpl_;
    std::weak_ptr<InputTableView> tableView_;
    bool mustInput_ = false;
    std::int32_t dataType_ = 0;
};

// Followers of a form text view; both optional.
class TextViewObserver {
public:
    virtual ~TextViewObserver() = default;
    virtual void textViewDidBeginEditing(const std::shared_ptr<CellTextView>&) {}
    virtual void textViewDidEndEditing(const std::shared_ptr<CellTextView>&) {}
};

// The text view's delegate: the start of editing makes the view the form
// table's focused input, then tells the observer; the end tells the observer.
class TextViewDelegateImpl : public UITextViewDelegate {
public:
    std::weak_ptr<CellTextView> cellTv;

    void textViewDidBeginEditing(const std::shared_ptr<UITextView>& view) override;
    void textViewDidEndEditing(const std::shared_ptr<UITextView>& view) override;
};

// The multi-line text view of the form rows: moving into a superview gives it
// a clear background, the system font of 14 points and black text, and its
// delegate object (made then, once). One observer, held weakly (it is usually
// the cell that owns the view). Main thread only.
class CellTextView : public UITextView {
public:
    CellTextView();
    explicit CellTextView(CGRect frame);

    void didMoveToSuperview() override;

    std::weak_ptr<TextViewObserver> observer;
    std::shared_ptr<InputTableView> tableView() const { return tableView_.lock(); }
    void setTableView(const std::shared_ptr<InputTableView>& table) { tableView_ = table; }
    const std::shared_ptr<TextViewDelegateImpl>& delegateImpl() const { return delegateImpl_; }

private:
    std::shared_ptr<TextViewDelegateImpl> delegateImpl_;
    std::weak_ptr<InputTableView> tableView_;
};
