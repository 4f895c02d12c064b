#include "podcast/feed_text.h"

#include <gtest/gtest.h>

TEST(FeedText, AnEmptyTextStaysEmpty) {
    EXPECT_EQ(Lib_Podcast::RemplaceLettreAccentuee(QString()), QString());
}
