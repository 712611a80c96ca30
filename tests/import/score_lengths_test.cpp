// SPDX-License-Identifier: GPL-3.0-or-later
// Lengths of imported notes and rests: the nearest value and dots, and
// rests that add up.

#include "import/score_lengths.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(ScoreLengthsTest, EachValueAndDotsIsItsOwnNearest) {
    for (int value = 1; value <= 8; ++value) {
        for (int dots = 0; dots <= 2; ++dots) {
            const ScoreLength length{value, dots};
            SCOPED_TRACE(length.grains());
            EXPECT_EQ(nearestLength(length.grains()), length);
            EXPECT_EQ(nearestLength(length.grains() + 0.4), length);
            EXPECT_EQ(nearestLength(length.grains() - 0.4), length);
        }
    }
    EXPECT_EQ((ScoreLength{1, 2}.grains()), 896);
    EXPECT_EQ((ScoreLength{4, 0}.grains()), kGrainsPerQuarter);
    EXPECT_EQ((ScoreLength{8, 0}.grains()), kSixtyFourthGrains);
    EXPECT_EQ((ScoreLength{8, 2}.grains()), 7);
}

TEST(ScoreLengthsTest, BetweenLengthsTheNearerWinsAndTiesGoToFewerDots) {
    struct Case {
        double grains;
        ScoreLength length;
    };
    const std::vector<Case> cases = {
        {0, {8, 0}},     // nothing is shorter than a sixty-fourth
        {2.5, {8, 0}},   //
        {70, {4, 0}},    // nearer a quarter (64) than a dotted quarter (96)
        {81, {4, 1}},    //
        {80, {4, 0}},    // halfway: no dot
        {104, {4, 1}},   // halfway between 96 and 112: one dot rather than two
        {5000, {1, 2}},  // longer than anything: the double-dotted breve
        {5.5, {8, 1}},   //
        {6.5, {8, 1}},   // halfway between 6 and 7
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.grains);
        EXPECT_EQ(nearestLength(c.grains), c.length);
    }
}

int total(const std::vector<ScoreLength>& rests) {
    int sum = 0;
    for (const ScoreLength& rest : rests)
        sum += rest.grains();
    return sum;
}

TEST(ScoreLengthsTest, RestsAddUpToTheSilenceInFewRests) {
    struct Case {
        long long grains;
        std::vector<ScoreLength> rests;
    };
    const std::vector<Case> cases = {
        {0, {}},
        {1, {}},                     // under half a sixty-fourth
        {2, {{8, 0}}},               // half a sixty-fourth rounds up to one
        {64, {{4, 0}}},              //
        {64 + 4, {{4, 0}, {8, 0}}},  // a quarter and a sixty-fourth
        {11, {{8, 2}, {8, 0}}},      // 7 + 4
        {772, {{1, 1}, {8, 0}}},     // 768 + 4: a dotted breve and a sixty-fourth
        {9, {{7, 0}}},               // no rests make 9: the nearest, a thirty-second (8)
        {896 * 3 + 64, {{1, 2}, {1, 2}, {1, 2}, {4, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.grains);
        EXPECT_EQ(restLengths(c.grains), c.rests);
    }
    // Every silence up to a few breves comes out whole when rests can make
    // it, and longest first.
    for (long long grains = 10; grains < 4000; ++grains) {
        const std::vector<ScoreLength> rests = restLengths(grains);
        ASSERT_EQ(total(rests), grains) << grains;
        for (std::size_t i = 1; i < rests.size(); ++i)
            ASSERT_GE(rests[i - 1].grains(), rests[i].grains()) << grains;
    }
}

}  // namespace
