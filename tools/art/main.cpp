// nova_art: draws the game's pictures from recipe files into the built assets folder.
//   nova_art --out DIR [--stamp FILE] RECIPE.json...   paint every picture of the recipes
//   nova_art --list RECIPE.json...                      print the files the recipes write
//   nova_art --sheet OUT.png [--root DIR] [--cols N] [--cell WxH] PICTURE...   tile pictures into a sheet
#include "Canvas.h"
#include "ContactSheet.h"
#include "RecipePainter.h"

#include <cairo.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {
// Frees cairo's font caches at exit so leak checkers in sanitizer builds stay quiet.
struct CairoCleanup {
    ~CairoCleanup() { art::releaseFontCaches(); }
};
}  // namespace

int main(int argc, char** argv) {
    CairoCleanup cleanup;
    std::string outDir, stamp, sheet, root;
    int cols = 6, cellW = 240, cellH = 160;
    bool list = false;
    std::vector<std::string> recipes;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--out" && i + 1 < argc)
            outDir = argv[++i];
        else if (a == "--stamp" && i + 1 < argc)
            stamp = argv[++i];
        else if (a == "--list")
            list = true;
        else if (a == "--sheet" && i + 1 < argc)
            sheet = argv[++i];
        else if (a == "--root" && i + 1 < argc)
            root = argv[++i];
        else if (a == "--cols" && i + 1 < argc)
            cols = std::atoi(argv[++i]);
        else if (a == "--cell" && i + 1 < argc)
            std::sscanf(argv[++i], "%dx%d", &cellW, &cellH);
        else
            recipes.push_back(a);
    }
    if (!sheet.empty()) {
        // Labels are the paths as given; pictures are read relative to --root when it is set.
        std::vector<std::string> files;
        for (const auto& p : recipes) files.push_back(root.empty() ? p : root + "/" + p);
        return art::writeContactSheet(sheet, files, recipes, cols, cellW, cellH) ? 0 : 1;
    }
    if (recipes.empty() || (!list && outDir.empty())) {
        std::fprintf(stderr,
                     "usage: nova_art --out DIR [--stamp FILE] RECIPE.json... | --list RECIPE.json...\n");
        return 2;
    }
    bool ok = true;
    if (list) {
        for (const auto& r : recipes) {
            std::vector<std::string> outs;
            ok = art::RecipePainter::listOutputs(r, outs) && ok;
            for (const auto& o : outs) std::printf("%s\n", o.c_str());
        }
        return ok ? 0 : 1;
    }
    art::RecipePainter painter(outDir);
    for (const auto& r : recipes) ok = painter.paintFile(r) && ok;
    if (!ok) return 1;
    if (!stamp.empty()) std::ofstream(stamp) << painter.written() << " pictures\n";
    return 0;
}
