#include <nlohmann/json.hpp>

#include "Platform/Foundation/PlatformDevice.h"
#include "PlatformTest.h"
#include "Support/HTTP/HTTPRequestSerializer.h"
#include "Support/HTTP/JSONRequestSerializer.h"

class HTTPRequestSerializerTest : public PlatformTest {};

TEST_F(HTTPRequestSerializerTest, QueryStringsAreSortedFlattenedAndEscaped) {
    struct Case {
        const char* what;
        Json parameters;
        std::string query;
    };
    const std::vector<Case> cases = {
        {"keys in byte order", {{"b", "2"}, {"a", "1"}, {"B", "3"}, {"_", "4"}}, "B=3&_=4&a=1&b=2"},
        {"nested objects", {{"a", {{"b", "c"}, {"a", 1}}}}, "a%5Ba%5D=1&a%5Bb%5D=c"},
        {"arrays keep their order", {{"a", {2, 1}}}, "a%5B%5D=2&a%5B%5D=1"},
        {"objects inside arrays", {{"a", Json::array({{{"b", 1}}})}}, "a%5B%5D%5Bb%5D=1"},
        {"arrays inside arrays", {{"a", Json::array({Json::array({1})})}}, "a%5B%5D%5B%5D=1"},
        {"unicode as UTF-8 escapes", {{"名", "中文 😀"}}, "%E5%90%8D=%E4%B8%AD%E6%96%87%20%F0%9F%98%80"},
        {"reserved characters",
         {{"k", "a b&c=d+e/f?g#h:i@j!k$l'm(n)o*p,q;r[s]t%u\"v"}},
         "k=a%20b%26c%3Dd%2Be/f?g%23h%3Ai%40j%21k%24l%27m%28n%29o%2Ap%2Cq%3Br%5Bs%5Dt%25u%22v"},
        {"reserved characters in names", {{"a&b=c", "1"}}, "a%26b%3Dc=1"},
        {"unreserved characters stay", {{"-._~", "AZaz09-._~"}}, "-._~=AZaz09-._~"},
        {"null gives the name alone", {{"a", nullptr}, {"b", ""}}, "a&b="},
        {"numbers and booleans",
         {{"i", -3}, {"u", 18446744073709551615ull}, {"f", 1.5}, {"w", 2.0}, {"t", true}, {"n", false}},
         "f=1.5&i=-3&n=0&t=1&u=18446744073709551615&w=2"},
        {"empty containers give nothing", {{"a", Json::array()}, {"b", Json::object()}, {"c", "1"}}, "c=1"},
        {"no parameters", nullptr, ""},
    };
    for (const auto& c : cases) {
        NSErrorPtr error;
        EXPECT_EQ(HTTPQueryStringFromParameters(c.parameters, &error), c.query) << c.what;
        EXPECT_FALSE(error) << c.what;
    }
}

TEST_F(HTTPRequestSerializerTest, ParametersWithoutATextFormAreRefused) {
    for (const Json& parameters : {Json::array({1, 2}), Json("a=1"), Json(3), Json{{"d", Json::binary({1, 2})}}}) {
        NSErrorPtr error;
        EXPECT_FALSE(HTTPQueryStringFromParameters(parameters, &error)) << parameters.dump();
        ASSERT_TRUE(error);
        EXPECT_EQ(error->domain(), HTTPRequestSerializationErrorDomain);
        EXPECT_EQ(error->code(), HTTPRequestSerializationErrorInvalidParameters);

        error.reset();
        auto request = HTTPRequestSerializer::serializer()->requestWithMethod("POST", "http://h/p", parameters, &error);
        EXPECT_FALSE(request);
        EXPECT_TRUE(error);
    }
}

TEST_F(HTTPRequestSerializerTest, ParametersGoIntoTheQueryOrAFormBodyByMethod) {
    struct Case {
        std::string method, url;
        Json parameters;
        std::string expectedURL;
        std::optional<std::string> body;
    };
    const Json ab = {{"a", "1"}, {"b", "x y"}};
    const std::vector<Case> cases = {
        {"GET", "http://h/p", ab, "http://h/p?a=1&b=x%20y", std::nullopt},
        {"HEAD", "http://h/p", ab, "http://h/p?a=1&b=x%20y", std::nullopt},
        {"DELETE", "http://h/p", ab, "http://h/p?a=1&b=x%20y", std::nullopt},
        {"get", "http://h/p", ab, "http://h/p?a=1&b=x%20y", std::nullopt},
        {"GET", "http://h/p?z=0", ab, "http://h/p?z=0&a=1&b=x%20y", std::nullopt},
        {"GET", "http://h/p?", ab, "http://h/p?a=1&b=x%20y", std::nullopt},
        {"GET", "http://h/p#top", ab, "http://h/p?a=1&b=x%20y#top", std::nullopt},
        {"GET", "http://h/p?z=0", Json::object(), "http://h/p?z=0", std::nullopt},
        {"GET", "http://h/p", nullptr, "http://h/p", std::nullopt},
        {"POST", "http://h/p", ab, "http://h/p", "a=1&b=x%20y"},
        {"PUT", "http://h/p?z=0", ab, "http://h/p?z=0", "a=1&b=x%20y"},
        {"PATCH", "http://h/p", ab, "http://h/p", "a=1&b=x%20y"},
        {"POST", "http://h/p", Json::object(), "http://h/p", ""},
        {"POST", "http://h/p", nullptr, "http://h/p", std::nullopt},
    };
    const auto serializer = HTTPRequestSerializer::serializer();
    for (const auto& c : cases) {
        const std::string what = c.method + " " + c.url + " " + c.parameters.dump();
        NSErrorPtr error;
        const auto request = serializer->requestWithMethod(c.method, c.url, c.parameters, &error);
        ASSERT_TRUE(request) << what;
        EXPECT_FALSE(error);
        EXPECT_EQ(request->HTTPMethod(), c.method);
        EXPECT_EQ(request->URL()->absoluteString(), c.expectedURL) << what;
        if (c.body) {
            ASSERT_TRUE(request->HTTPBody()) << what;
            EXPECT_EQ(stringFromData(*request->HTTPBody()), *c.body) << what;
            EXPECT_EQ(request->valueForHTTPHeaderField("Content-Type"),
                      "application/x-www-form-urlencoded; charset=utf-8")
                << what;
        } else {
            EXPECT_FALSE(request->HTTPBody()) << what;
            EXPECT_FALSE(request->valueForHTTPHeaderField("Content-Type")) << what;
        }
    }
}

TEST_F(HTTPRequestSerializerTest, DefaultHeadersNameTheAppTheDeviceAndItsLanguages) {
    PlatformDevice::setPreferredLanguages({"en", "zh-Hant", "fr", "de", "ja", "ko", "ru"});
    const auto serializer = HTTPRequestSerializer::serializer();
    EXPECT_EQ(serializer->valueForHTTPHeaderField("User-Agent"), "ZunApp/1.0.0 (iPhone; iOS 9.3; Scale/2.00)");
    EXPECT_EQ(serializer->valueForHTTPHeaderField("Accept-Language"),
              "en;q=1, zh-Hant;q=0.9, fr;q=0.8, de;q=0.7, ja;q=0.6, ko;q=0.5");

    serializer->setValue("v1", "X-Custom");
    serializer->setValue(std::nullopt, "accept-language");
    serializer->setValue("text/plain", "Content-Type");
    NSURLRequest own(*NSURL::URLWithString("http://h/p"));
    own.setHTTPMethod("POST");
    own.setValue("mine", "x-custom");
    const auto request = serializer->requestBySerializingRequest(own, Json{{"a", "1"}});
    ASSERT_TRUE(request);
    EXPECT_EQ(request->valueForHTTPHeaderField("X-Custom"), "mine");
    EXPECT_FALSE(request->valueForHTTPHeaderField("Accept-Language"));
    EXPECT_EQ(request->valueForHTTPHeaderField("Content-Type"), "text/plain");
    EXPECT_EQ(stringFromData(*request->HTTPBody()), "a=1");
}

TEST_F(HTTPRequestSerializerTest, SettingsApplyOnlyWhenSet) {
    const auto serializer = HTTPRequestSerializer::serializer();
    auto request = serializer->requestWithMethod("GET", "http://h/", nullptr);
    EXPECT_EQ(request->cachePolicy(), NSURLRequestUseProtocolCachePolicy);
    EXPECT_EQ(request->timeoutInterval(), 60);
    serializer->setCachePolicy(NSURLRequestReloadIgnoringLocalCacheData);
    serializer->setTimeoutInterval(15);
    serializer->setHTTPShouldHandleCookies(false);
    request = serializer->requestWithMethod("GET", "http://h/", nullptr);
    EXPECT_EQ(request->cachePolicy(), NSURLRequestReloadIgnoringLocalCacheData);
    EXPECT_EQ(request->timeoutInterval(), 15);
    EXPECT_FALSE(request->HTTPShouldHandleCookies());
}

TEST_F(HTTPRequestSerializerTest, TextThatIsNotAURLGivesAnError) {
    NSErrorPtr error;
    EXPECT_FALSE(HTTPRequestSerializer::serializer()->requestWithMethod("GET", "http://h/a b", nullptr, &error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->domain(), HTTPRequestSerializationErrorDomain);
    EXPECT_EQ(error->code(), HTTPRequestSerializationErrorBadURL);
}

// A serializer that signs each request from its final form, as an app's
// pipeline does on top of the package serializer.
class SigningSerializer : public JSONRequestSerializer {
public:
    std::optional<NSURLRequest> requestBySerializingRequest(const NSURLRequest& request, const Json& parameters,
                                                            NSErrorPtr* error) const override {
        auto out = JSONRequestSerializer::requestBySerializingRequest(request, parameters, error);
        if (out) {
            const std::string body = out->HTTPBody() ? stringFromData(*out->HTTPBody()) : "";
            out->setValue(out->URL()->percentEncodedPath() + "|" + out->URL()->query().value_or("") + "|" + body,
                          "X-Signed");
        }
        return out;
    }
};

TEST_F(HTTPRequestSerializerTest, TheBuildingStepCanBeOverridden) {
    SigningSerializer serializer;
    auto request = serializer.requestWithMethod("GET", "http://h/a%20b", Json{{"q", "1 2"}});
    EXPECT_EQ(request->valueForHTTPHeaderField("X-Signed"), "/a%20b|q=1%202|");
    request = serializer.requestWithMethod("POST", "http://h/p", Json{{"q", "中"}});
    EXPECT_EQ(request->valueForHTTPHeaderField("X-Signed"), "/p||{\"q\":\"中\"}");
}

TEST_F(HTTPRequestSerializerTest, JSONSerializerWritesBodiesAndKeepsQueriesForURIMethods) {
    const auto serializer = JSONRequestSerializer::serializer();
    auto request = serializer->requestWithMethod("POST", "http://h/p", Json{{"b", {1, 2}}, {"a", "中/"}});
    ASSERT_TRUE(request);
    EXPECT_EQ(request->valueForHTTPHeaderField("Content-Type"), "application/json");
    EXPECT_EQ(stringFromData(*request->HTTPBody()), "{\"a\":\"中\\/\",\"b\":[1,2]}");

    serializer->setWritingOptions(PlatformJSONWritingEscapeNonASCII | NSJSONWritingWithoutEscapingSlashes);
    request = serializer->requestWithMethod("PUT", "http://h/p", Json::array({"中"}));
    EXPECT_EQ(stringFromData(*request->HTTPBody()), "[\"\\u4e2d\"]");

    request = serializer->requestWithMethod("DELETE", "http://h/p", Json{{"a", "1"}});
    EXPECT_EQ(request->URL()->absoluteString(), "http://h/p?a=1");
    EXPECT_FALSE(request->HTTPBody());
    EXPECT_FALSE(request->valueForHTTPHeaderField("Content-Type"));

    request = serializer->requestWithMethod("POST", "http://h/p", nullptr);
    EXPECT_FALSE(request->HTTPBody());
    EXPECT_FALSE(request->valueForHTTPHeaderField("Content-Type"));
    EXPECT_TRUE(request->valueForHTTPHeaderField("User-Agent"));

    NSErrorPtr error;
    EXPECT_FALSE(serializer->requestWithMethod("POST", "http://h/p", Json("bare"), &error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), NSPropertyListWriteInvalidError);
}
