#pragma once
// PNG decoding, the one way pixels from a file enter the engine, and PNG writing (screenshots); the
// image library is compiled here alone. Images may come from outside the data
// folder (downloaded banners), and the decoder trusts its input, so an image is measured from its
// header first and refused before decoding when it is larger than the caps below: a few hundred bytes
// of PNG can otherwise ask for gigabytes.

#include "engine/render/Texture.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace engine::render {

// The widest and tallest image accepted, in pixels.
inline constexpr int maxImageSide = 8192;
// The most bytes accepted, both of the file and of its decoded RGBA pixels (a 4096 x 4096 image).
inline constexpr std::size_t maxImageBytes = std::size_t{64} << 20;

// Decodes PNG bytes into a texture named `label`; null with one warning naming `label` when the bytes
// are no PNG or the image is beyond the caps.
std::shared_ptr<Texture> decodePng(std::span<const std::uint8_t> bytes, const std::string& label);
// Writes the texture as a PNG file; false when it is empty or the file cannot be written.
bool writePngFile(const Texture& texture, const std::string& path);

} // namespace engine::render
