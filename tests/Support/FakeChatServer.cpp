#include "FakeChatServer.h"

#include "TestRequirements.h"

bool requireFakeChatServer() {
    return requireTool("openssl").has_value();
}
