/*
 * Looks sprites up by name in a per-engine map and reads the JSON file on the first miss. The
 * result is kept whether it came from the file or is the grey placeholder, so a missing file is
 * not looked for again until its name is removed. Entries are shared pointers to const sprites, so
 * replacing or removing one leaves its current holders with the old object.
 */
#include "engine/render/Sprite.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/AssetPath.h"
#include "engine/io/Files.h"
#include "engine/io/JsonFile.h"

#include <map>
#include <nlohmann/json.hpp>

namespace engine::render {

namespace {

// The sprites one engine has loaded or been given, by name.
class SpriteLibrary : public System {
public:
    explicit SpriteLibrary(Engine&) {}

    std::map<std::string, std::shared_ptr<const Sprite>, std::less<>> byName;
};

// Before the render system, which may draw sprites from its first frame on.
ENGINE_MODULE(SpriteLibrary, 1)

float number(const nlohmann::json& j, const char* key, float fallback) {
    auto it = j.find(key);
    return it == j.end() ? fallback : io::asFloat(*it).value_or(fallback);
}

// Size, pivot and the null texture stay at the struct's defaults, which make a centred square of
// one unit.
Sprite placeholder(std::string name) {
    Sprite s;
    s.name = std::move(name);
    s.color = Color(0.5f, 0.5f, 0.5f, 1);
    return s;
}

Sprite load(const std::string& name) {
    const auto path = io::assetPath("Sprites", "sprites", name, ".json");
    if (!path) return placeholder(name);
    if (!io::exists(*path)) {
        Log::warning("[Sprites] no sprite '" + name + "' (" + *path + "); drawing a grey square");
        return placeholder(name);
    }
    const auto j = io::readJsonFile("Sprites", *path);
    if (!j) return placeholder(name);
    if (!j->is_object()) {
        Log::warning("[Sprites] " + *path + ": top level: expected an object; drawing a grey square");
        return placeholder(name);
    }
    Sprite s;
    s.name = name;
    s.pixelsPerUnit = number(*j, "pixelsPerUnit", 100);
    // The sizes below divide by this value, so zero or a negative number falls back to 100.
    if (s.pixelsPerUnit <= 0) s.pixelsPerUnit = 100;
    if (auto c = j->find("color"); c != j->end() && c->is_object())
        s.color = Color(number(*c, "r", 1), number(*c, "g", 1), number(*c, "b", 1), number(*c, "a", 1));
    if (auto p = j->find("pivot"); p != j->end() && p->is_object())
        s.pivot = {number(*p, "x", 0.5f), number(*p, "y", 0.5f)};
    if (auto img = j->find("image"); img != j->end() && img->is_string())
        if (const auto imagePath = io::assetPath("Sprites", "sprites", img->get<std::string>()))
            s.texture = Texture::loadPng(*imagePath);
    // An image 200 pixels wide at 50 pixels per unit gives 4 world units; without a texture the
    // side is 1. A width or height in the file overrides the result.
    const float w = s.texture ? s.texture->width() / s.pixelsPerUnit : 1.0f;
    const float h = s.texture ? s.texture->height() / s.pixelsPerUnit : 1.0f;
    s.width = number(*j, "width", w);
    s.height = number(*j, "height", h);
    return s;
}

} // namespace

std::shared_ptr<const Sprite> Sprites::named(std::string_view name) {
    if (name.empty()) return nullptr;
    auto& byName = Engine::currentSystem<SpriteLibrary>().byName;
    if (auto it = byName.find(name); it != byName.end()) return it->second;
    // Every path through load gives the sprite the requested name, which SpriteRenderer::sprite
    // compares to tell whether the sprite it holds is still the right one.
    auto sprite = std::make_shared<const Sprite>(load(std::string(name)));
    byName.emplace(std::string(name), sprite);
    return sprite;
}

void Sprites::add(Sprite sprite) {
    // Copied first because the sprite, its name included, is moved from in the next statement.
    std::string name = sprite.name;
    Engine::currentSystem<SpriteLibrary>().byName[name] = std::make_shared<const Sprite>(std::move(sprite));
}

bool Sprites::remove(std::string_view name) {
    auto& byName = Engine::currentSystem<SpriteLibrary>().byName;
    auto it = byName.find(name);
    if (it == byName.end()) return false;
    byName.erase(it);
    return true;
}

} // namespace engine::render
