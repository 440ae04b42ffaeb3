#pragma once
#include <memory>

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/NSObject.h"

// The rows of the account list: one entry per saved account of the current
// environment that is not a guest, in the order the store enumerates its
// accounts. An entry is an object with "username", "type", "nickname",
// "avatar" (texts, empty when the record has none), "manageMode",
// "loginMode" and "isCurrentUser" (booleans). The list is taken when the
// manager is made; removing goes through the login model, other changes of
// the store are seen by a new manager only.
//
// Main thread only.
class CorvaneCoinrailAccountListManager : public NSObject {
public:
    CorvaneCoinrailAccountListManager();

    const Json& userArray() const { return mutableUserArray_; }
    size_t count() const { return mutableUserArray_.size(); }

    // Sets the entry's "loginMode", then "isCurrentUser" of every entry of
    // the store's current account to the opposite. Indexes outside the list
    // change nothing.
    void setLoginMode(bool mode, size_t index);
    void setManageMode(bool mode);
    // The login model forgets the account, then the entry leaves the list.
    void removeUserAtIndex(size_t index);
    bool inLoginMode() const;
    bool inManageMode() const;

private:
    Json mutableUserArray_;
};
