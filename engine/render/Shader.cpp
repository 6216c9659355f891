/*
 * Holds the registry of shaders and compute kernels for the running engine, the source reading
 * that row passes build on, and the running of kernels. Row passes get their texels through
 * RowFragment, which points straight into a texture of matching size or resamples into scratch
 * rows. A ComputeShader copies its kernels from the registry when it is made; its parameters and
 * textures are then set, and dispatch() calls the kernel function once per thread.
 */
#include "engine/render/Shader.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cstring>

namespace engine::render {

namespace {

// Full-screen passes draw with a white tint and a white solid, so both built-in passes are copies there.
RowFunction copyRowPass(const Material&) { return copyRow; }

// The shaders and compute kernels registered with one engine, the built-in shaders first.
class ShaderLibrary : public System {
public:
    explicit ShaderLibrary(Engine&) {
        shaders["Sprites/Default"] =
            Shader{"Sprites/Default",
                   {[](const Material&) -> FragmentFunction {
                       // The outer function runs once per draw and would read material parameters;
                       // this pass needs none, so the material is ignored.
                       return [](const Fragment& f) {
                           const Color c = f.sampleMain();
                           return Color(c.r * f.tint.r, c.g * f.tint.g, c.b * f.tint.b, c.a * f.tint.a);
                       };
                   }},
                   {copyRowPass}};
        shaders["Hidden/BlitCopy"] = Shader{"Hidden/BlitCopy",
                                            {[](const Material&) -> FragmentFunction {
                                                return [](const Fragment& f) { return f.sampleMain(); };
                                            }},
                                            {copyRowPass}};
    }

    std::map<std::string, Shader, std::less<>> shaders;
    // A kernel's position in its list is the index that findKernel() returns and dispatch() takes.
    std::map<std::string, std::vector<ComputeKernel>, std::less<>> kernels;
};

// Before the render system, whose materials look their shaders up.
ENGINE_MODULE(ShaderLibrary, 1)

ShaderLibrary& registry() { return Engine::currentSystem<ShaderLibrary>(); }

} // namespace

void copyRow(const RowFragment& r) {
    if (const Rgba8* src = r.read(r.main))
        std::memcpy(static_cast<void*>(r.out), src, static_cast<std::size_t>(r.width) * sizeof(Rgba8));
    else
        std::fill_n(r.out, r.width, Rgba8{255, 255, 255, 255});
}

const Rgba8* RowFragment::read(const Texture* t) const {
    if (!t || t->width() == 0 || t->height() == 0 || width <= 0) return nullptr;
    const Rgba8* texels = t->pixels().data();
    // Rows lie one after another, so row 2 of a texture 4 wide starts at texel 8.
    if (t->width() == width && t->height() == height) return texels + static_cast<std::size_t>(y) * width;
    Rgba8* row = scratchRow();
    if (!row) return nullptr;
    // The very uv the per-pixel form computes, so that both forms pick the same texels.
    const float iw = 1.0f / static_cast<float>(width);
    // The half steps to pixel centres: a width of 4 samples u at 0.125, 0.375, 0.625 and 0.875.
    for (int x = 0; x < width; ++x) row[x] = texels[t->texelIndex({(x + 0.5f) * iw, v})];
    return row;
}

const Rgba8* RowFragment::readBilinear(const Texture* t, const UvTransform& xf) const {
    if (!t || t->width() == 0 || t->height() == 0 || width <= 0) return nullptr;
    // Unlike read(), this resamples even at equal size, since xf may move the samples off the
    // texel centres.
    Rgba8* row = scratchRow();
    if (!row) return nullptr;
    const float iw = 1.0f / static_cast<float>(width);
    for (int x = 0; x < width; ++x) row[x] = t->bilinear8(xf.apply({(x + 0.5f) * iw, v}));
    return row;
}

Rgba8* RowFragment::scratchRow() const {
    if (!scratch) return nullptr;
    // Each call within a row takes a further buffer, so a pass can hold several source rows at
    // once. Growing the outer list moves the inner vectors without moving their texels, so
    // pointers already handed out stay good.
    if (scratch->used == scratch->rows.size()) scratch->rows.emplace_back();
    std::vector<Rgba8>& row = scratch->rows[scratch->used++];
    row.resize(static_cast<std::size_t>(width));
    return row.data();
}

void Shaders::add(Shader shader) {
    ShaderLibrary& r = registry();
    std::string name = shader.name;
    // Replacing assigns into the same map entry: a pointer from an earlier find() then sees the
    // new passes, but references into the old pass lists dangle.
    r.shaders[name] = std::move(shader);
}

const Shader* Shaders::find(std::string_view name) {
    ShaderLibrary& r = registry();
    auto it = r.shaders.find(name);
    return it == r.shaders.end() ? nullptr : &it->second;
}

void ComputeShader::addKernel(const std::string& shaderName, ComputeKernel kernel) {
    ShaderLibrary& r = registry();
    auto& list = r.kernels[shaderName];
    for (auto& k : list)
        if (k.name == kernel.name) {
            // Overwriting in place keeps the indices of the kernels in the list unchanged.
            k = std::move(kernel);
            return;
        }
    list.push_back(std::move(kernel));
}

ComputeShader::ComputeShader(std::string name) : name_(std::move(name)) {
    ShaderLibrary& r = registry();
    // This is a copy, so kernels registered or replaced later don't reach this object, and its
    // indices stay fixed.
    if (auto it = r.kernels.find(name_); it != r.kernels.end()) kernels_ = it->second;
}

int ComputeShader::findKernel(std::string_view kernelName) const {
    for (std::size_t i = 0; i < kernels_.size(); ++i)
        if (kernels_[i].name == kernelName) return static_cast<int>(i);
    Log::warning("[ComputeShader] '" + name_ + "' has no kernel '" + std::string(kernelName) + "'");
    return -1;
}

int ComputeShader::getInt(const std::string& name) const {
    auto it = ints_.find(name);
    return it == ints_.end() ? 0 : it->second;
}

float ComputeShader::getFloat(const std::string& name) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? 0.0f : it->second;
}

void ComputeShader::setTexture(int kernel, const std::string& name, std::shared_ptr<RenderTexture> texture) {
    // Bindings belong to one kernel: a texture used by two kernels must be set for both. The map
    // shares ownership, keeping the texture alive while bound.
    textures_[{kernel, name}] = std::move(texture);
}

RenderTexture* ComputeShader::getTexture(int kernel, const std::string& name) const {
    auto it = textures_.find({kernel, name});
    return it == textures_.end() ? nullptr : it->second.get();
}

void ComputeShader::dispatch(int kernel, int groupsX, int groupsY, int groupsZ) {
    // Also catches the -1 that findKernel() gives for an unknown name.
    if (kernel < 0 || kernel >= static_cast<int>(kernels_.size())) return;
    const ComputeKernel k = kernels_[static_cast<std::size_t>(kernel)];
    if (!k.run) return;
    // Two groups of 8 threads run x from 0 to 15; a group count of zero runs nothing. Threads run
    // one after another with x fastest, so a later thread sees what earlier ones wrote.
    for (int z = 0; z < groupsZ * k.threadsZ; ++z)
        for (int y = 0; y < groupsY * k.threadsY; ++y)
            for (int x = 0; x < groupsX * k.threadsX; ++x) k.run(*this, ThreadId{x, y, z});
}

} // namespace engine::render
