// Loads the content once and runs the story, world and playability checks over it.
#include "ContentChecker.h"

#include "CheckContext.h"
#include "ContentLoader.h"
#include "PlayCheck.h"
#include "StoryCheck.h"
#include "WorldCheck.h"

namespace contentcheck {

bool ContentChecker::check(const CheckOptions& options, Report& report) {
    ContentModel model;
    ContentLoader loader(report);
    // A database that cannot be opened ends the run here, before any check sees a half-filled
    // model. A missing table only adds an error, and the checks still run.
    if (!loader.load(options.dbDir, model)) return false;
    LayoutIndex layouts(options.layoutsDir);
    SkeletonIndex skeletons(options.assetsDir);
    // Filled by position, so the order must follow the fields of CheckContext. It holds references
    // to these locals.
    CheckContext ctx{model, layouts, skeletons, report, options.productsFile, true};
    if (!options.requireSkeletons && !skeletons.exists("Player.json")) {
        ctx.checkSkeletons = false;
        report.note("skeletons are not built yet (no Player.json in " + options.assetsDir +
                    "): item art and character skeleton files were not checked");
    }
    StoryCheck(ctx).run();
    WorldCheck(ctx).run();
    PlayCheck(ctx).run();
    // Counts the whole report, including the loader's table errors.
    return report.errorCount() == 0;
}

}  // namespace contentcheck
