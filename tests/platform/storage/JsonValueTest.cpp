// JSON text in and out: the board file's shape, malformed input, and values of the wrong kind.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/storage/JsonValue.h"

using namespace platform;

namespace {

// Checks JsonValue in both directions: trees built with MakeObject, Set and Push are dumped to
// text, and text is parsed back into trees. Parse answers an optional, so a test asserts it before
// looking inside with Find and Items. The typed accessors answer optionals too, which lets a wrong
// kind or range be compared with nullopt. Member order matters throughout, because several tests
// compare the dumped text character by character.
JsonValue Vector(float x, float y, float z) {
    return JsonValue::MakeObject().Set("x", x).Set("y", y).Set("z", z);
}

}  // namespace

TEST(JsonValue, BoardRecordsWriteCompactlyInMemberOrderAndReadBackExactly) {
    JsonValue items = JsonValue::MakeArray();
    items.Push(JsonValue::MakeObject()
                   .Set("position", Vector(0.1f, -1.5f, 30.0f))
                   .Set("quaternion", JsonValue::MakeObject()
                                          .Set("x", 0.0f)
                                          .Set("y", 0.70710677f)
                                          .Set("z", -0.0f)
                                          .Set("w", 1e-7f))
                   .Set("value", 1073741824));
    items.Push(JsonValue::MakeObject().Set("position", Vector(2, 0.5f, 8)).Set("value", 0));
    JsonValue board = JsonValue::MakeObject().Set("Items", items);

    std::string text = board.Dump();
    // Floats are written with just enough digits to give the same float back: 0.1f appears as 0.1,
    // not as its wider double value 0.10000000149. Whole floats keep ".0" and negative zero keeps
    // its sign, while the integer members have no decimal point.
    EXPECT_EQ(text,
              R"({"Items":[{"position":{"x":0.1,"y":-1.5,"z":30.0},)"
              R"("quaternion":{"x":0.0,"y":0.70710677,"z":-0.0,"w":1e-07},"value":1073741824},)"
              R"({"position":{"x":2.0,"y":0.5,"z":8.0},"value":0}]})");

    auto read = JsonValue::Parse(text);
    ASSERT_TRUE(read);
    // This points into the tree held by read, so read must stay alive while it is used.
    const JsonValue* first = &read->Find("Items")->Items().at(0);
    // The text 0.1 parses to the double nearest 0.1, which is not equal to 0.1f; only after
    // narrowing do the two match.
    EXPECT_EQ(static_cast<float>(*first->Find("position")->Find("x")->AsDouble()), 0.1f);
    EXPECT_EQ(static_cast<float>(*first->Find("quaternion")->Find("y")->AsDouble()), 0.70710677f);
    EXPECT_EQ(first->Find("value")->AsInt32(), 1073741824);
    EXPECT_EQ(read->Dump(), text);
}

TEST(JsonValue, MalformedTextIsAnErrorValueNotACrash) {
    // The entries are std::string so that zero bytes count as part of the text; a C string would
    // end there and hide what follows.
    const std::string cases[] = {
        "",
        "   ",
        "{",
        R"({"Items":[1,]})",
        R"({"Items":[{"value":2}]} trailing)",
        std::string(R"({"Items":[]})") + '\0',
        std::string(R"({"Items":[]})") + '\0' + "trailing",
        std::string(R"(["a)") + '\0' + R"(b"])",
        "nul",
        "{'Items':[]}",
        "[\"\xff\xfe\"]",
        std::string(100000, '['),
        std::string(JsonValue::MAX_DEPTH + 1, '[') + std::string(JsonValue::MAX_DEPTH + 1, ']'),
    };
    for (const auto& text : cases) {
        // Cut to 40 characters so that the case of 100000 brackets does not flood a failure
        // message.
        SCOPED_TRACE(text.substr(0, 40));
        std::string error;
        EXPECT_EQ(JsonValue::Parse(text, &error), std::nullopt);
        EXPECT_FALSE(error.empty());
    }
    // Exactly MAX_DEPTH levels must pass, while the last case above, one level deeper, must fail.
    // Together they fix the limit from both sides.
    std::string deepest =
        std::string(JsonValue::MAX_DEPTH, '[') + std::string(JsonValue::MAX_DEPTH, ']');
    EXPECT_TRUE(JsonValue::Parse(deepest));
}

TEST(JsonValue, AccessorsOfTheWrongKindAnswerEmpty) {
    auto doc = JsonValue::Parse(
        R"({"s":"2","f":2.5,"w":3.0,"big":2147483648,"huge":1e300,"neg":-2147483648,)"
        R"("u":18446744073709551615,"b":true,"n":null,"a":[1]})");
    ASSERT_TRUE(doc);
    // Returns a copy and does not check for null, so it may be used only with keys the document
    // has; "missing" is looked up through doc instead.
    auto at = [&](const char* key) { return *doc->Find(key); };
    EXPECT_EQ(at("s").AsInt32(), std::nullopt);
    EXPECT_EQ(at("s").AsString(), "2");
    EXPECT_EQ(at("f").AsInt32(), std::nullopt);
    EXPECT_EQ(at("f").AsDouble(), 2.5);
    // A number written with a decimal point still counts as an integer when it is whole: 3.0 gives
    // 3, while 2.5 above gives nothing.
    EXPECT_EQ(at("w").AsInt32(), 3);
    // 2147483648 is one more than the largest 32-bit integer, so it is refused here and not
    // wrapped, yet it fits in 64 bits.
    EXPECT_EQ(at("big").AsInt32(), std::nullopt);
    EXPECT_EQ(at("big").AsInt64(), 2147483648LL);
    EXPECT_EQ(at("huge").AsInt64(), std::nullopt);
    EXPECT_EQ(at("neg").AsInt32(), std::numeric_limits<std::int32_t>::min());
    // This is 2^64 - 1, beyond the signed 64-bit maximum of 9223372036854775807.
    EXPECT_EQ(at("u").AsInt64(), std::nullopt);
    EXPECT_EQ(at("b").AsBool(), true);
    EXPECT_EQ(at("b").AsInt32(), std::nullopt);
    EXPECT_TRUE(at("n").IsNull());
    EXPECT_EQ(at("a").Find("x"), nullptr);
    // The document is an object, so Items gives an empty list, and a loop over it simply does
    // nothing.
    EXPECT_TRUE(doc->Items().empty());
    EXPECT_EQ(doc->Find("missing"), nullptr);
}

TEST(JsonValue, StringsAndOddNumbersStayValidJson) {
    JsonValue v = JsonValue::MakeObject()
                      .Set("quote\"back\\slash", "line\nbreak\ttab\x01")
                      .Set("cheese", "\xc3\xa9t\xc3\xa9 \xf0\x9f\xa7\x80")
                      .Set("broken", "\xff")
                      .Set("nan", std::nan(""))
                      .Set("inf", std::numeric_limits<float>::infinity());
    std::string text = v.Dump();
    auto read = JsonValue::Parse(text);
    ASSERT_TRUE(read) << text;
    EXPECT_EQ(read->Find("quote\"back\\slash")->AsString(), "line\nbreak\ttab\x01");
    EXPECT_EQ(read->Find("cheese")->AsString(), "\xc3\xa9t\xc3\xa9 \xf0\x9f\xa7\x80");
    // A lone 0xff byte is not valid UTF-8. It comes back as the replacement character U+FFFD,
    // whose three bytes are ef bf bd.
    EXPECT_EQ(read->Find("broken")->AsString(), "\xef\xbf\xbd");
    // JSON has no way to write NaN or infinity, so both are stored as null and the text still
    // parses.
    EXPECT_TRUE(read->Find("nan")->IsNull());
    EXPECT_TRUE(read->Find("inf")->IsNull());
}

TEST(JsonValue, RepeatedMemberKeepsItsFirstPlaceAndLastValue) {
    auto doc = JsonValue::Parse(R"({"a":1,"b":2,"a":3})");
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->Dump(), R"({"a":3,"b":2})");
    // Setting an existing member keeps its place even when the kind changes, here from number to
    // string; a new member goes to the end.
    doc->Set("b", "two").Set("c", true);
    EXPECT_EQ(doc->Dump(), R"({"a":3,"b":"two","c":true})");
}
