// Real sites, compiled into this test: their records land in the program's data section, and
// re-reading this very file gives them the values written here.
#include <gtest/gtest.h>

#include "framework/core/TweakableSite.h"
#include "platform/MessageBox.h"

namespace {

int SiteInt() { return M(12); }
double SiteDouble() { return M(0.5f); }
const char* SiteText() { return M("a\tb"); }

TEST(TweakableSite, RegistersOnFirstUseAndTakesTheSourceValues)
{
    const plat::ScopedMessageBoxScript boxes;
    EXPECT_EQ(SiteInt(), 12);  // built-in value before any re-read
    EXPECT_EQ(SiteDouble(), 0.5f);
    EXPECT_STREQ(SiteText(), "a\tb");
    // The source is older than the program that was built from it: no change, but the values are
    // read again all the same.
    EXPECT_FALSE(Quor::TweakableValues());
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].caption, "MODVAL WARNING!");
    EXPECT_EQ(SiteInt(), 12);
    EXPECT_EQ(SiteDouble(), 0.5);
    EXPECT_STREQ(SiteText(), "a\tb");
}

}  // namespace
