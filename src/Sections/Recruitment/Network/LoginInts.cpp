/*
 * Opens and closes the session on the recruitment server. A login reply without an error fills the
 * shared login user in AppInfo, whose token PersonalInts later sends with its favourites requests.
 * Logging out only reports the outcome to the block.
 */
#include "Sections/Recruitment/Network/LoginInts.h"

#include <nlohmann/json.hpp>

#include "General/Additions/NSString+MD5.h"
#include "Sections/Recruitment/Foundation/AppInfo.h"
#include "Sections/Recruitment/Foundation/LoginUser.h"
#include "Sections/Recruitment/Foundation/NSDictionary+Extension.h"

void LoginInts::asyncLoginWithAccount(const std::optional<std::string>& account,
                                      const std::optional<std::string>& password, Block block) const {
    if (!account || !password) return;
    // The handler takes its own copy of the account, because the reply arrives after this call has
    // returned and the caller's text may be gone by then.
    post(
        "/getSession.api", Json{{"username", *account}, {"password", MD5Digest(*password)}},
        [block, account = *account](const Reply& reply) {
            if (reply.error) {
                if (block) block(false, reply.desc);
                return;
            }
            // The values are stored before the block runs and whether or not there is one, so the
            // block can already send requests that need the token.
            const auto user = AppInfo::share()->loginUser();
            user->session = stringForKey(reply.data, "jsessionid");
            user->token = stringForKey(dictionaryForKey(reply.data, "bean"), "token");
            user->account = account;
            if (block) block(true, std::nullopt);
        },
        [block](const std::string& failure) {
            if (block) block(false, failure);
        });
}

void LoginInts::asyncLogoutWithBlock(Block block) const {
    post(
        "/logout.api", Json(),
        [block](const Reply& reply) {
            if (!block) return;
            if (reply.error) return block(false, reply.desc);
            block(true, std::nullopt);
        },
        [block](const std::string& failure) {
            if (block) block(false, failure);
        });
}
