#include "Sections/Recruitment/Network/BaseInts.h"

#include <nlohmann/json.hpp>

#include "Sections/Recruitment/Foundation/AppInfo.h"
#include "Sections/Recruitment/Foundation/Functions.h"
#include "Sections/Recruitment/Foundation/NSDictionary+Extension.h"
#include "Sections/Recruitment/Network/HRRequestManager.h"

std::string BaseInts::host() const {
    return AppInfo::share()->host();
}

void BaseInts::post(const std::string& path, const Json& fields, ReplyBlock onReply, FailureBlock onFailure) const {
    HRRequestManager::manager()->POST(
        host() + path, fields,
        [onReply = std::move(onReply)](const std::shared_ptr<HTTPRequestOperation>&, const Json& responseObject) {
            if (!onReply) return;
            Reply reply;
            reply.object = Functions::dictionaryWithResponseObject(responseObject);
            reply.error = boolForKey(reply.object, "error");
            reply.desc = stringForKey(reply.object, "desc");
            reply.data = dictionaryForKey(reply.object, "data");
            onReply(reply);
        },
        [onFailure = std::move(onFailure)](const std::shared_ptr<HTTPRequestOperation>&, const NSErrorPtr& error) {
            if (!onFailure) return;
            // A request that could not be built keeps its own error text.
            onFailure(error ? error->localizedDescription() : std::string(HRRequestManager::kFailureText));
        });
}
