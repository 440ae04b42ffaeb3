#include "Support/HTTP/HTTPSecurityPolicy.h"

std::shared_ptr<HTTPSecurityPolicy> HTTPSecurityPolicy::defaultPolicy() {
    return std::make_shared<HTTPSecurityPolicy>();
}
