/*
 * Hands out shared textures by name, loading a PNG on the first request and keeping it in a
 * per-engine map. A refused path, a missing file or a failed load gives a white texture instead of
 * null. That one is kept too, so the file is not tried again for that engine.
 */
#include "engine/render/Textures.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/AssetPath.h"
#include "engine/io/Files.h"

#include <map>
#include <string>

namespace engine::render {

namespace {

// The textures one engine has loaded, by name.
class TextureLibrary : public System {
public:
    explicit TextureLibrary(Engine&) {}

    std::map<std::string, std::shared_ptr<Texture>, std::less<>> byName;
};

// Before the render system, whose passes may sample them from the first frame on.
ENGINE_MODULE(TextureLibrary, 1)

std::shared_ptr<Texture> standIn(const std::string& name) {
    // One pixel is enough: sampling clamps to the edges, so any uv reads white.
    auto t = std::make_shared<Texture>(1, 1);
    t->fill(Color::white());
    t->setName(name);
    return t;
}

std::shared_ptr<Texture> load(const std::string& name) {
    const auto path = io::assetPath("Textures", "textures", name, ".png");
    if (!path) return standIn(name);
    if (!io::exists(*path)) {
        Log::warning("[Textures] no texture '" + name + "' (" + *path + "); using a white stand-in");
        return standIn(name);
    }
    auto t = Texture::loadPng(*path);
    // loadPng logs its own failure, so no second warning is given here.
    if (!t) return standIn(name);
    t->setName(name);
    return t;
}

} // namespace

std::shared_ptr<Texture> Textures::get(std::string_view name) {
    auto& byName = Engine::currentSystem<TextureLibrary>().byName;
    if (auto it = byName.find(name); it != byName.end()) return it->second;
    auto t = load(std::string(name));
    byName.emplace(std::string(name), t);
    return t;
}

} // namespace engine::render
