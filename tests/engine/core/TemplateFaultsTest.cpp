// Templates that must be refused with an error naming the file and the node, leaving the scene
// as it was and the loop running.
#include <string>

#include <nlohmann/json.hpp>

#include "CoreTestSupport.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"

using namespace engine;
using coretest::CoreTest;

namespace {

// A transform of its own kind, as the UI's rect transform is.
class WideTransform : public Transform {
public:
    // Starts at 0, so the 3 expected later can only have come from the template's fields.
    float width = 0.0f;
    void Deserialize(const nlohmann::json& fields, TemplateContext& ctx) override {
        ctx.Read(fields, "width", width);
    }
};

// Holds no data. It is the type that `item` refers to, and it also stands as an ordinary component
// between two transforms.
class Cell : public Component {};

// Copies `item` for every cell it makes, as a board does.
class Board : public Component {
public:
    // Stays empty when the reference is refused, which the copy-source test reads through its bool
    // conversion.
    Ref<Cell> item;
    void Deserialize(const nlohmann::json& fields, TemplateContext& ctx) override {
        // Read as a copy source and not as a plain reference, because the tests rely on the extra
        // check that the source does not contain this board.
        ctx.ReadCopySource(fields, "item", item);
    }
};

// A chain of `depth` nodes, each the only child of the one above.
nlohmann::json Chain(int depth) {
    // Starts with the deepest node and wraps outwards, so no recursion is needed: Chain(3) makes
    // n3, puts n2 around it and returns n1. With a depth of 1 the loop does not run and n1 stands
    // alone.
    nlohmann::json node = {{"name", "n" + std::to_string(depth)}};
    for (int level = depth - 1; level >= 1; --level) {
        // The right side is built in full before it is assigned, so `node` can be moved into its
        // own parent. `json::array` makes the single child a list whatever the braces alone would
        // be read as.
        node = {{"name", "n" + std::to_string(level)}, {"children", nlohmann::json::array({std::move(node)})}};
    }
    return node;
}

// Looks for a substring, so a test fixes only the telling part of a message and not its whole
// wording. An empty log gives false.
bool Mentions(const std::vector<std::string>& lines, const std::string& part) {
    for (const std::string& line : lines) {
        if (line.find(part) != std::string::npos) {
            return true;
        }
    }
    return false;
}

}  // namespace

class TemplateFaultsTest : public CoreTest {
protected:
    TemplateFaultsTest() {
        // Templates name these types in "type", so they are registered before a test body runs.
        // gtest builds a new fixture for each test, so this happens once per test.
        ComponentRegistry::Register<WideTransform>("WideTransform");
        ComponentRegistry::Register<Cell>("Cell");
        ComponentRegistry::Register<Board>("Board");
    }

    // Gives each template the same name, which the error checks then look for.
    static LoadResult<Template> Parse(const std::string& json) { return Template::Parse(json, "Prefabs/Faulty"); }
};

// This fault shows only when the tree is built: Parse accepts each case, and Instantiate returns
// null and logs one error.
TEST_F(TemplateFaultsTest, ASecondTransformOnANodeRefusesTheTemplate) {
    // Two of the derived kind, a plain one before a derived one, and a derived one before a plain
    // one with a Cell between them: neither the kind, the order nor being neighbours may matter.
    const char* cases[] = {
        R"([{"type": "WideTransform"}, {"type": "WideTransform"}])",
        R"([{"type": "Transform"}, {"type": "WideTransform", "fields": {"width": 3}}])",
        R"([{"type": "WideTransform"}, {"type": "Cell"}, {"type": "Transform"}])",
    };
    for (const char* components : cases) {
        SCOPED_TRACE(components);
        // Emptied for each case, so the count of one below belongs to this case alone.
        log.errors.clear();
        // The list goes under the child A and not the root, so the error has to give a path,
        // 'Root/A'.
        auto tpl = Parse(std::string(R"({"name": "Root", "children": [{"name": "A", "components": )") +
                         components + "}]}");
        ASSERT_TRUE(tpl) << tpl.error();
        EXPECT_EQ(Object::Instantiate(*tpl), nullptr);
        ASSERT_EQ(log.errors.size(), 1u);
        EXPECT_TRUE(Mentions(log.errors, "Prefabs/Faulty")) << log.errors[0];
        EXPECT_TRUE(Mentions(log.errors, "'Root/A' lists a second transform")) << log.errors[0];
        EXPECT_TRUE(Scene::RootObjects().empty());  // the half-built tree is gone
    }
    // One transform of either kind is fine, and the game goes on.
    auto one = Parse(R"({"name": "Root", "components": [{"type": "WideTransform", "fields": {"width": 3}}]})");
    ASSERT_TRUE(one);
    GameObject* root = Object::Instantiate(*one);
    ASSERT_NE(root, nullptr);
    // The listed WideTransform has to be the object's own transform, not a component beside a
    // plain one.
    auto* wide = dynamic_cast<WideTransform*>(root->transform());
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(wide->width, 3.0f);
    loop.Step(0.016);
}

// The limit is inclusive: a chain of exactly kMaxDepth nodes loads and can be built, and one more
// is refused while loading.
TEST_F(TemplateFaultsTest, NestingIsRefusedPastTheStatedDepth) {
    auto deepest = Template::FromJson(Chain(Template::kMaxDepth), "Prefabs/Deep");
    ASSERT_TRUE(deepest) << deepest.error();
    GameObject* root = Object::Instantiate(*deepest);
    ASSERT_NE(root, nullptr);
    // The root counts as level 1 and each step down to a first child adds one, so the walk ends on
    // the deepest node with the full depth.
    int levels = 1;
    for (Transform* t = root->transform(); t->childCount() > 0; t = t->GetChild(0)) {
        ++levels;
    }
    EXPECT_EQ(levels, Template::kMaxDepth);

    auto tooDeep = Template::FromJson(Chain(Template::kMaxDepth + 1), "Prefabs/Deep");
    ASSERT_FALSE(tooDeep);
    // The number is spelled out here, so this text has to follow any change to the limit that the
    // message prints.
    EXPECT_NE(tooDeep.error().find("nested deeper than 256 levels"), std::string::npos) << tooDeep.error();
    // Position 0 means that the message begins with the template's name, followed by the path from
    // the root.
    EXPECT_EQ(tooDeep.error().find("Prefabs/Deep: n1/n2/"), 0u) << tooDeep.error();

    // A hundred thousand levels in the file itself: refused, not a stack overflow.
    std::string text;
    for (int i = 0; i < 100000; ++i) {
        // Each round opens one object and one array, and the second loop closes them in turn. The
        // text is valid JSON, so only its depth can be the reason for refusal.
        text += R"({"children": [)";
    }
    for (int i = 0; i < 100000; ++i) {
        text += "]}";
    }
    auto huge = Template::Parse(text, "Prefabs/Huge");
    ASSERT_FALSE(huge);
    EXPECT_NE(huge.error().find("nested deeper"), std::string::npos);
}

// Copying a source that contains the board would make another board with the same reference in it.
// Sources below or beside the board do not have this problem.
TEST_F(TemplateFaultsTest, ACopySourceThatHoldsItsHolderIsRefused) {
    struct Case {
        const char* what;
        const char* path;  // where `item` points, from the root
        bool kept;
    };
    const Case cases[] = {
        {"the board itself", "", false},
        {"a parent of the board", "Content", false},
        {"a cell below the board", "Content/Board/Cell", true},
        {"a cell beside the board", "Content/Spare", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.errors.clear();
        // Each node carries a Cell, so a path finds the type `item` needs and only its place in
        // the tree decides the outcome.
        nlohmann::json root = nlohmann::json::parse(R"({
          "name": "Root", "components": [{"type": "Cell"}],
          "children": [{"name": "Content", "components": [{"type": "Cell"}], "children": [
            {"name": "Board", "components": [{"type": "Board"}, {"type": "Cell"}],
             "children": [{"name": "Cell", "components": [{"type": "Cell"}]}]},
            {"name": "Spare", "components": [{"type": "Cell"}]}
          ]}]
        })");
        // Steps from the root to Content, then to Board and its first component, and gives that
        // one the fields {"item": {"ref": path}}.
        root["children"][0]["children"][0]["components"][0]["fields"] = {{"item", {{"ref", c.path}}}};
        auto tpl = Template::FromJson(root, "Prefabs/UIMain");
        ASSERT_TRUE(tpl) << tpl.error();
        GameObject* made = Object::Instantiate(*tpl);
        ASSERT_NE(made, nullptr);  // only the reference is refused
        Board* b = made->transform()->Find("Content/Board")->gameObject()->GetComponent<Board>();
        EXPECT_EQ(static_cast<bool>(b->item), c.kept);
        if (c.kept) {
            // A kept reference must lead to the cell inside the new tree, so it is compared with
            // the object found there by the same path.
            EXPECT_EQ(b->item->gameObject(), made->transform()->Find(c.path)->gameObject());
            EXPECT_TRUE(log.errors.empty());
        } else {
            ASSERT_EQ(log.errors.size(), 1u);
            // The error names the template, the node that holds the board and, below, the field.
            EXPECT_TRUE(Mentions(log.errors, "Prefabs/UIMain at 'Root/Content/Board'")) << log.errors[0];
            EXPECT_TRUE(Mentions(log.errors, "\"item\"")) << log.errors[0];
        }
        Object::DestroyImmediate(made);
    }
}

TEST_F(TemplateFaultsTest, ALayerOutsideTheThirtyTwoRefusesTheTemplate) {
    // One past the top, one below the bottom, a fraction and a string. Unlike a second transform,
    // these are refused by Parse already.
    for (const char* layer : {"32", "-1", "2.5", "\"UI\""}) {
        SCOPED_TRACE(layer);
        // The value is pasted in without quotes, so numbers stay JSON numbers; the string case
        // brings its own.
        auto tpl = Parse(std::string(R"({"name": "Root", "children": [{"name": "A", "layer": )") + layer + "}]}");
        ASSERT_FALSE(tpl);
        EXPECT_NE(tpl.error().find("Root/A"), std::string::npos) << tpl.error();
        EXPECT_NE(tpl.error().find("layer"), std::string::npos) << tpl.error();
    }
    // A layer in range goes to the object and to its copies.
    auto good = Parse(R"({"name": "Root", "children": [{"name": "A", "layer": 31}]})");
    ASSERT_TRUE(good) << good.error();
    GameObject* root = Object::Instantiate(*good);
    ASSERT_NE(root, nullptr);
    GameObject* a = root->transform()->GetChild(0)->gameObject();
    EXPECT_EQ(a->layer(), 31);
    EXPECT_EQ(Object::Instantiate(a)->layer(), 31);
    a->SetLayer(40);  // refused, logged
    EXPECT_EQ(a->layer(), 31);
    // The log is not emptied in this test, so a count of one also shows that the four refused
    // templates only returned their errors and logged nothing.
    EXPECT_EQ(log.errors.size(), 1u);
}
