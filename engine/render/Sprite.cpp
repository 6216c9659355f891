#include "engine/render/Sprite.h"

#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Paths.h"

#include <map>
#include <mutex>
#include <nlohmann/json.hpp>

namespace engine::render {

namespace {

struct Library {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<const Sprite>, std::less<>> byName;
};

Library& library() {
    static Library lib;
    return lib;
}

float number(const nlohmann::json& j, const char* key, float fallback) {
    auto it = j.find(key);
    return it != j.end() && it->is_number() ? it->get<float>() : fallback;
}

Sprite placeholder(std::string name) {
    Sprite s;
    s.name = std::move(name);
    s.color = Color(0.5f, 0.5f, 0.5f, 1);
    return s;
}

Sprite load(const std::string& name) {
    const std::string path = io::join(io::dataPath(), "sprites/" + name + ".json");
    const auto text = io::readText(path);
    if (!text) {
        Log::warning("[Sprites] no sprite '" + name + "' (" + path + "); drawing a grey square");
        return placeholder(name);
    }
    const nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
    if (!j.is_object()) {
        Log::warning("[Sprites] " + path + " does not parse; drawing a grey square");
        return placeholder(name);
    }
    Sprite s;
    s.name = name;
    s.pixelsPerUnit = number(j, "pixelsPerUnit", 100);
    if (s.pixelsPerUnit <= 0) s.pixelsPerUnit = 100;
    if (auto c = j.find("color"); c != j.end() && c->is_object())
        s.color = Color(number(*c, "r", 1), number(*c, "g", 1), number(*c, "b", 1), number(*c, "a", 1));
    if (auto p = j.find("pivot"); p != j.end() && p->is_object()) s.pivot = {number(*p, "x", 0.5f), number(*p, "y", 0.5f)};
    if (auto img = j.find("image"); img != j.end() && img->is_string()) {
        const std::string imagePath = io::join(io::parentPath(path), img->get<std::string>());
        s.texture = Texture::loadPng(imagePath);
        if (!s.texture) Log::warning("[Sprites] image " + imagePath + " of '" + name + "' cannot be read; drawn solid");
    }
    const float w = s.texture ? s.texture->width() / s.pixelsPerUnit : 1.0f;
    const float h = s.texture ? s.texture->height() / s.pixelsPerUnit : 1.0f;
    s.width = number(j, "width", w);
    s.height = number(j, "height", h);
    return s;
}

} // namespace

std::shared_ptr<const Sprite> Sprites::named(std::string_view name) {
    if (name.empty()) return nullptr;
    Library& lib = library();
    std::lock_guard lock(lib.mutex);
    if (auto it = lib.byName.find(name); it != lib.byName.end()) return it->second;
    auto sprite = std::make_shared<const Sprite>(load(std::string(name)));
    lib.byName.emplace(std::string(name), sprite);
    return sprite;
}

void Sprites::add(Sprite sprite) {
    Library& lib = library();
    std::lock_guard lock(lib.mutex);
    std::string name = sprite.name;
    lib.byName[name] = std::make_shared<const Sprite>(std::move(sprite));
}

void Sprites::clear() {
    Library& lib = library();
    std::lock_guard lock(lib.mutex);
    lib.byName.clear();
}

} // namespace engine::render
