// Showing a title's detail on the Bya detail sheet (bya_detail_sheet.h).
#include "bya/bya_detail_sheet.h"

#include "core/error_reporter.h"
#include "platform/propertygrid/property_grid.h"

namespace Lib_Bya {

namespace {
// Puts the categories from ReadDetailAnswer on a property grid. FileXMLParse reads the whole file
// before it touches the grid, and ShowDetailSheet then rebuilds the grid from nothing.
const QString kLabel = QStringLiteral("Lib_Bya:FileXMLParse");
}  // namespace

void ShowDetailSheet(PropertyGrid::Grid& sheet, const std::vector<DetailCategory>& categories) {
    int32_t scroll = 0;
    // Taken before Clear, while the old lines still define the position; scroll starts at 0 for
    // when none is obtained.
    Lib_Public::TrapStep(kLabel, [&] { scroll = sheet.ScrollPosition(); });
    Lib_Public::TrapStep(kLabel, [&] {
        sheet.Clear();
        sheet.SetHelpVisible(true);
    });
    for (const DetailCategory& category : categories) {
        Lib_Public::TrapStep(kLabel, [&] {
            PropertyGrid::Item* c = sheet.AddCategory(category.caption);
            for (const DetailLine& line : category.lines) {
                PropertyGrid::Item* item =
                    c->AddLine(PropertyGrid::ItemKind::Text, line.caption, line.value);
                item->SetId(line.id);
                if (!line.description.isEmpty()) item->SetDescription(line.description);
                item->SetReadOnly(true);
            }
            c->SetExpanded(category.expanded);
        });
    }
    // Comes last, as the position can only be restored once the new lines are there to scroll
    // over.
    Lib_Public::TrapStep(kLabel, [&] { sheet.SetScrollPosition(scroll); });
}

AnswerFile FileXMLParse(const QString& path, PropertyGrid::Grid& sheet) {
    const DetailRead read = ReadDetailAnswer(path);
    if (read.file == AnswerFile::Missing) ShowFileNotFound(path);
    // NotXml matches neither test, so the caller learns of it only through the returned value.
    if (read.file == AnswerFile::Read) ShowDetailSheet(sheet, read.sheet);
    return read.file;
}

}  // namespace Lib_Bya
