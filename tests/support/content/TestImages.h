#pragma once

#include <string>

namespace plat::testing {

// Image files whose headers tell their size: a PNG (signature, IHDR, IEND) and a baseline JPEG
// (SOI, JFIF, SOF0, EOI). Nothing after the headers is a picture.
std::string MakePng(int width, int height);
std::string MakeJpeg(int width, int height);

}  // namespace plat::testing
