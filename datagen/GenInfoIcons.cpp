// Writes the info-icon sheet "Menu/InfoIcons.tga": 256 x 128, 32-bit, an 8 x 4 grid of 32 x 32
// cells (cell k = 4 x column + row), each painted by the interface art's icon painter.
#include "I3d/Image.h"
#include "datagen/Interface/InfoIconArt.h"
#include "engine/Dirs.h"

#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: gen_infoicons <Data folder>/\n");
        return 2;
    }
    const std::string menu = std::string(argv[1]) + "Menu/";
    if (DirCreatePath(menu.c_str()) != 1) {
        std::fprintf(stderr, "gen_infoicons: cannot make %s\n", menu.c_str());
        return 1;
    }
    I3dImage* img =
        ImgAlloc(kInfoIconCell * kInfoIconColumns, kInfoIconCell * kInfoIconRows, IMG_A8R8G8B8);
    if (!img) return 1;
    for (int y = 0; y < img->height; ++y)
        for (int x = 0; x < img->width; ++x) {
            const int cell = (x / kInfoIconCell) * kInfoIconRows + y / kInfoIconCell;
            const uint32_t c = InfoIconArtTexel(cell, x % kInfoIconCell, y % kInfoIconCell);
            std::memcpy(img->pixels + (size_t)y * img->pitch + (size_t)x * 4, &c, 4);
        }
    const std::string path = menu + "InfoIcons.tga";
    bool ok = ImgSaveTga(img, path.c_str(), nullptr) == 0;
    ImgFree(img);
    if (!ok) {
        std::fprintf(stderr, "gen_infoicons: cannot write %s\n", path.c_str());
        return 1;
    }
    return 0;
}
