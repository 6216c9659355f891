/*
 * Turns PNG bytes into a texture and a texture into a PNG file, flipping the rows both ways
 * because textures start at the bottom and files at the top. Decoding goes from cheap checks to
 * costly work: file size, then header, then pixels, and every failure leaves through one helper
 * that warns and yields null.
 */
#include "engine/render/Image.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_ONLY_PNG
// Has to stand before the stb include to take effect, and has to change together with
// maxImageSide, or the assertion below stops the build.
#define STBI_MAX_DIMENSIONS 8192
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#endif
#include <stb_image.h>
#include <stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace engine::render {

static_assert(STBI_MAX_DIMENSIONS == maxImageSide, "the decoder's own limit backs the check below");

namespace {

std::shared_ptr<Texture> refused(const std::string& label, const std::string& why) {
    Log::warning("[Image] " + label + ": " + why);
    return nullptr;
}

} // namespace

std::shared_ptr<Texture> decodePng(std::span<const std::uint8_t> bytes, const std::string& label) {
    // Comes before the cast to int: the cap of 67,108,864 bytes fits an int, a larger size might
    // not.
    if (bytes.size() > maxImageBytes)
        return refused(label,
                       "the file has " + std::to_string(bytes.size()) + " bytes, more than an image may");
    const int length = static_cast<int>(bytes.size());
    int w = 0, h = 0, n = 0;
    // Reads only the header, so no pixel memory is asked for yet.
    if (!stbi_info_from_memory(bytes.data(), length, &w, &h, &n))
        return refused(label,
                       std::string("not a PNG image that can be read (") + stbi_failure_reason() + ")");
    // Both limits are needed: 8192 x 8192 passes the side check but would take 268,435,456 bytes
    // and is refused, while 4096 x 4096 takes exactly the cap and is accepted. The product is
    // formed in size_t so that it cannot overflow an int.
    if (w <= 0 || h <= 0 || w > maxImageSide || h > maxImageSide ||
        static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4 > maxImageBytes)
        return refused(label, "the image is " + std::to_string(w) + " x " + std::to_string(h) +
                                  " pixels, larger than an image may be");
    // The final 4 makes the decoder deliver RGBA whatever channel count the file has, which the
    // fixed step of four bytes below relies on.
    unsigned char* data = stbi_load_from_memory(bytes.data(), length, &w, &h, &n, 4);
    if (!data) return refused(label, std::string("the PNG does not decode (") + stbi_failure_reason() + ")");
    auto t = std::make_shared<Texture>(w, h);
    auto& px = t->pixels();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // With h = 3, texture row 0 takes file row 2 and row 2 takes file row 0.
            const unsigned char* s = data + (static_cast<std::size_t>(h - 1 - y) * w + x) * 4;
            px[static_cast<std::size_t>(y) * w + x] = {s[0], s[1], s[2], s[3]};
        }
    stbi_image_free(data);
    t->setName(label);
    return t;
}

bool writePngFile(const Texture& texture, const std::string& path) {
    const int w = texture.width(), h = texture.height();
    if (w == 0 || h == 0) return false;
    // Textures keep their bottom row first; files start at the top.
    std::vector<Rgba8> flipped(static_cast<std::size_t>(w) * h);
    const auto& px = texture.pixels();
    for (int y = 0; y < h; ++y)
        std::copy_n(px.begin() + static_cast<std::ptrdiff_t>(y) * w, w,
                    flipped.begin() + static_cast<std::ptrdiff_t>(h - 1 - y) * w);
    // The last argument is the length of a row in bytes, four per pixel with no padding.
    return stbi_write_png(path.c_str(), w, h, 4, flipped.data(), w * 4) != 0;
}

} // namespace engine::render
