// Loading of the render module's assets from names in data: sprites, their images, video clips and
// fonts. Names never leave their folder, images are measured before they are decoded, fonts come only
// from trusted folders, and every cache belongs to the engine that filled it.

#include "support/EngineFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/io/Files.h"
#include "engine/io/Paths.h"
#include "engine/render/Image.h"
#include "engine/render/Shader.h"
#include "engine/render/Sprite.h"
#include "engine/render/VideoPlayer.h"
#include "engine/ui/Font.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;
using namespace engine::render;

namespace {

// Starts the engine on the fixture data folder, so asset names in these tests resolve against
// files kept for them.
class Assets : public testsupport::EngineTest {
protected:
    Assets() : EngineTest(testsupport::testPath("fixtures/data")) {}

    // Gives the full path of a fixture file, for calls that take a path instead of an asset name.
    std::string fixture(const std::string& name) const {
        return testsupport::testPath("fixtures/data/" + name);
    }
};

TEST_F(Assets, SpritesWhoseNameOrImageWouldLeaveTheSpriteFolderAreRefusedWithOneWarning) {
    struct Case {
        const char* sprite;
        const char* warning;
        bool solidSquare; // a sprite of its own, drawn solid; else the grey placeholder
    } cases[] = {
        {"../project/tags", "[Sprites] refused asset name '../project/tags'", false},
        {"/etc/passwd", "[Sprites] refused asset name '/etc/passwd'", false},
        // Tests run in the worktree root, so this absolute name reaches a real image.
        {"AbsoluteImage", "[Sprites] refused asset name '/proc/self/cwd/tests/", true},
        {"UpImage", "[Sprites] refused asset name '../sprites/LeftRight.png'", true},
        {"HugeNumber", "sprites/HugeNumber.json: malformed JSON at line 1, column", false},
        {"Huge", "[Image] ", true},
    };
    for (const Case& c : cases) {
        // Emptied for each case, so the count of one line below covers this asset alone and also
        // catches an extra warning.
        log_->clear();
        const auto s = Sprites::named(c.sprite);
        ASSERT_NE(s, nullptr) << c.sprite;
        // No case ends with an image, but the sprite is never null. White means the sprite's own
        // file was read and just its image was refused; grey means there was no usable sprite
        // file.
        EXPECT_EQ(s->texture, nullptr) << c.sprite;
        EXPECT_EQ(s->color == Color::white(), c.solidSquare) << c.sprite;
        EXPECT_EQ(log_->lines().size(), 1u) << c.sprite;
        EXPECT_EQ(log_->count(c.warning), 1) << c.sprite;
        // The same pointer comes back, so a refused name is cached like a good one.
        EXPECT_EQ(Sprites::named(c.sprite), s) << "read once";
    }
    ASSERT_NE(Sprites::named("LeftRight")->texture, nullptr) << "an image beside the file loads";
}

// A few bytes of PNG header may ask for any size; the caps refuse it before anything is decoded.
TEST_F(Assets, ImagesBeyondTheCapsAreRefusedBeforeDecoding) {
    // A small image is saved and read back first, which shows that the refusals below are not
    // caused by a loader that refuses everything.
    const std::string small = userDir_.path() + "/small.png";
    Texture t(3, 2);
    t.fill(Color(1, 0, 0, 1));
    ASSERT_TRUE(t.savePng(small));
    const auto decoded = Texture::loadPng(small);
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(decoded->width(), 3);
    // Column 2 and row 1 are the last ones of a 3 x 2 image, so this also proves that the full
    // size was decoded.
    EXPECT_EQ(decoded->pixel(2, 1), (Rgba8{255, 0, 0, 255}));

    struct Case {
        std::string path;
        const char* warning;
    } cases[] = {
        {fixture("sprites/Huge.png"), "the image is 8000 x 8000 pixels, larger than an image may be"},
        {fixture("sprites/Giant.png"), "not a PNG image"},
        {fixture("sprites/LeftRight.json"), "not a PNG image"},
        {userDir_.path() + "/absent.png", "missing or unreadable"},
    };
    for (const Case& c : cases) {
        log_->clear();
        EXPECT_EQ(Texture::loadPng(c.path), nullptr) << c.path;
        EXPECT_EQ(log_->lines().size(), 1u) << c.path;
        // The warning has to begin with the path it concerns, so a log reader can tell which file
        // was refused.
        EXPECT_EQ(log_->count("[Image] " + c.path + ": " + c.warning), 1) << c.path;
    }
    // One byte above the cap. The zeros are not a PNG either, so getting the size warning shows
    // that the length is tested before the content.
    const std::vector<std::uint8_t> tooMany(maxImageBytes + 1, 0);
    log_->clear();
    EXPECT_EQ(decodePng(tooMany, "banner"), nullptr);
    EXPECT_EQ(log_->count("[Image] banner: the file has"), 1);
}

TEST_F(Assets, VideoClipsThatCannotBeHadRaiseOneErrorAndOneWarning) {
    SceneManager::createScene("Test");
    auto& v = GameObject::create("Video").addComponent<VideoPlayer>();
    std::vector<std::string> errors;
    // The listener is added once and captures the list by reference. The list is emptied for each
    // case, so exactly one error per clip can be required.
    v.errorReceived.add([&](VideoPlayer&, const std::string& why) { errors.push_back(why); });
    const struct {
        const char* clip;
        const char* why;
    } cases[] = {
        {"../project/build", "would leave the video folder"},
        {"/etc/passwd", "would leave the video folder"},
        {"Overflow", "malformed JSON at line 1, column"},
        {"NoLength", "has no positive duration"},
    };
    for (const auto& c : cases) {
        errors.clear();
        log_->clear();
        v.clip = c.clip;
        // Failure is reported in three ways at once: the return value, the error event and a
        // single log line.
        EXPECT_FALSE(v.prepare()) << c.clip;
        ASSERT_EQ(errors.size(), 1u) << c.clip;
        // Searches for a part of the message, because the text around it varies with the clip.
        EXPECT_NE(errors[0].find(c.why), std::string::npos) << errors[0];
        EXPECT_EQ(log_->lines().size(), 1u) << c.clip;
    }
}

TEST_F(Assets, FontsAreReadOnlyFromTheDataFolderAndTheSystemFontFolders) {
    // The copy has the same bytes as a font that loads, so its refusal can only come from the
    // folder it lies in.
    const std::string copy = userDir_.path() + "/Copy.ttf";
    const auto system = io::readBytes("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    ASSERT_TRUE(system) << "fonts-dejavu-core is installed by scripts/setup";
    ASSERT_TRUE(io::writeBytesAtomic(copy, *system));
    log_->clear();
    EXPECT_NE(ui::Font::load("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"), nullptr);
    EXPECT_EQ(log_->lines().size(), 0u);
    // The second path starts with an allowed folder but climbs three levels to the root and then
    // down to the copy. Comparing the beginning of the path would not be enough to refuse it.
    for (const std::string& path : {copy, std::string("/usr/share/fonts/../../../") + copy}) {
        log_->clear();
        EXPECT_EQ(ui::Font::load(path), nullptr) << path;
        EXPECT_EQ(log_->count("[Font] refused " + path), 1) << path;
        EXPECT_EQ(log_->lines().size(), 1u) << path;
    }
    // Text asks for its font every frame; a name without one is warned about once.
    const struct {
        const char* name;
        const char* warning;
    } standIns[] = {
        {"../../../../../../usr/share/fonts/truetype/dejavu/DejaVuSerif", "[Font] refused asset name"},
        {"NoSuchFont", "[Font] no font named 'NoSuchFont'"}};
    for (const auto& c : standIns) {
        log_->clear();
        for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(&ui::Font::named(c.name), &ui::Font::defaultFont());
        EXPECT_EQ(log_->count(c.warning), 1) << c.name;
        EXPECT_EQ(log_->lines().size(), 1u) << c.name;
    }
}

// Two engines in one process never share what they loaded or were given.
TEST_F(Assets, EveryCacheDiesWithItsEngine) {
    // The added sprite is green, so that it can't be confused with the grey placeholder that an
    // unknown name gets later.
    Sprite given;
    given.name = "Given";
    given.color = Color(0, 1, 0, 1);
    Sprites::add(given);
    Shaders::add(Shader{"Test/Given", {}});
    ASSERT_NE(Shaders::find("Test/Given"), nullptr);
    // The name is copied into a string, because the font belongs to the engine that is destroyed
    // next.
    const std::string font = ui::Font::named("").name();

    // The first engine is gone before the second starts, so whatever is still found below was
    // created by the new one.
    engine_.reset();
    SetUp();
    EXPECT_EQ(Shaders::find("Test/Given"), nullptr);
    EXPECT_NE(Shaders::find("Sprites/Default"), nullptr) << "each engine starts with the built-in shaders";
    EXPECT_EQ(Sprites::named("Given")->color, Color(0.5f, 0.5f, 0.5f, 1)) << "the grey placeholder";
    EXPECT_EQ(ui::Font::named("").name(), font);
}

} // namespace
