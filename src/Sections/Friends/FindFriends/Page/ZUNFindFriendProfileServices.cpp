#include "Sections/Friends/FindFriends/Page/ZUNFindFriendProfileServices.h"

ZUNFindFriendProfileServices& ZUNFindFriendProfileServices::shared() {
    static ZUNFindFriendProfileServices services;
    return services;
}
