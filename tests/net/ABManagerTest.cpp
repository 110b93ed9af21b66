/*
 * Checks where ABManager finds an asset and what it lets go of on unloading: through the index of
 * opened bundles, in a bundle named by the caller, or among the built-in resources. The fixture
 * lays out downloaded bundles, streaming bundles and built-in pictures in one temporary folder,
 * and the tests load sprites and compare widths to see which copy was found. Bundles, index and
 * resource cache are shared by the whole process, so the paths are set and ABManager is reset
 * around each test.
 */
#include "net/ABManager.h"

#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/base/Application.h"
#include "engine/base/Files.h"
#include "engine/render/AssetLoaders.h"
#include "tests/engine/base/TempDir.h"
#include "tests/engine/bundle/AssetFixture.h"
#include "tests/engine/bundle/ZipFixture.h"

namespace {

using assetfixture::PngBytes;
using VerumoFW::ABManager;

// A data folder for downloaded bundles and a package (the assets folder) with built-in resources
// and streaming bundles. Sprites are told apart by their widths.
class ABManagerTest : public ::testing::Test {
protected:
    // The loaders are registered first because the tests load sprites, textures, templates and
    // clips from plain bytes. The data folder is made here because the damaged-bundle test writes
    // straight into it.
    void SetUp() override {
        engine::RegisterRenderLoaders();
        engine::RegisterAudioLoaders();
        engine::Application::SetPersistentDataPath(dir_.File("data"));
        std::filesystem::create_directories(dir_.File("data"));
        engine::Resources::SetRoot(dir_.File("package"));
        ABManager::Reset();
    }
    // The root goes back to the common assets folder, since the package folder belongs to this
    // test's dir_ and later tests in the process must not look there.
    void TearDown() override {
        ABManager::Reset();
        engine::Resources::SetRoot(TEST_ASSETS_DIR);
    }
    // The keys of entries are paths inside the bundle, the values are the files' bytes.
    void Downloaded(const std::string& name, const std::map<std::string, std::string>& entries) {
        assetfixture::WriteBundle(dir_.File("data/" + name), entries);
    }
    void Streaming(const std::string& name, const std::map<std::string, std::string>& entries) {
        assetfixture::WriteBundle(dir_.File("package/StreamingAssets/" + name), entries);
    }
    // The path comes without its extension, as Resources::Load wants it; ".png" is added here. A
    // failed ASSERT leaves this helper but not the calling test.
    void BuiltIn(const std::string& path, int width) {
        std::filesystem::create_directories(std::filesystem::path(dir_.File("package/" + path)).parent_path());
        ASSERT_TRUE(engine::Files::WriteAtomic(dir_.File("package/" + path + ".png"), PngBytes(width)));
    }
    // No sprite counts as width 0, so one comparison covers both "which copy" and "none"; the
    // pictures in the tests must therefore be at least one pixel wide.
    static int Width(const std::shared_ptr<const engine::Sprite>& sprite) {
        return sprite ? sprite->texture()->width() : 0;
    }
    TempDir dir_;
};

// "Icons/Star" is lowered and given ".png", then tried as "icons/star.png" (width 2) and as
// "assets/icons/star.png" (width 3). If the index has neither, the built-in picture of width 5
// answers. That picture exists in every case, so a 5 shows that the index was passed over.
TEST_F(ABManagerTest, NamesFindTheirAssetsInTheIndexThenAmongTheResources) {
    const struct {
        const char* what;
        std::map<std::string, std::string> entries;
        const char* name;
        int width;  // 0: none
    } cases[] = {
        {"lower-case name with .png first", {{"icons/star.png", PngBytes(2)}, {"assets/icons/star.png", PngBytes(3)}},
         "Icons/Star", 2},
        {"then below assets/", {{"assets/icons/star.png", PngBytes(3)}}, "Icons/Star", 3},
        {"an extension is kept", {{"assets/ui/panel.png", PngBytes(4)}}, "UI/Panel.PNG", 4},
        {"a leading slash reaches assets/resources", {{"assets/resources/ui/x.png", PngBytes(6)}}, "/UI/X", 6},
        {"without it, it does not", {{"assets/resources/ui/x.png", PngBytes(6)}}, "UI/X", 0},
        {"not indexed: the built-in resource", {{"assets/other.png", PngBytes(7)}}, "Icons/Star", 5},
        {"nowhere", {{"assets/other.png", PngBytes(7)}}, "Icons/Moon", 0},
    };
    BuiltIn("Icons/Star", 5);
    for (const auto& c : cases) {
        // Each case reuses the name "b". Without the reset the bundle opened before would be
        // handed back, with the previous case's index.
        ABManager::Reset();
        Downloaded("b", c.entries);
        ASSERT_TRUE(ABManager::LoadAssetBundle("b")) << c.what;
        EXPECT_EQ(Width(ABManager::LoadResource<engine::Sprite>(c.name)), c.width) << c.what;
    }
}

TEST_F(ABManagerTest, TheKindGivesTheExtensionAndMustMatch) {
    Downloaded("b", {{"assets/icons/star.png", PngBytes(3)},
                     {"assets/prefabs/panel.json", R"({"name":"Panel"})"},
                     {"assets/sounds/click.mp3", assetfixture::SilentMp3(6)}});
    ASSERT_TRUE(ABManager::LoadAssetBundle("b"));
    // The template kind adds ".json" and the clip kind ".mp3", so "Prefabs/Panel" reaches
    // "assets/prefabs/panel.json".
    EXPECT_TRUE(ABManager::LoadResource<engine::Template>("Prefabs/Panel"));
    EXPECT_TRUE(ABManager::LoadResource<engine::AudioClip>("Sounds/Click"));
    // A kind without an extension of its own needs the name's.
    EXPECT_FALSE(ABManager::LoadResource<engine::Texture>("Icons/Star"));
    EXPECT_TRUE(ABManager::LoadResource<engine::Texture>("Icons/Star.png"));
    // An asset of another kind is none.
    EXPECT_FALSE(ABManager::LoadResource<engine::AudioClip>("Icons/Star.png"));
    EXPECT_FALSE(ABManager::LoadResource<engine::Sprite>("Prefabs/Panel.json"));
    EXPECT_FALSE(ABManager::TypeSkeletonDataAsset);
}

TEST_F(ABManagerTest, ANamedBundleIsReadAsNamedAndOpenedOnce) {
    Downloaded("b", {{"assets/icons/star.png", PngBytes(3)}});
    // With a bundle named, the path must be the full entry name, in the entry's own case.
    EXPECT_EQ(Width(ABManager::LoadResource<engine::Sprite>("assets/icons/star.png", "b")), 3);
    EXPECT_FALSE(ABManager::LoadResource<engine::Sprite>("Icons/Star", "b"));  // no index, no lower-casing
    // An empty bundle name does not fall back to the index or to another bundle: nothing is found,
    // though "b" holds the path.
    EXPECT_FALSE(ABManager::LoadResource<engine::Sprite>("assets/icons/star.png", ""));

    auto first = ABManager::LoadAssetBundle("b");
    ASSERT_TRUE(first);
    // With the file gone, the second call can succeed only from memory, and the equal pointer
    // shows that the same bundle came back.
    std::filesystem::remove(dir_.File("data/b"));
    EXPECT_EQ(ABManager::LoadAssetBundle("b"), first);
    EXPECT_EQ(ABManager::DicAssetBundle().size(), 1u);
}

TEST_F(ABManagerTest, TheDownloadedBundleComesBeforeTheStreamingOne) {
    Downloaded("b", {{"assets/a.png", PngBytes(7)}});
    Streaming("b", {{"assets/a.png", PngBytes(8)}});
    EXPECT_EQ(Width(ABManager::LoadResource<engine::Sprite>("assets/a.png", "b")), 7);

    // The bundle must be unloaded before its file is removed; while it is open, the downloaded
    // copy would go on answering with width 7.
    ABManager::UnLoadResource("b");
    std::filesystem::remove(dir_.File("data/b"));
    EXPECT_EQ(Width(ABManager::LoadResource<engine::Sprite>("assets/a.png", "b")), 8);
    // This compares the text of the address alone: the package root between the "jar:" prefix and
    // "!/assets/".
    EXPECT_EQ(ABManager::GetStreamingAssetsPath(),
              "jar:file://" + std::filesystem::absolute(dir_.File("package")).generic_string() + "!/assets/");
}

TEST_F(ABManagerTest, ABundleThatDoesNotOpenLeavesNoTrace) {
    // The last two cases pair a sound entry with a bad one: the bundle is refused as a whole, and
    // the sound entry must not reach the index either.
    const std::pair<const char*, std::string> damaged[] = {
        {"garbage", "this is not a zip archive"},
        {"cut short", std::string()},
        {"unsafe entry", zipfixture::ZipBytes({{"assets/a.png", PngBytes(1)}, {"../../a.png", "x"}})},
        {"entry over 64 MiB", zipfixture::ZipBytes({{"assets/a.png", PngBytes(1)},
                                                   {"assets/b.png", "x", true, engine::ZipArchive::kMaxEntryBytes + 1}})},
    };
    for (const auto& [what, bytes] : damaged) {
        std::string file = dir_.File("data/bad");
        // Empty bytes mark the "cut short" case, whose file is made here: a whole bundle is
        // written, read back and halved. A zip keeps its directory at the end, so the first half
        // has lost it.
        if (bytes.empty()) {
            assetfixture::WriteBundle(file, {{"assets/a.png", PngBytes(1)}});
            std::string whole = engine::Files::ReadAll(file).value();
            ASSERT_TRUE(engine::Files::WriteAtomic(file, whole.substr(0, whole.size() / 2)));
        } else {
            ASSERT_TRUE(engine::Files::WriteAtomic(file, bytes));
        }
        EXPECT_FALSE(ABManager::LoadAssetBundle("bad")) << what;
        EXPECT_TRUE(ABManager::DicAssetBundle().empty()) << what;
        EXPECT_TRUE(ABManager::listAssets().empty()) << what;
    }
    // Names that climb out of the data folder, are absolute or are empty are refused in the same
    // way as a missing file.
    for (const char* name : {"missing", "../data/bad", "/etc/passwd", "", "sub/../../x"}) {
        EXPECT_FALSE(ABManager::LoadAssetBundle(name)) << name;
    }
    // Nothing was remembered: once the bundle is there, it opens.
    Downloaded("missing", {{"assets/a.png", PngBytes(2)}});
    EXPECT_TRUE(ABManager::LoadAssetBundle("missing"));
}

TEST_F(ABManagerTest, UnloadingDropsTheIndexButNotTheAssetsInUse) {
    BuiltIn("Shared", 9);
    // "shared.png" is in both bundles and "Shared" is built in as well, with widths 1, 2 and 9, so
    // the width tells who answered.
    Downloaded("one", {{"shared.png", PngBytes(1)}, {"assets/only1.png", PngBytes(1)}});
    Downloaded("two", {{"shared.png", PngBytes(2)}});
    ASSERT_TRUE(ABManager::LoadAssetBundle("one"));
    ASSERT_TRUE(ABManager::LoadAssetBundle("two"));
    EXPECT_EQ(ABManager::listAssets().at("shared.png"), "two");  // the later bundle takes the path over
    // Held across both unloads below to show that a sprite in use outlives its bundle.
    auto held = ABManager::LoadResource<engine::Sprite>("Shared");
    EXPECT_EQ(Width(held), 2);

    // Unloading the first bundle removes the shared path too, though it named the second.
    ABManager::UnLoadResource("one");
    EXPECT_FALSE(ABManager::DicAssetBundle().contains("one"));
    EXPECT_FALSE(ABManager::listAssets().contains("shared.png"));
    EXPECT_FALSE(ABManager::listAssets().contains("assets/only1.png"));
    EXPECT_EQ(Width(ABManager::LoadResource<engine::Sprite>("Shared")), 9);  // the built-in one now
    EXPECT_EQ(Width(ABManager::LoadResource<engine::Sprite>("assets/only1.png", "one")), 1);  // reopened

    ABManager::UnLoadResource("two");
    // Unloading a name that was never opened is allowed.
    ABManager::UnLoadResource("never-opened");
    EXPECT_EQ(Width(held), 2);
    // Reads a pixel, not just the size: column 1 is the last of a picture two wide, so the
    // picture's data must still be there.
    EXPECT_EQ(held->texture()->GetPixel(1, 0).a, 255);
}

TEST_F(ABManagerTest, UnloadReleasesTheResourcesNothingHolds) {
    BuiltIn("Kept", 3);
    BuiltIn("Dropped", 4);
    auto kept = engine::Resources::Load<engine::Sprite>("Kept");
    // The weak pointer does not keep the sprite alive; after this line the resource cache is its
    // one owner, which lets the test see the cache give it up.
    std::weak_ptr<const engine::Sprite> dropped = engine::Resources::Load<engine::Sprite>("Dropped").shared();
    ASSERT_TRUE(kept);
    ASSERT_FALSE(dropped.expired());  // the cache holds it

    Downloaded("b", {{"assets/a.png", PngBytes(1)}});
    ASSERT_TRUE(ABManager::LoadAssetBundle("b"));
    // Unloading a bundle also empties the cache of resources that nobody holds, even those that
    // never came from the bundle, like "Dropped".
    ABManager::UnLoadResource("b");
    EXPECT_TRUE(dropped.expired());
    // The same pointer means that "Kept" stayed cached; a fresh load would have made another
    // object.
    EXPECT_EQ(engine::Resources::Load<engine::Sprite>("Kept").get(), kept.get());
}

}  // namespace
