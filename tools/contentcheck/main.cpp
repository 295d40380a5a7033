// contentcheck: fails (exit status 1) when the content has a dangling reference or cannot be played.
//   contentcheck --db DIR --layouts DIR --assets DIR [--products FILE] [--require-skeletons] [--warn-only]
// --warn-only prints the same findings and exits 0.
#include <cstring>
#include <iostream>

#include "ContentChecker.h"

// Fills the options from the arguments in one pass and lets ContentChecker::check collect its
// findings in a Report. The findings and a summary line are printed whatever the result. The exit
// status is 0 for a good check or with warnOnly, 1 for a failed one, and 2 for an unknown argument
// or a missing required folder, both of which stop the run before the check starts.
int main(int argc, char** argv) {
    contentcheck::CheckOptions options;
    bool warnOnly = false;
    for (int i = 1; i < argc; ++i) {
        // Takes the next argument as the option's value and moves i past it, so the loop does not
        // read that value as an option. At the end of the list, out stays as it was.
        auto value = [&](std::string& out) {
            if (i + 1 < argc) out = argv[++i];
        };
        if (!std::strcmp(argv[i], "--db"))
            value(options.dbDir);
        else if (!std::strcmp(argv[i], "--layouts"))
            value(options.layoutsDir);
        else if (!std::strcmp(argv[i], "--assets"))
            value(options.assetsDir);
        else if (!std::strcmp(argv[i], "--products"))
            value(options.productsFile);
        else if (!std::strcmp(argv[i], "--require-skeletons"))
            options.requireSkeletons = true;
        else if (!std::strcmp(argv[i], "--warn-only"))
            warnOnly = true;
        else {
            std::cerr << "contentcheck: unknown argument " << argv[i] << "\n"
                      << "usage: contentcheck --db DIR --layouts DIR --assets DIR [--products FILE] "
                         "[--require-skeletons] [--warn-only]\n";
            return 2;
        }
    }
    if (options.dbDir.empty() || options.layoutsDir.empty()) {
        std::cerr << "contentcheck: --db and --layouts are required\n";
        return 2;
    }
    contentcheck::Report report;
    const bool ok = contentcheck::ContentChecker::check(options, report);
    report.print(std::cout);
    std::cout << "contentcheck: " << report.errorCount() << " error(s), " << report.warningCount()
              << " warning(s)\n";
    // || binds tighter than ?:, so this reads (ok || warnOnly) ? 0 : 1.
    return ok || warnOnly ? 0 : 1;
}
