// The placement rule without sound: where the song, the bed and the following sound start, the
// next-song point with its fallbacks and log lines, the bed's cut and floor, the clamp of the
// following sound, and the level to volume conversions.
#include "montage/placement.h"

#include <gtest/gtest.h>

namespace {

using Durations = std::array<int32_t, 4>;

// A track as its load left it; its editor's duration is its record's.
PisteMontage Loaded(int32_t duration, int32_t nextSong = 0, int32_t fadeOutPos = 0,
                    int32_t fadeOutLen = 0, int32_t fadeInPos = 0, int32_t fadeInLen = 0) {
    // What is not set here keeps its default. A default PisteMontage stands for a track never
    // loaded, which the cases use for empty places.
    PisteMontage piste;
    piste.SoundFile = QStringLiteral("C:\\Sons\\x.wav");
    piste.Duration = duration;
    piste.NextSongPos = nextSong;
    piste.FadeOutPos = fadeOutPos;
    piste.FadeOutLen = fadeOutLen;
    piste.FadeInPos = fadeInPos;
    piste.FadeInLen = fadeInLen;
    return piste;
}

// PlanMix receives the editors' durations apart from the records. They agree in the table's cases;
// a test that needs them to differ passes its own array.
Durations DurationsOf(const PistesMontage& pistes) {
    Durations durations{};
    for (size_t i = 0; i < pistes.size(); ++i) durations[i] = pistes[i].Duration;
    return durations;
}

// The four tracks stand in the order opening, following sound, song, bed. The name becomes part of
// the test's name.
struct PlanCase {
    const char* name;
    PistesMontage pistes;
    float bedLevel;
    MixPlan expected;
};

// The next-song point counts from the start of the song, not of the mix: an offset of 4000 and a
// point of 8000 put the following sound at 12000. Song selection and bed stay unset until the
// helpers below add them.
MixPlan Plan(int32_t songOffset, int32_t nextSong, QStringList lines) {
    MixPlan plan;
    plan.SongOffset = songOffset;
    plan.NextSong = nextSong;
    plan.NextSongLines = lines;
    return plan;
}

// Start and end are positions inside the song's own sound, so they do not move with SongOffset.
MixPlan WithSong(MixPlan plan, int32_t start, int32_t end) {
    plan.SongSelection = true;
    plan.SongStart = start;
    plan.SongEnd = end;
    return plan;
}

// The volume is 100 less the bed level, so 20 gives 80 and -2 dB. From a level of 100 upwards it
// stays at 0.001, which is -100 dB, and never reaches zero, whose logarithm does not exist.
MixPlan WithBed(MixPlan plan, int32_t end, float volume, double levelDb) {
    plan.Bed = true;
    plan.BedEnd = end;
    plan.BedVolume = volume;
    plan.BedLevelDb = levelDb;
    return plan;
}

MixPlan Following(MixPlan plan, int32_t offset) {
    plan.FollowingOffset = offset;
    return plan;
}

// The reason carries its own leading space and bar, so the first line of a plan, which has none,
// ends right after "ms".
QString Line(int32_t nextSong, const char* why = "") {
    return QStringLiteral("Song: StartNextSong: %1 ms%2").arg(nextSong).arg(QString::fromUtf8(why));
}

// A song of 10 s whose next-song point lies within its fade-out.
PisteMontage Song() {
    // The fade-out ends at 9000 + 500 = 9500. The point 8000 is not past that end, so it is kept,
    // and the selection runs to 9500.
    return Loaded(10000, 8000, 9000, 500);
}

// A song of 3 s: next-song point at 2 s, fade-out ending at 2.5 s.
PisteMontage ShortSong() {
    return Loaded(3000, 2000, 2500);
}

// The song's point is checked against its fade-out end. With a fade-out at 180000 for 5000, the
// end is 185000: a point of 200000 becomes 180000, the position and not the end, while 170000
// stays. If the result is 0, the fade-out end is tried, 7000 + 1000 = 8000, then the duration,
// with one log line per try. A song is given a selection when its fade-out end is above zero and
// inside the sound: 9500 + 1000 is past 10000, so none is set.
const std::vector<PlanCase>& Cases() {
    // The following sound starts at the song's offset plus its next-song point, less its own
    // fade-in length: 1000 + 2000 - 300 = 2700. With a fade-in of 5000 the sum is -2000, which is
    // raised to 0. With the song at zero, the bed ends at the earlier of its own duration and the
    // next-song point: a bed of 20000 is cut at 8000, one of 5000 is laid whole.
    static const std::vector<PlanCase> cases = {
        {"SongAndBedStartAtZeroWithoutAnOpening",
         {PisteMontage{}, PisteMontage{}, Song(), Loaded(20000)},
         20,
         Following(WithBed(WithSong(Plan(0, 8000, {Line(8000)}), 0, 9500), 8000, 80, -2), 8000)},
        {"TheSongStartsWhereTheOpeningEndsWithoutNextSongPoint",
         {Loaded(4000), PisteMontage{}, Song(), PisteMontage{}},
         0,
         Following(WithSong(Plan(4000, 8000, {Line(8000)}), 0, 9500), 12000)},
        {"TheSongStartsAtTheOpeningsNextSongPointEvenInsideIt",
         {Loaded(4000, 3000), PisteMontage{}, Song(), PisteMontage{}},
         0,
         Following(WithSong(Plan(3000, 8000, {Line(8000)}), 0, 9500), 11000)},
        {"ANextSongPointPastTheFadeOutEndIsTheFadeOutPosition",
         {PisteMontage{}, PisteMontage{}, Loaded(240000, 200000, 180000, 5000), PisteMontage{}},
         0,
         Following(WithSong(Plan(0, 180000, {Line(180000)}), 0, 185000), 180000)},
        {"ANextSongPointWithinTheFadeOutEndIsKept",
         {PisteMontage{}, PisteMontage{}, Loaded(240000, 170000, 180000, 5000), PisteMontage{}},
         0,
         Following(WithSong(Plan(0, 170000, {Line(170000)}), 0, 185000), 170000)},
        {"ANextSongPointWithoutFadeOutFallsBackOnTheDuration",
         {PisteMontage{}, PisteMontage{}, Loaded(10000, 8000), PisteMontage{}},
         0,
         Following(Plan(0, 10000, {Line(0), Line(0, " |FadeOut"), Line(10000, " |SoundDuration")}),
                   10000)},
        {"ASongNeverLoadedGivesThreeLinesAndNoBed",
         {Loaded(4000), Loaded(3000, 0, 0, 0, 0, 1000), PisteMontage{}, Loaded(5000)},
         0,
         Following(Plan(4000, 0, {Line(0), Line(0, " |FadeOut"), Line(0, " |SoundDuration")}),
                   3000)},
        {"WithoutNextSongPointTheSongsFadeOutEndServes",
         {PisteMontage{}, PisteMontage{}, Loaded(10000, 0, 7000, 1000), PisteMontage{}},
         0,
         Following(WithSong(Plan(0, 8000, {Line(0), Line(8000, " |FadeOut")}), 0, 8000), 8000)},
        {"AFadeOutEndBeyondTheSoundSetsNoSelection",
         {PisteMontage{}, PisteMontage{}, Loaded(10000, 9000, 9500, 1000, 200), PisteMontage{}},
         0,
         Following(Plan(0, 9000, {Line(9000)}), 9000)},
        {"AFadeOutEndInsideTheSoundSelectsFromTheFadeIn",
         {PisteMontage{}, PisteMontage{}, Loaded(10000, 9000, 9000, 500, 200), PisteMontage{}},
         0,
         Following(WithSong(Plan(0, 9000, {Line(9000)}), 200, 9500), 9000)},
        {"AFollowingFadeInLongerThanItsPlaceStartsAtZero",
         {Loaded(1000), Loaded(3000, 0, 0, 0, 0, 5000), ShortSong(), PisteMontage{}},
         0,
         Following(WithSong(Plan(1000, 2000, {Line(2000)}), 0, 2500), 0)},
        {"TheFollowingSoundStartsEarlyByItsFadeIn",
         {Loaded(1000), Loaded(3000, 0, 0, 0, 0, 300), ShortSong(), PisteMontage{}},
         0,
         Following(WithSong(Plan(1000, 2000, {Line(2000)}), 0, 2500), 2700)},
        {"AShortBedIsLaidWhole",
         {PisteMontage{}, PisteMontage{}, Song(), Loaded(5000)},
         0,
         Following(WithBed(WithSong(Plan(0, 8000, {Line(8000)}), 0, 9500), 5000, 100, 0), 8000)},
        {"ABedLevelAbove100LeavesTheBedAtItsFloor",
         {PisteMontage{}, PisteMontage{}, Song(), Loaded(20000)},
         9999,
         Following(WithBed(WithSong(Plan(0, 8000, {Line(8000)}), 0, 9500), 8000, 0.001f, -100),
                   8000)},
        {"ABedLevelOfExactly100IsAtItsFloorToo",
         {PisteMontage{}, PisteMontage{}, Song(), Loaded(20000)},
         100,
         Following(WithBed(WithSong(Plan(0, 8000, {Line(8000)}), 0, 9500), 8000, 0.001f, -100),
                   8000)},
    };
    return cases;
}

class PlacementTest : public ::testing::TestWithParam<PlanCase> {};

// Fields are compared one by one, so a failure names the value that is wrong. The log lines are
// compared as a whole list, which fixes their number and order too.
TEST_P(PlacementTest, PlacesTheTracks) {
    const PlanCase& c = GetParam();
    const MixPlan plan = Lib_Zunder_Montage::PlanMix(c.pistes, DurationsOf(c.pistes), c.bedLevel);
    const MixPlan& e = c.expected;
    EXPECT_EQ(plan.SongOffset, e.SongOffset);
    EXPECT_EQ(plan.SongSelection, e.SongSelection);
    EXPECT_EQ(plan.SongStart, e.SongStart);
    EXPECT_EQ(plan.SongEnd, e.SongEnd);
    EXPECT_EQ(plan.NextSong, e.NextSong);
    EXPECT_EQ(plan.NextSongLines, e.NextSongLines);
    EXPECT_EQ(plan.Bed, e.Bed);
    // The expected plans carry no bed start, since it is 0 in each case, with or without a bed.
    EXPECT_EQ(plan.BedStart, 0);
    EXPECT_EQ(plan.BedEnd, e.BedEnd);
    EXPECT_FLOAT_EQ(plan.BedVolume, e.BedVolume);
    EXPECT_DOUBLE_EQ(plan.BedLevelDb, e.BedLevelDb);
    EXPECT_EQ(plan.FollowingOffset, e.FollowingOffset);
}

// GoogleTest accepts only letters, digits and underscores in these names and needs them unique, so
// a new case must have a name of that form. Cases() is called while the tests are being
// registered, before main; its local static is built on that first call and so does not depend on
// the order of initialization.
INSTANTIATE_TEST_SUITE_P(Rule, PlacementTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Placement, TheBedNeedsASoundOnItsOwnEditor) {
    PistesMontage pistes{PisteMontage{}, PisteMontage{}, Song(), Loaded(5000)};
    // The bed's record says 5000 ms but its editor holds 0, and the editor decides: no bed is
    // laid.
    const MixPlan plan = Lib_Zunder_Montage::PlanMix(pistes, {0, 0, 10000, 0}, 0);
    EXPECT_FALSE(plan.Bed);
}

TEST(Placement, OutsideValuesDoNotOverflow) {
    // Adding points of INT32_MAX, or subtracting a fade-in length of INT32_MIN, leaves the int32_t
    // range, where signed overflow is undefined. The offset must end at the upper limit and not
    // wrap to a negative value.
    PistesMontage pistes{Loaded(1000, INT32_MAX), Loaded(1000, 0, 0, 0, 0, INT32_MIN),
                         Loaded(1000, INT32_MAX, INT32_MAX, INT32_MAX), PisteMontage{}};
    const MixPlan plan = Lib_Zunder_Montage::PlanMix(pistes, DurationsOf(pistes), 0);
    EXPECT_EQ(plan.FollowingOffset, INT32_MAX);
}

struct VolumeCase {
    float levelDb;
    float volume;
};

class VolumeTest : public ::testing::TestWithParam<VolumeCase> {};

// The conversion is 100 times 10 to the power of level / 20, so -20 dB gives 10. Positive levels
// are not capped at 100: 6 dB gives 199.53. The tolerance covers expected values written to two
// decimals.
TEST_P(VolumeTest, IsAHundredTimesTheLevelsAmplitude) {
    EXPECT_NEAR(Lib_Zunder_Montage::VolumeOfLevel(GetParam().levelDb), GetParam().volume, 0.01);
}

INSTANTIATE_TEST_SUITE_P(Levels, VolumeTest,
                         ::testing::Values(VolumeCase{0, 100}, VolumeCase{-6, 50.12f},
                                           VolumeCase{6, 199.53f}, VolumeCase{-20, 10}));

// The rounding applies to the base-10 logarithm, before the multiplication by 20. For 80,
// log10(0.8) is about -0.097, rounded to -0.1, which gives -2; rounding the decibels themselves
// would give -1.9. Results therefore move in steps of 2 dB.
TEST(LevelOfVolume, RoundsTheLogarithmToOneDecimalPlace) {
    EXPECT_DOUBLE_EQ(Lib_Zunder_Montage::LevelOfVolume(80), -2);
    EXPECT_DOUBLE_EQ(Lib_Zunder_Montage::LevelOfVolume(50), -6);
    EXPECT_DOUBLE_EQ(Lib_Zunder_Montage::LevelOfVolume(100), 0);
}

}  // namespace
