#pragma once
#include "Platform/Foundation/NSRange.h"

// The loading states of the find-friends cards, shared by the encounter
// manager that loads them, the page and the loading card that shows them.
enum ZUNFindFriendLoadingState : NSInteger {
    ZUNFindFriendLoadingStateIdle = 0,
    ZUNFindFriendLoadingStateLoading = 1,
    ZUNFindFriendLoadingStateFailed = 2,
    ZUNFindFriendLoadingStateFinished = 3,
};
