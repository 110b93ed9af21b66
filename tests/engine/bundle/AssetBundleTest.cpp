/*
 * Checks the way from a bundle file on disk to decoded assets. A test writes a bundle into its
 * temporary folder, opens it with AssetBundle and asks for entries by name and type; the type
 * picks the loader that decodes the bytes. Further tests cover package addresses, which lead to a
 * bundle inside a folder or a zip, and archives that must be refused. Failures come back as
 * results with an error text.
 */
#include "engine/bundle/AssetBundle.h"

#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/base/Files.h"
#include "engine/bundle/PackageFile.h"
#include "engine/core/Template.h"
#include "engine/render/AssetLoaders.h"
#include "tests/engine/base/TempDir.h"
#include "tests/engine/bundle/AssetFixture.h"
#include "tests/engine/bundle/ZipFixture.h"

namespace {

using engine::AssetBundle;
using engine::PackageFile;

class AssetBundleTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite. The loaders have to be registered before
    // LoadAsset can decode sprites, textures or clips.
    static void SetUpTestSuite() {
        engine::RegisterRenderLoaders();
        engine::RegisterAudioLoaders();
    }
    // Returns null when the bundle can't be opened, so callers assert on the pointer before using
    // it. An EXPECT is used because the ASSERT macros return without a value, which this return
    // type doesn't allow.
    std::shared_ptr<AssetBundle> Open(const std::map<std::string, std::string>& entries) {
        assetfixture::WriteBundle(dir_.File("b.ab"), entries);
        auto bundle = AssetBundle::LoadFromFile(dir_.File("b.ab"));
        EXPECT_TRUE(bundle) << bundle.error();
        return bundle ? bundle.value() : nullptr;
    }
    TempDir dir_;
};

TEST_F(AssetBundleTest, DecodesEachKindFromItsEntry) {
    auto bundle = Open({{"assets/icons/star.png", assetfixture::PngBytes(3, 2)},
                        {"assets/prefabs/panel.json", R"({"name":"Panel"})"},
                        {"assets/sounds/click.mp3", assetfixture::SilentMp3(12)},
                        {"assets/sounds/tap.wav",
                         engine::Files::ReadAll(TEST_ASSETS_DIR "/Sounds/UniversalBtnClick.wav").value()}});
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->GetAllAssetNames().size(), 4u);

    auto sprite = bundle->LoadAsset<engine::Sprite>("assets/icons/star.png");
    ASSERT_TRUE(sprite) << sprite.error();
    // The asset's name is the file name without folder and extension.
    EXPECT_EQ(sprite->name(), "star");
    EXPECT_EQ(sprite->texture()->width(), 3);
    EXPECT_EQ(sprite->texture()->height(), 2);
    // Loaded once while the bundle is open.
    EXPECT_EQ(bundle->LoadAsset<engine::Sprite>("assets/icons/star.png").get(), sprite.get());

    // The same entry already gave a Sprite; asked for as a Texture it must give that kind, so the
    // loaded sprite can't stand in for it.
    auto texture = bundle->LoadAsset<engine::Texture>("assets/icons/star.png");
    ASSERT_TRUE(texture) << texture.error();
    EXPECT_EQ(texture->GetPixel(0, 0).a, 255);

    EXPECT_TRUE(bundle->LoadAsset<engine::Template>("assets/prefabs/panel.json"));

    auto clip = bundle->LoadAsset<engine::AudioClip>("assets/sounds/click.mp3");
    ASSERT_TRUE(clip) << clip.error();
    EXPECT_EQ(clip->name(), "click");
    EXPECT_EQ(clip->frequency(), 44100);
    EXPECT_EQ(clip->channels(), 1);
    // An MPEG-1 Layer III frame holds 1152 samples, so at least ten frames' worth, 11,520, must
    // come out.
    EXPECT_GE(clip->frames(), 1152 * 10);
    for (auto s : clip->samples()) {
        ASSERT_EQ(s, 0);
    }

    auto wav = bundle->LoadAsset<engine::AudioClip>("assets/sounds/tap.wav");
    ASSERT_TRUE(wav) << wav.error();
    EXPECT_EQ(wav->name(), "tap");
    EXPECT_GT(wav->frames(), 0);
}

TEST_F(AssetBundleTest, AnAssetOfAnotherKindOrBadBytesIsAnError) {
    auto bundle = Open({{"assets/icons/star.png", assetfixture::PngBytes(2)},
                        {"assets/prefabs/panel.json", "{}"},
                        {"assets/sounds/noise.mp3", std::string(3000, 'x')},
                        {"assets/icons/fake.png", "not a png"},
                        {"assets/prefabs/broken.json", "{"}});
    ASSERT_TRUE(bundle);
    auto clip = bundle->LoadAsset<engine::AudioClip>("assets/icons/star.png");
    ASSERT_FALSE(clip);
    // The error names the kind that was asked for, not the one the entry holds.
    EXPECT_NE(clip.error().find("kind 'audio clip'"), std::string::npos) << clip.error();
    EXPECT_FALSE(bundle->LoadAsset<engine::Sprite>("assets/prefabs/panel.json"));
    // From here on the name and kind fit, but the bytes don't decode or, for the last one, the
    // entry doesn't exist.
    EXPECT_FALSE(bundle->LoadAsset<engine::AudioClip>("assets/sounds/noise.mp3"));
    EXPECT_FALSE(bundle->LoadAsset<engine::Sprite>("assets/icons/fake.png"));
    EXPECT_FALSE(bundle->LoadAsset<engine::Template>("assets/prefabs/broken.json"));
    EXPECT_FALSE(bundle->LoadAsset<engine::Sprite>("assets/icons/none.png"));
    // Failures are not remembered as assets: the good one still loads.
    EXPECT_TRUE(bundle->LoadAsset<engine::Sprite>("assets/icons/star.png"));
}

TEST_F(AssetBundleTest, UnloadKeepsLoadedAssetsForTheirHolders) {
    auto bundle = Open({{"assets/icons/star.png", assetfixture::PngBytes(4)}});
    ASSERT_TRUE(bundle);
    auto sprite = bundle->LoadAsset<engine::Sprite>("assets/icons/star.png");
    ASSERT_TRUE(sprite);
    // Unload empties the bundle and makes later loads fail, but the sprite and its texture are
    // kept alive by their holder. The pixel is read afterwards to show that the image data is
    // still there.
    bundle->Unload();
    EXPECT_TRUE(bundle->unloaded());
    EXPECT_TRUE(bundle->GetAllAssetNames().empty());
    EXPECT_FALSE(bundle->LoadAsset<engine::Sprite>("assets/icons/star.png"));
    EXPECT_EQ(sprite->texture()->width(), 4);
    EXPECT_EQ(sprite->texture()->GetPixel(3, 0).a, 255);
}

TEST_F(AssetBundleTest, PackageAddresses) {
    // The desktop package: a folder with StreamingAssets/.
    assetfixture::WriteBundle(dir_.File("pkg/StreamingAssets/ui"), {{"assets/a.png", assetfixture::PngBytes(5)}});
    // A packed package: a zip whose entry assets/ui is the bundle.
    ASSERT_TRUE(engine::Files::WriteAtomic(dir_.File("app.zip"), "placeholder"));
    {
        // The bundle's bytes become one entry of an outer zip, so this package is an archive
        // within an archive.
        engine::ZipWriter package;
        ASSERT_TRUE(package.Add("assets/ui", engine::Files::ReadAll(dir_.File("pkg/StreamingAssets/ui")).value()));
        ASSERT_TRUE(package.WriteFile(dir_.File("app.zip")));
    }
    for (const std::string& package : {dir_.File("pkg"), dir_.File("app.zip")}) {
        // Both packages use the same form of address. The part after the exclamation mark is
        // looked up as assets/ui in a zip, and as StreamingAssets/ui in a folder.
        const std::string address = PackageFile::AssetsAddress(package) + "ui";
        EXPECT_EQ(address, "jar:file://" + package + "!/assets/ui");
        auto bundle = AssetBundle::LoadFromFile(address);
        ASSERT_TRUE(bundle) << bundle.error();
        EXPECT_EQ(bundle.value()->GetAllAssetNames(), std::vector<std::string>{"assets/a.png"});
    }

    // The refused addresses, in order: a path that climbs with "..", one with an empty part before
    // etc, no name after assets/, no exclamation mark, no package, an entry the zip lacks and a
    // package that doesn't exist.
    const std::string refused[] = {
        "jar:file://" + dir_.File("pkg") + "!/assets/../StreamingAssets/ui",
        "jar:file://" + dir_.File("pkg") + "!/assets//etc/passwd",
        "jar:file://" + dir_.File("pkg") + "!/assets/",
        "jar:file://" + dir_.File("pkg") + "/StreamingAssets/ui",
        "jar:file://!/assets/ui",
        "jar:file://" + dir_.File("app.zip") + "!/assets/missing",
        "jar:file://" + dir_.File("nothing") + "!/assets/ui",
    };
    for (const auto& address : refused) {
        EXPECT_FALSE(PackageFile::Read(address)) << address;
    }
}

TEST_F(AssetBundleTest, ABadArchiveGivesNoBundle) {
    // One bad entry refuses the whole archive, even beside a good assets/a.png. The last case
    // gives a size one above the limit for an entry with a single byte of content.
    const std::pair<const char*, std::string> cases[] = {
        {"not a zip", "garbage bytes that are no archive"},
        {"unsafe name", zipfixture::ZipBytes({{"assets/a.png", "a"}, {"../../a.png", "b"}})},
        {"entry over 64 MiB", zipfixture::ZipBytes({{"assets/a.png", "a", true, engine::ZipArchive::kMaxEntryBytes + 1}})},
    };
    for (const auto& [what, bytes] : cases) {
        ASSERT_TRUE(engine::Files::WriteAtomic(dir_.File("bad.ab"), bytes));
        auto bundle = AssetBundle::LoadFromFile(dir_.File("bad.ab"));
        ASSERT_FALSE(bundle) << what;
        // The error has to name the file, so that a log shows which bundle failed.
        EXPECT_NE(bundle.error().find("bad.ab"), std::string::npos) << bundle.error();
    }
}

}  // namespace
