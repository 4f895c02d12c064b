// The state of one page layout while its steps run: every step reads the places the earlier steps
// of the same call left, so the places live here and the result lists what was placed. Shared by
// the files that lay out the pages; not part of the module's interface.
#pragma once

#include "pages/page_layout.h"

namespace Lib_Resize::detail {

// The page origin and the width of the side column that the Bya and Music Story pages share.
inline constexpr int32_t PageTop = 360;
inline constexpr int32_t SideColumnWidth = 5000;

// A measure taken from a control's size: whole twips, to the nearest, halves to even.
int32_t Twips(double value);
inline int32_t AtLeastZero(int32_t value) {
    return value < 0 ? 0 : value;
}
inline double AtLeastZero(double value) {
    return value < 0 ? 0 : value;
}

// "Name_i", the object name of element i of a control array.
QString Element(const char* name, int32_t index);

class LayoutRun {
public:
    explicit LayoutRun(const ControlPlaces& places) : places_(places) {}

    // The control's place as it stands now in this call.
    TwipsRect Get(const QString& name) const;
    // The control's place, to change; the control counts as placed.
    TwipsRect& Set(const QString& name);
    void Enable(const QString& name);
    void MarkBackground(const QString& name);

    PageLayout& Result() { return result_; }
    // The result with each placed control's final place.
    PageLayout Finish();

private:
    Placement& Placed(const QString& name);

    ControlPlaces places_;
    PageLayout result_;
};

// The measures of the common layout that the two large pages read.
struct PageMeasures {
    int32_t W = 0;  // page width, by the key of the current tab
    int32_t H = 0;  // page height
};

void LayOutMusicStoryPage(LayoutRun& run, const PageMeasures& page, const PageLayoutInput& input);

}  // namespace Lib_Resize::detail
