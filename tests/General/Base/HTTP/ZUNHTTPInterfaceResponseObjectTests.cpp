/*
 * Checks how a JSON envelope or a transport error becomes a success or a failure response object.
 * Envelopes go through the base class's responseObjectWithOperation(), which chooses the subclass,
 * and the tests find out the kind with a dynamic cast; errors go straight to the failure class. No
 * server is involved: operations are made but never started, and many cases pass none at all.
 */
#include "General/Base/HTTP/ZUNHTTPInterfaceResponseObject.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "General/Base/HTTP/ZUNHTTPInterfaceFailureResponseObject.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceSuccessResponseObject.h"
#include "Support/HTTP/HTTPRequestOperation.h"

namespace {

// A null object gives false here and in isFailure(), so neither helper takes it for one of the two
// kinds.
bool isSuccess(const std::shared_ptr<ZUNHTTPInterfaceResponseObject>& object) {
    return std::dynamic_pointer_cast<ZUNHTTPInterfaceSuccessResponseObject>(object) != nullptr;
}
bool isFailure(const std::shared_ptr<ZUNHTTPInterfaceResponseObject>& object) {
    return std::dynamic_pointer_cast<ZUNHTTPInterfaceFailureResponseObject>(object) != nullptr;
}

// Only the exact text "ok" makes a success: "OK" and "ok " are failures that keep their status,
// while 1 and null count as no status at all. A message that is not text is dropped and does not
// change the kind.
TEST(ZUNHTTPInterfaceResponseObjectTest, EnvelopeStatusTable) {
    struct Case {
        const char* name;
        Json envelope;
        bool success;
        std::optional<std::string> status;
        std::optional<std::string> message;
    };
    const Case cases[] = {
        {"ok without message", {{"status", "ok"}, {"data", 1}}, true, "ok", std::nullopt},
        {"ok with message", {{"status", "ok"}, {"message", "好"}}, true, "ok", "好"},
        {"upper case OK", {{"status", "OK"}}, false, "OK", std::nullopt},
        {"server failure", {{"status", "not_login"}, {"message", "请登录"}}, false, "not_login", "请登录"},
        {"no status", {{"message", "m"}}, false, std::nullopt, "m"},
        {"numeric status", {{"status", 1}}, false, std::nullopt, std::nullopt},
        {"null status", {{"status", nullptr}}, false, std::nullopt, std::nullopt},
        {"status with blank", {{"status", "ok "}}, false, "ok ", std::nullopt},
        {"non-text message", {{"status", "ok"}, {"message", 3}}, true, "ok", std::nullopt},
    };
    for (const auto& c : cases) {
        // Serves only as an identity to compare with what operation() returns.
        const auto operation =
            std::make_shared<HTTPRequestOperation>(NSURLRequest(*NSURL::URLWithString("http://127.0.0.1/")));
        const auto object = ZUNHTTPInterfaceResponseObject::responseObjectWithOperation(operation, c.envelope);
        ASSERT_TRUE(object) << c.name;
        EXPECT_EQ(isSuccess(object), c.success) << c.name;
        EXPECT_EQ(isFailure(object), !c.success) << c.name;
        EXPECT_EQ(object->status(), c.status) << c.name;
        EXPECT_EQ(object->message(), c.message) << c.name;
        EXPECT_EQ(object->responseObject(), c.envelope) << c.name;
        EXPECT_EQ(object->operation(), operation) << c.name;
        EXPECT_FALSE(object->fromPermanentURLCache()) << c.name;
    }
}

// The status decides the kind, even when the factory is called through the failure class.
TEST(ZUNHTTPInterfaceResponseObjectTest, SubclassReceiverStillChoosesTheKind) {
    const auto object =
        ZUNHTTPInterfaceFailureResponseObject::responseObjectWithOperation(nullptr, Json{{"status", "ok"}});
    EXPECT_TRUE(isSuccess(object));
}

TEST(ZUNHTTPInterfaceResponseObjectTest, PermanentCacheMarkerIsReadAndRemoved) {
    // The marker is read for its truth value: true, 1 and "YES" set the flag, false and null do
    // not. It is removed in each case, and the rest of the envelope stays as it was.
    const std::pair<Json, bool> markers[] = {{true, true}, {1, true}, {false, false}, {"YES", true}, {nullptr, false}};
    for (const auto& [marker, expected] : markers) {
        const Json envelope = {{"status", "ok"}, {"items", {1}}, {ZUNHTTPResponseFromPermanentURLCacheKey, marker}};
        const auto object = ZUNHTTPInterfaceResponseObject::responseObjectWithOperation(nullptr, envelope);
        EXPECT_TRUE(isSuccess(object));
        EXPECT_EQ(object->fromPermanentURLCache(), expected) << marker.dump();
        EXPECT_FALSE(object->responseObject().contains(ZUNHTTPResponseFromPermanentURLCacheKey));
        EXPECT_EQ(object->responseObject(), (Json{{"status", "ok"}, {"items", {1}}}));
        EXPECT_EQ(object->operation(), nullptr);
    }
}

TEST(ZUNHTTPInterfaceResponseObjectTest, AnswerThatIsNoObjectIsAFailure) {
    // The text "ok" fails like the others, since a status is read only from an object. The answer
    // itself is not kept: responseObject() is null afterwards.
    for (const Json& answer : {Json::array({1, 2}), Json("ok"), Json(nullptr), Json(1)}) {
        const auto object = ZUNHTTPInterfaceResponseObject::responseObjectWithOperation(nullptr, answer);
        ASSERT_TRUE(isFailure(object)) << answer.dump();
        EXPECT_EQ(object->status(), "__server_error");
        EXPECT_TRUE(object->responseObject().is_null());
    }
}

TEST(ZUNHTTPInterfaceResponseObjectTest, SubscriptReadsTheEnvelope) {
    const auto object = ZUNHTTPInterfaceResponseObject::responseObjectWithOperation(
        nullptr, Json{{"status", "ok"}, {"games", {{{"id", 1}}}}});
    EXPECT_EQ((*object)["games"][0]["id"], 1);
    // A missing key reads as JSON null instead of raising an error.
    EXPECT_TRUE(object->objectForKey("missing").is_null());
    // The whole text is compared, so key order, the two-space indent and the blanks around the
    // colon are all fixed here.
    EXPECT_EQ(object->debugQuickLookObject(),
              "{\n  \"games\" : [\n    {\n      \"id\" : 1\n    }\n  ],\n  \"status\" : \"ok\"\n}");
    EXPECT_NE(object->description().find("\"games\""), std::string::npos);
}

TEST(ZUNHTTPInterfaceResponseObjectTest, TransportFailureTable) {
    struct Case {
        long code;
        const char* expectedMessage;
    };
    // The error carries the same description in each row. Codes -1009 and -1003 replace it with
    // the no-network text; -1001 and -1004 let it through.
    const Case cases[] = {
        {-1009, "最遥远的距离，就是没有网络"},
        {-1003, "最遥远的距离，就是没有网络"},
        {-1001, "The request timed out."},
        {-1004, "The request timed out."},
    };
    for (const auto& c : cases) {
        const auto error = NSError::errorWithDomain("NSURLErrorDomain", c.code,
                                                    Json{{NSLocalizedDescriptionKey, "The request timed out."}});
        const auto operation =
            std::make_shared<HTTPRequestOperation>(NSURLRequest(*NSURL::URLWithString("http://127.0.0.1/")));
        const auto failure = ZUNHTTPInterfaceFailureResponseObject::responseObjectWithOperation(operation, error);
        EXPECT_EQ(failure->status(), "__server_error") << c.code;
        EXPECT_EQ(failure->message(), c.expectedMessage) << c.code;
        EXPECT_EQ(failure->error(), error);
        EXPECT_EQ(failure->operation(), operation);
        EXPECT_TRUE(failure->responseObject().is_null());
        EXPECT_EQ(failure->description(), "{\"error\":\"The request timed out.\"}");
    }
    // A failure made from an envelope is the counterpart: it has no error and describes itself by
    // its responseObject, where a transport failure describes itself by its error.
    const auto envelopeFailure = std::dynamic_pointer_cast<ZUNHTTPInterfaceFailureResponseObject>(
        ZUNHTTPInterfaceResponseObject::responseObjectWithOperation(nullptr, Json{{"status", "bad"}}));
    ASSERT_TRUE(envelopeFailure);
    EXPECT_EQ(envelopeFailure->error(), nullptr);
    EXPECT_EQ(envelopeFailure->description(), "{\"responseObject\":{\"status\":\"bad\"}}");
}

}  // namespace
