/*
 * Loads text, templates and custom assets from the test asset folder and checks the values, the
 * object trees and the number of logged errors. The fixture points the static resource root at
 * that folder and registers the component types under the names that templates use, so both must
 * happen before anything is instantiated. Template components fill themselves in Deserialize, and
 * RemapReferences turns their references to the copies when a tree is cloned.
 */
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "CoreTestSupport.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"

using namespace engine;
using coretest::CoreTest;
using coretest::Recorder;
using ::testing::ElementsAre;

namespace {

class Label : public Component {
public:
    std::string text;
    void Deserialize(const nlohmann::json& fields, TemplateContext& ctx) override {
        ctx.Read(fields, "text", text);
    }
};

// Covers the kinds of field a template can fill: plain values, references to objects, a reference
// to a component, one to its own object, and one that cannot be resolved.
class PanelView : public Component {
public:
    std::string title;
    float speed = 0.0f;
    Ref<GameObject> next;
    Ref<Label> label;
    Ref<GameObject> self;
    Ref<GameObject> missing;
    void Deserialize(const nlohmann::json& fields, TemplateContext& ctx) override {
        ctx.Read(fields, "title", title);
        ctx.Read(fields, "speed", speed);
        ctx.Read(fields, "next", next);
        // This reference names a component rather than an object and is read through ReadRef.
        ctx.ReadRef(fields, "label", label);
        ctx.Read(fields, "self", self);
        ctx.Read(fields, "missing", missing);
    }
    // Runs for a clone, whose references still point into the tree it was copied from. Without the
    // remapping, self on the copy would be the original panel. Plain values such as title need
    // nothing here.
    void RemapReferences(const CloneMap& map) override {
        map.Remap(next);
        map.Remap(label);
        map.Remap(self);
    }
};

// Not a component or a template, so loading it depends on the loader that a test registers for the
// type.
struct Note {
    std::string text;
};

}  // namespace

class ResourcesTest : public CoreTest {
protected:
    ResourcesTest() {
        Resources::SetRoot(std::string(TEST_SOURCE_DIR) + "/assets");
        ComponentRegistry::Register<Label>("Label");
        ComponentRegistry::Register<PanelView>("PanelView");
        ComponentRegistry::Register<Recorder>("Recorder");
    }
    // The root is static and outlives the fixture, so it is set back for tests that run later in
    // the same process.
    ~ResourcesTest() override { Resources::SetRoot("assets"); }
};

TEST_F(ResourcesTest, TextAssetsAndMissingOnes) {
    auto text = Resources::LoadText("Data/Sample");
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, "line one\nline two\n");  // byte-order mark dropped
    EXPECT_FALSE(Resources::LoadText("Data/Missing").has_value());
    EXPECT_FALSE(Resources::LoadText("../secret").has_value());
    // The missing file and the path beginning with ".." each return an empty optional and log one
    // error.
    EXPECT_EQ(log.errors.size(), 2u);
}

TEST_F(ResourcesTest, InstantiateBuildsTheTreeReadsFieldsAndResolvesReferences) {
    GameObject* canvas = Make("Canvas");
    coretest::Journal().clear();
    GameObject* panel = Object::Instantiate("Prefabs/Panel", canvas->transform());
    ASSERT_NE(panel, nullptr);
    // Creation ran inside the call for active objects, parents first; Start waits for a frame.
    EXPECT_THAT(TakeJournal(), ElementsAre("Panel:Awake", "Panel:OnEnable", "btnNext:Awake",
                                           "btnNext:OnEnable", "Odd:Awake"));

    EXPECT_EQ(panel->transform()->parent(), canvas->transform());
    Transform* content = panel->transform()->Find("Content");
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->localPosition(), Vector3(0, -100, 0));
    EXPECT_EQ(content->localScale(), Vector3(0.5f, 0.5f, 0.5f));
    // Find takes a path separated by slashes and walks down through the children. As the next
    // check shows, it also returns objects that are inactive.
    EXPECT_FLOAT_EQ(panel->transform()->Find("Content/BG")->localEulerAngles().z, 90.0f);
    EXPECT_FALSE(panel->transform()->Find("Content/Hidden")->gameObject()->activeSelf());

    auto* view = panel->GetComponent<PanelView>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->title, "Hello");
    EXPECT_FLOAT_EQ(view->speed, 2.5f);
    // References are compared with objects found by path in the new tree, which shows that they
    // were resolved to this instance.
    EXPECT_EQ(view->next.get(), panel->transform()->Find("Content/BG/btnNext")->gameObject());
    ASSERT_TRUE(view->label);
    EXPECT_EQ(view->label->text, "Level 1");
    EXPECT_EQ(view->self.get(), panel);
    EXPECT_FALSE(view->missing);
    // The broken reference and the unknown type are logged; the rest loaded.
    EXPECT_EQ(log.errors.size(), 2u);

    loop.Step(0.016);
    // Contains is used because other recorders in the panel write lines in this frame too.
    EXPECT_THAT(TakeJournal(), ::testing::Contains("Panel:Start"));
}

TEST_F(ResourcesTest, InstantiatingUnderAnInactiveParentDefersCreation) {
    GameObject* hidden = Make("Hidden");
    hidden->SetActive(false);
    coretest::Journal().clear();
    GameObject* panel = Object::Instantiate("Prefabs/Panel", hidden->transform());
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(TakeJournal().empty());
    hidden->SetActive(true);
    // Only the first line is checked: creation was put off until the parent became active, and it
    // begins with the root of the template.
    EXPECT_EQ(TakeJournal().front(), "Panel:Awake");
}

// Both trees exist at once with equal names and paths, so each reference is checked against
// objects found under b. A reference left on the original would have the right name but the wrong
// address.
TEST_F(ResourcesTest, CloneOfATemplateInstanceRemapsItsReferences) {
    GameObject* a = Object::Instantiate("Prefabs/Panel");
    GameObject* b = Object::Instantiate(a);
    ASSERT_NE(b, nullptr);
    auto* view = b->GetComponent<PanelView>();
    EXPECT_EQ(view->self.get(), b);
    EXPECT_EQ(view->next.get(), b->transform()->Find("Content/BG/btnNext")->gameObject());
    EXPECT_EQ(view->label->gameObject(), b->transform()->Find("Content/Label")->gameObject());
    EXPECT_EQ(view->label->text, "Level 1");
}

TEST_F(ResourcesTest, BrokenTemplatesGiveAnErrorValueAndOneLog) {
    struct Case {
        const char* path;
        const char* errorPart;
    };
    for (Case c : {Case{"Prefabs/Broken", "not valid JSON"},
                   Case{"Prefabs/BadShape", "Root/A: \"children\" must be a list"},
                   Case{"Prefabs/Nothing", "file not found"}}) {
        // The count is taken anew for each case, so exactly one error per failed Load is checked.
        // Instantiate comes after that check, and whatever it logs is not counted.
        size_t before = log.errors.size();
        auto tpl = Resources::Load<Template>(c.path);
        EXPECT_FALSE(tpl) << c.path;
        EXPECT_NE(tpl.error().find(c.errorPart), std::string::npos) << tpl.error();
        EXPECT_EQ(log.errors.size(), before + 1) << c.path;
        EXPECT_EQ(Object::Instantiate(c.path), nullptr);
    }
    // No failed Instantiate may leave part of a tree behind in the scene.
    EXPECT_TRUE(Scene::RootObjects().empty());
}

// Files come back byte for byte, whatever their size; ReadText drops a leading byte-order mark only.
TEST_F(ResourcesTest, ReadFileAndReadTextGiveTheFilesBytes) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("resources-read-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string everyByte;
    for (int i = 0; i < 100000; ++i) {
        // 7 shares no factor with 256, so any 256 consecutive values of i give each byte value
        // once; i = 37, for example, gives 259 % 256 = 3. Zero bytes and newlines are therefore
        // included.
        everyByte.push_back(static_cast<char>(i * 7 % 256));
    }
    struct Case {
        const char* name;
        std::string bytes;
        std::string text;
    };
    const Case cases[] = {
        {"empty", "", ""},
        {"every byte, past a stream buffer", everyByte, everyByte},
        {"a byte-order mark", "\xEF\xBB\xBFline\n", "line\n"},
        {"a mark alone", "\xEF\xBB\xBF", ""},
        {"a mark not at the start", "a\xEF\xBB\xBF", "a\xEF\xBB\xBF"},
    };
    for (const Case& c : cases) {
        const std::filesystem::path file = dir / "file.bin";
        // The stream is a temporary, destroyed at the end of this statement, so the data is
        // flushed and the file closed before it is read. Binary mode prevents newline translation,
        // and trunc removes the previous case's content.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.bytes;
        EXPECT_EQ(Resources::ReadFile(file), c.bytes) << c.name;
        EXPECT_EQ(Resources::ReadText(file), c.text) << c.name;
    }
    std::string error;
    // A directory exists but is not a file, and it is reported with the same message as a missing
    // one.
    EXPECT_FALSE(Resources::ReadFile(dir, &error).has_value());
    EXPECT_NE(error.find("file not found"), std::string::npos) << error;
    std::filesystem::remove_all(dir);
}

TEST_F(ResourcesTest, LoaderRegistryCachesAndReportsFailures) {
    int loads = 0;
    Resources::RegisterLoader<Note>([&loads](std::string_view path) -> LoadResult<Note> {
        // Counts real loads. Two requests for the same path must leave it at 1 and return the same
        // pointer, so the second came from the cache.
        ++loads;
        auto file = Resources::FilePath(path, ".txt");
        std::string error;
        auto text = file ? Resources::ReadFile(*file, &error) : std::nullopt;
        if (!text) {
            return LoadResult<Note>::Failure(error);
        }
        return LoadResult<Note>(std::make_shared<Note>(Note{*text}));
    });
    auto a = Resources::Load<Note>("Data/Sample");
    auto b = Resources::Load<Note>("Data/Sample");
    ASSERT_TRUE(a);
    EXPECT_EQ(a.get(), b.get());
    EXPECT_EQ(loads, 1);
    auto missing = Resources::Load<Note>("Data/Absent");
    EXPECT_FALSE(missing);
    EXPECT_FALSE(missing.error().empty());
    // The loader just returns its failure text; one log entry results for the failed load.
    EXPECT_EQ(log.errors.size(), 1u);

    // No loader is registered for this local type, so Load fails and adds the second error,
    // although the asset itself exists.
    struct Unknown {};
    EXPECT_FALSE(Resources::Load<Unknown>("Data/Sample"));
    EXPECT_EQ(log.errors.size(), 2u);
}

TEST_F(ResourcesTest, SceneFromTemplates) {
    EXPECT_TRUE(Scene::LoadTemplates("Menu", {"Prefabs/Panel"}));
    // An assertion, not an expectation, because the lines below index the first root.
    ASSERT_EQ(Scene::RootObjects().size(), 1u);
    EXPECT_EQ(Scene::RootObjects()[0]->name(), "Panel");
    EXPECT_TRUE(Scene::RootObjects()[0]->activeInHierarchy());
    EXPECT_FALSE(Scene::LoadTemplates("Other", {"Prefabs/Nothing"}));
}
