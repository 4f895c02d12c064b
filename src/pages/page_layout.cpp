// The window step of the main window's resize and the common part of the page layout: the guard,
// the background, the current tab, the page measures, and the two small pages (Podcast and
// Incidents). The Bya and Music Story pages have files of their own.
#include "pages/page_layout.h"

#include <cmath>

#include "pages/bya_page.h"
#include "pages/page_layout_run.h"
#include "shell/control_places.h"

namespace Lib_Resize {

namespace detail {

int32_t Twips(double value) {
    // The default rounding mode takes halves to the even neighbour.
    return static_cast<int32_t>(std::nearbyint(value));
}

QString Element(const char* name, int32_t index) {
    return ControlPlacing::ElementName(name, index);
}

TwipsRect LayoutRun::Get(const QString& name) const {
    const auto found = places_.find(name);
    return found != places_.end() ? found->second : DesignPlace(name);
}

Placement& LayoutRun::Placed(const QString& name) {
    for (Placement& placement : result_.placements) {
        if (placement.name == name) return placement;
    }
    result_.placements.push_back(Placement{name, {}, std::nullopt, false});
    return result_.placements.back();
}

TwipsRect& LayoutRun::Set(const QString& name) {
    Placed(name);
    const auto found = places_.find(name);
    if (found != places_.end()) return found->second;
    return places_.emplace(name, DesignPlace(name)).first->second;
}

void LayoutRun::Enable(const QString& name) {
    Set(name);
    Placed(name).enabled = true;
}

void LayoutRun::MarkBackground(const QString& name) {
    Set(name);
    Placed(name).background = true;
}

PageLayout LayoutRun::Finish() {
    for (Placement& placement : result_.placements) placement.rect = Get(placement.name);
    return result_;
}

}  // namespace detail

using namespace detail;

namespace {

const QString kMainTabs = QStringLiteral("SftTabsMain");

QString KeyAt(const QStringList& keys, int32_t index) {
    return index >= 0 && index < keys.size() ? keys.at(index) : QString();
}

void LayOutPodcastPage(LayoutRun& run, const PageLayoutInput& input, int32_t W, double TH) {
    const QString tabs = QStringLiteral("SftTabsPodcast");
    run.Set(tabs).width = W;
    run.Set(tabs).height = AtLeastZero(TH - 480);
    const int32_t WP = AtLeastZero(Twips(run.Get(tabs).width) - 120);

    const QString key = KeyAt(input.podcastTabKeys, input.podcastTab);
    if (key == QLatin1String("Standard")) {
        const QString frame = QStringLiteral("MyFramePodcastStandard");
        run.Set(frame).width = WP;
        for (int32_t i = 0; i < input.uploadSlotCount; ++i) {
            // The "Dossier parent" button sticks to the frame's right edge, the remote folder
            // box reaches up to 120 twips before it.
            const QString button = Element("CommandULFTPUp", i);
            const QString folder = Element("TexteULFTPRemoteFolder", i);
            const QString files = Element("ListeULFTPFiles", i);
            run.Set(button).left = run.Get(frame).width - run.Get(button).width - 120;
            run.Set(folder).width = AtLeastZero(run.Get(button).left - run.Get(folder).left - 120);
            run.Set(files).width = AtLeastZero(run.Get(frame).width - run.Get(files).left - 120);
        }
    } else if (key == QLatin1String("GIE")) {
        const QString frame = QStringLiteral("MyFramePodcastGIE");
        const QString answer = QStringLiteral("TextePodcastGIERetour");
        run.Set(frame).width = WP;
        // The server's answer sticks to the bottom of the tab control.
        run.Set(answer).top = run.Get(tabs).height - run.Get(answer).height - 120;
        run.Set(answer).width = WP;
        if (input.gieRowCount > 0) {
            const int32_t WG =
                AtLeastZero(Twips(run.Get(frame).width) -
                            Twips(run.Get(Element("ProgressBarPodcastGIE", 0)).left) - 120);
            for (int32_t i = 0; i < input.gieRowCount; ++i) {
                run.Set(Element("ProgressBarPodcastGIE", i)).width = WG;
            }
        }
    }
}

void LayOutIncidentsPage(LayoutRun& run, double TW, double TH) {
    // Only zone 0's list is ever shown; the lists of the other zones stay hidden and unplaced.
    const QString list = QStringLiteral("ListeIncidents_0");
    const QString purge = QStringLiteral("CommandIncidentsPurge_0");
    run.Set(list).width = AtLeastZero(TW - 195);
    run.Set(list).height = AtLeastZero(TH - 960 - 120);
    run.Set(purge).top = run.Get(list).top + run.Get(list).height + 80;
    run.Set(purge).left = TW - run.Get(purge).width - 210;
}

void PlaceCurrentPage(LayoutRun& run, const PageLayoutInput& input) {
    PageLayout& result = run.Result();
    result.mainTab = input.mainTab;
    if (!input.frmSetupLoaded) return;

    // The background of whatever page is current, beneath the page's controls.
    const QString background = QStringLiteral("ShapeFond_0");
    const double TW = run.Get(kMainTabs).width;
    const double TH = run.Get(kMainTabs).height;
    run.MarkBackground(background);
    run.Set(background) = TwipsRect{60, 360, AtLeastZero(TW - 120), AtLeastZero(TH - 420)};

    if (result.mainTab < 0) {
        result.mainTab = 0;
        result.mainTabChanged = true;
    }
    const QString key = KeyAt(input.mainTabKeys, result.mainTab);

    PageMeasures page;
    if (key == QLatin1String("Bya")) {
        page.W = Twips(TW) - 120 - SideColumnWidth;
    } else if (key == QLatin1String("Music Story")) {
        page.W = Twips(TW) - 60;
    } else if (key == QLatin1String("Podcast")) {
        page.W = Twips(TW) - 120;
    }
    page.W = AtLeastZero(page.W);
    page.H = AtLeastZero(Twips(TH) - 450);

    if (key == QLatin1String("Bya")) {
        ByaPage::LayOutByaPage(run, page);
    } else if (key == QLatin1String("Music Story")) {
        LayOutMusicStoryPage(run, page, input);
    } else if (key == QLatin1String("Podcast")) {
        LayOutPodcastPage(run, input, page.W, TH);
    } else if (key == QLatin1String("Incidents")) {
        LayOutIncidentsPage(run, TW, TH);
    }
}

}  // namespace

const Placement* PageLayout::Find(const QString& name) const {
    for (const Placement& placement : placements) {
        if (placement.name == name) return &placement;
    }
    return nullptr;
}

PageLayout LayOutCurrentPage(const PageLayoutInput& input) {
    LayoutRun run(input.places);
    PlaceCurrentPage(run, input);
    return run.Finish();
}

PageLayout LayOutWindow(const WindowInput& window, const PageLayoutInput& input) {
    LayoutRun run(input.places);
    run.Result().mainTab = input.mainTab;
    if (window.minimised) return run.Finish();

    // The menu bar of one look is 30 twips taller.
    const int32_t chrome = window.lookVariant == 1 ? 810 : 780;
    TwipsRect& tabs = run.Set(kMainTabs);
    tabs.height = AtLeastZero(window.height - chrome - tabs.top);
    tabs.width = AtLeastZero(window.width - 150 - tabs.left);

    PlaceCurrentPage(run, input);

    // The players work unseen: they are parked left of the window.
    for (int32_t i = 0; i < window.playerCount; ++i) run.Set(Element("Amp3dj1", i)).left = -1000;
    return run.Finish();
}

}  // namespace Lib_Resize
