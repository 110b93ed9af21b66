/*
 * A made-up component type, "Probe", is registered with ranges, a help text and a marker, and JSON
 * fields are then run through the range check. A value outside its range comes back in a corrected
 * copy, and each correction logs one warning, which a log hook collects. The log's pending
 * messages have to be delivered before the warnings are counted.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/core/FieldMetadata.h"

namespace engine {
namespace {

// Carries no data; it is found purely by its type through Has.
class Marker : public FieldAttribute {};

class FieldMetadataTest : public ::testing::Test {
protected:
    // Runs before each test, so every test registers the same table anew and starts with an empty
    // warning list.
    void SetUp() override {
        FieldMetadata::Register("Probe", {
                                             {.name = "ratio", .help = "比例", .range = FieldRange{0, 10}},
                                             {.name = "count", .range = FieldRange{1, 20}},
                                             // Bounds written as floats, as the widgets write them.
                                             {.name = "width", .range = FieldRange{0.1f, 2.5f}},
                                             {.name = "fixed", .attributes = {std::make_shared<Marker>()}},
                                         });
        hook_ = Log::AddHook([this](const std::string& text, const std::string&, LogType type) {
            if (type == LogType::Warning) {
                warnings.push_back(text);
            }
        });
    }
    // The hook refers to this fixture, so it must be removed before the fixture is destroyed.
    void TearDown() override { Log::RemoveHook(hook_); }

    std::vector<std::string> warnings;

private:
    int hook_ = 0;
};

TEST_F(FieldMetadataTest, ValuesOutsideTheRangeAreHeldAtTheNearerEndWithOneWarningEach) {
    struct Case {
        const char* fields;
        bool changed;
        const char* held;  // the fields after holding, when changed
        std::size_t warnings;
    };
    // JSON numbers compare exactly here. The bound 0.1f widened to double is about 0.1000000015,
    // so using it directly would miss the expected 0.1 and would also wrongly move a given 0.1.
    // The value 1e300 is beyond the range of float, so it has to be compared as a double.
    const Case cases[] = {
        {R"({"ratio": 12.5})", true, R"({"ratio": 10.0})", 1},
        {R"({"ratio": -1})", true, R"({"ratio": 0})", 1},
        {R"({"count": 0, "ratio": 3})", true, R"({"count": 1, "ratio": 3})", 1},
        {R"({"count": 25, "ratio": 11})", true, R"({"count": 20, "ratio": 10})", 2},
        // A fractional bound is held exactly, a whole number below it becoming a fraction.
        {R"({"width": 0})", true, R"({"width": 0.1})", 1},
        {R"({"width": 0.05})", true, R"({"width": 0.1})", 1},
        {R"({"width": 3})", true, R"({"width": 2.5})", 1},
        {R"({"width": 1e300})", true, R"({"width": 2.5})", 1},
        // Both ends belong to the range; other kinds of value are the reader's to refuse.
        {R"({"ratio": 10, "count": 1})", false, "", 0},
        {R"({"ratio": 0, "count": 20})", false, "", 0},
        {R"({"width": 0.1})", false, "", 0},
        {R"({"width": 2.5, "count": 1.0})", false, "", 0},
        {R"({"ratio": "12", "count": true})", false, "", 0},
        {R"({"fixed": 99, "other": -5})", false, "", 0},
    };
    for (const Case& c : cases) {
        // The list is shared by all cases, so it is emptied to count this case's warnings alone.
        warnings.clear();
        nlohmann::json held;
        const bool changed = FieldMetadata::HoldRanges("Probe", nlohmann::json::parse(c.fields), "test", held);
        Log::DeliverPending();
        EXPECT_EQ(changed, c.changed) << c.fields;
        if (c.changed) {
            // Compared only when something changed; without a change the result is the return
            // value, and held is not examined.
            EXPECT_EQ(held, nlohmann::json::parse(c.held)) << c.fields;
            // JSON equality treats 1 and 1.0 as equal, so the kind of number is checked
            // separately: a held count stays an integer and a held width of 0.1 is a fraction.
            // Indexing a missing field inserts a null, so this has to follow the comparison of the
            // whole objects.
            for (const char* field : {"count", "width"}) {
                EXPECT_EQ(held[field].is_number_integer(), nlohmann::json::parse(c.held)[field].is_number_integer())
                    << c.fields << " " << field;
            }
        }
        EXPECT_EQ(warnings.size(), c.warnings) << c.fields;
    }
    nlohmann::json held;
    // A type without registered metadata has no ranges, so even 99 passes unchanged.
    EXPECT_FALSE(FieldMetadata::HoldRanges("Unknown", nlohmann::json::parse(R"({"ratio": 99})"), "test", held));
}

TEST_F(FieldMetadataTest, TheWarningNamesTheSourceTheFieldAndBothValues) {
    nlohmann::json held;
    ASSERT_TRUE(FieldMetadata::HoldRanges("Probe", nlohmann::json::parse(R"({"ratio": 12})"), "Prefabs/X", held));
    Log::DeliverPending();
    ASSERT_EQ(warnings.size(), 1u);
    // The message is matched word for word: source, type and field, given value, both bounds and
    // the value taken. Whole numbers print without a decimal part.
    EXPECT_EQ(warnings[0], "Prefabs/X: Probe.ratio 12 lies outside 0..10 and is taken as 10");
    warnings.clear();
    ASSERT_TRUE(FieldMetadata::HoldRanges("Probe", nlohmann::json::parse(R"({"width": 0})"), "Prefabs/X", held));
    Log::DeliverPending();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], "Prefabs/X: Probe.width 0 lies outside 0.1..2.5 and is taken as 0.1");
    // The tolerance is a few units in the last place, so the float 0.1f widened to double would
    // fail.
    EXPECT_DOUBLE_EQ(held["width"].get<double>(), 0.1);
}

TEST_F(FieldMetadataTest, TheTableKeepsHelpTextsAndMarkers) {
    const FieldInfo* ratio = FieldMetadata::Find("Probe", "ratio");
    ASSERT_NE(ratio, nullptr);
    EXPECT_EQ(ratio->help, "比例");
    EXPECT_FALSE(ratio->Has<Marker>());
    const FieldInfo* fixed = FieldMetadata::Find("Probe", "fixed");
    ASSERT_NE(fixed, nullptr);
    EXPECT_TRUE(fixed->Has<Marker>());
    // An unknown field and an unknown type both give a null pointer, so callers check before using
    // the result.
    EXPECT_EQ(FieldMetadata::Find("Probe", "missing"), nullptr);
    EXPECT_EQ(FieldMetadata::Find("Unknown", "ratio"), nullptr);
}

}  // namespace
}  // namespace engine
