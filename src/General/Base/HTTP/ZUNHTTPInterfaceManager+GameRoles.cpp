// The game tools: a player's game role.

#include <nlohmann/json.hpp>

#include "General/Base/HTTP/ZUNHTTPInterfaceEndpointSupport.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceManager.h"
#include "General/Base/HTTP/ZUNPathSegment.h"

std::shared_ptr<HTTPRequestOperation> ZUNHTTPInterfaceManager::gameRoleWithGameCode(const std::string& gameCode,
                                                                                    const std::string& roleId,
                                                                                    Success success, Failure failure) {
    if (ZUNEndpointRefuseEmpty(gameCode, "game code", completionQueue, success, failure)) return nullptr;
    if (ZUNEndpointRefuseEmpty(roleId, "role id", completionQueue, success, failure)) return nullptr;
    return GET("/games/" + ZUNPathSegment(gameCode) + "/roles/" + ZUNPathSegment(roleId), nullptr, std::move(success),
               std::move(failure));
}
