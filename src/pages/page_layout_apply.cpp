// Puts a computed page layout onto widgets: each placed control is looked up by object name and
// given its place in pixels and its enabled state; a background goes beneath its siblings. Kept
// apart from the computations so that they need no widget.
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "core/error_reporter.h"
#include "pages/page_layout.h"

namespace Lib_Resize {

namespace {

// Positions may be negative on a small window; sizes never are.
int ToPixels(double twips, int32_t twipsPerPixel) {
    return static_cast<int>(std::lround(twips / twipsPerPixel));
}

QWidget* WidgetNamed(QWidget* root, const QString& name) {
    if (root->objectName() == name) return root;
    return root->findChild<QWidget*>(name);
}

}  // namespace

QStringList ApplyPageLayout(const PageLayout& layout, QWidget* root, int32_t twipsPerPixel) {
    const QString label = QStringLiteral("Lib_Resize:ResizeCurrentOngletMain");
    QStringList missing;
    if (root == nullptr || twipsPerPixel <= 0) {
        for (const Placement& placement : layout.placements) missing << placement.name;
        return missing;
    }
    for (const Placement& placement : layout.placements) {
        QWidget* widget = WidgetNamed(root, placement.name);
        if (widget == nullptr) {
            missing << placement.name;
            continue;
        }
        Lib_Public::TrapStep(label, [&] {
            const TwipsRect& r = placement.rect;
            widget->setGeometry(ToPixels(r.left, twipsPerPixel), ToPixels(r.top, twipsPerPixel),
                                std::max(0, ToPixels(r.width, twipsPerPixel)),
                                std::max(0, ToPixels(r.height, twipsPerPixel)));
            if (placement.enabled) widget->setEnabled(*placement.enabled);
            // Shapes and controls are all widgets here: the background goes beneath them all.
            if (placement.background) widget->lower();
        });
    }
    return missing;
}

}  // namespace Lib_Resize
