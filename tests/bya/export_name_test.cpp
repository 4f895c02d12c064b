// The export name of a Bya title from its detail file: the last "file" element's name, the
// detail file's own name when there is none to take, and a name from the answer kept to a bare
// file name of safe characters.
#include <gtest/gtest.h>

#include <QFile>

#include "bya/bya_export.h"
#include "support/temp_site.h"

namespace {

const QString kDetail = QStringLiteral("C:\\Bya\\t_1_Detail.xml");

TEST(ExportName, ComesFromTheDetailOrItsFileName) {
    struct Case {
        const char* name;
        const char* xml;  // null: no detail file
        const char* expected;
    };
    const Case cases[] = {
        {"the last name wins", "<r><file name=\"A\"><title>x</title></file><file name=\"B\"/></r>",
         "B"},
        {"a file element without a name changes nothing",
         "<r><file name=\"A\"/><file><title>x</title></file></r>", "A"},
        {"attribute names without letter case", "<r><file NAME=\"Up\"/></r>", "Up"},
        {"no file element", "<r><title>x</title></r>", "t_1_Detail"},
        {"no detail file", nullptr, "t_1_Detail"},
        {"not XML", "<r><file name=\"A\">", "t_1_Detail"},
        {"folders go", "<r><file name=\"..\\..\\Windows/system32\\evil\"/></r>", "evil"},
        {"unsafe characters go", "<r><file name=\"C:Ti tre*?.wav\"/></r>", "C_Ti_tre__.wav"},
        {"nothing left", "<r><file name=\"a/..\"/></r>", "t_1_Detail"},
    };
    TempSite site;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(site.Native(kDetail));
        if (c.xml != nullptr) WriteBytes(site.Native(kDetail), QByteArray(c.xml));
        EXPECT_EQ(Lib_Bya::NomFichierExport(kDetail), QString::fromUtf8(c.expected));
    }
}

}  // namespace
