/*
 * Pins the built-in collision categories and the way the flags of two categories are resolved
 * against each other. The tests share one dispatcher, so a category made in one test is still
 * there in the next. Each side of a pair contributes its own entry for the other category if it
 * holds one, and its general flags otherwise. The two results stay separate, and callers test a
 * bit in their union.
 */
#include "xCollisionCategory.h"

#include <gtest/gtest.h>

using namespace BriscaPHX2D;

namespace {

// Gives null for a name that was never created, so a misspelt name in a table below would stand
// for a shape without a category.
xCollisionCategory* category(const char* name) { return xCategoryDispatcher::Instance()->findCategoryByName(name); }

TEST(xCategoryDispatcher, BuiltInCategoriesAndPairs)
{
    struct Entry {
        const char* name;
        unsigned flags;
        int pairs;
    };
    const Entry table[] = {
        {"default", 2, 1}, {"ignoreall", 1, 0},     {"notifier", 6, 0},      {"solid_geometry", 2, 2},
        {"item", 0, 2},    {"collision_ray", 0, 3}, {"fluid_dynamic", 0, 1}, {"fluid_static", 0, 3},
    };
    xCategoryDispatcher* const d = xCategoryDispatcher::Instance();
    ASSERT_EQ(d, xCategoryDispatcher::cdp_ptrInstance);
    // Other tests may add categories behind the built-in ones.
    ASSERT_GE(d->categoryCount(), 8);
    // Lookup is by index, so the order of the table is pinned along with its values.
    for (int i = 0; i < 8; ++i) {
        const xCollisionCategory* const c = d->category(i);
        EXPECT_EQ(c->categoryID(), table[i].name);
        EXPECT_EQ(c->categoryFlags(), table[i].flags) << table[i].name;
        EXPECT_EQ(c->pairCount(), table[i].pairs) << table[i].name;
    }
    // Pair entries are keyed by the other category's index: item has general flags 0 but holds 6
    // for default.
    EXPECT_EQ(category("item")->pairFlagsForCategory(d->indexOf(category("default"))), 6ul);
    EXPECT_EQ(category("item")->pairFlagsForCategory(d->indexOf(category("fluid_static"))), 0ul);
}

TEST(xCategoryDispatcher, PairResolution)
{
    struct Case {
        const char* a;
        const char* b;
        unsigned long fa, fb;
        bool ignored, letThrough;
    };
    // An entry replaces the general flags instead of adding to them: solid_geometry has flags 2,
    // yet against itself its entry gives 1, so the pair is ignored. The notifier holds no entries
    // and therefore answers 6 to item.
    const Case cases[] = {
        {"solid_geometry", "solid_geometry", 1, 1, true, false},
        {"solid_geometry", "default", 2, 2, false, false},
        // fluid_dynamic holds nothing for fluid_static, but fluid_static's side ignores.
        {"fluid_static", "fluid_dynamic", 1, 0, true, false},
        {"fluid_dynamic", "fluid_static", 0, 1, true, false},
        {"fluid_static", "default", 6, 2, false, true},
        {"item", "default", 6, 2, false, true},
        {"ignoreall", "default", 1, 2, true, false},
        {"ignoreall", "notifier", 1, 6, true, true},
        {"notifier", "item", 6, 0, false, true},
    };
    xCategoryDispatcher* const d = xCategoryDispatcher::Instance();
    for (const Case& c : cases) {
        // No case expects 99, so an output left unwritten fails the comparison.
        unsigned long fa = 99, fb = 99;
        d->resolvePairFlags(category(c.a), category(c.b), fa, fb);
        EXPECT_EQ(fa, c.fa) << c.a << " / " << c.b;
        EXPECT_EQ(fb, c.fb) << c.a << " / " << c.b;
        // One side is enough to set a bit for the pair: 0 and 1 ignore, 6 and 2 let through.
        EXPECT_EQ(((fa | fb) & xCollisionCategory::kIgnore) != 0, c.ignored) << c.a << " / " << c.b;
        EXPECT_EQ(((fa | fb) & xCollisionCategory::kLetGoThrough) != 0, c.letThrough) << c.a << " / " << c.b;
    }
}

TEST(xCategoryDispatcher, NamesAreExactAndUnknownNamesChangeNothing)
{
    xCategoryDispatcher* const d = xCategoryDispatcher::Instance();
    EXPECT_EQ(d->findCategoryByName("Default"), nullptr);
    EXPECT_EQ(d->findCategoryByName(""), nullptr);
    const int pairs = category("default")->pairCount();
    // An unknown name on either side is refused, and the known category must not be left with half
    // a pair.
    EXPECT_FALSE(d->registerCategoryPair("default", "never_made", 2));
    EXPECT_FALSE(d->registerCategoryPair("never_made", "default", 2));
    EXPECT_EQ(category("default")->pairCount(), pairs);

    const int count = d->categoryCount();
    // Creating an existing name again is a no-op: the flags stay 2 and do not become 1.
    d->createCategory("default", 1);
    EXPECT_EQ(d->categoryCount(), count);
    EXPECT_EQ(category("default")->categoryFlags(), 2u);

    // An unknown category (a shape whose name was never registered) resolves as flags 0.
    unsigned long fa = 7, fb = 7;
    d->resolvePairFlags(nullptr, category("default"), fa, fb);
    EXPECT_EQ(fa, 0ul);
    EXPECT_EQ(fb, 2ul);
    // With no category on both sides the two answers are yes, which flags of 0 could not give by
    // themselves.
    EXPECT_TRUE(d->shouldIgnore(nullptr, nullptr));
    EXPECT_TRUE(d->shouldLetGoThrough(nullptr, nullptr));
}

TEST(xCategoryDispatcher, NewPairActsOnTheFirstSideOnly)
{
    xCategoryDispatcher* const d = xCategoryDispatcher::Instance();
    d->createCategory("test_ghost", 2);
    EXPECT_TRUE(d->registerCategoryPair("test_ghost", "default", 4));
    // A second entry for the same pair is never used.
    EXPECT_TRUE(d->registerCategoryPair("test_ghost", "default", 1));
    unsigned long fa = 0, fb = 0;
    d->resolvePairFlags(category("test_ghost"), category("default"), fa, fb);
    EXPECT_EQ(fa, 4ul);
    EXPECT_EQ(fb, 2ul);
    // Swapping the arguments swaps the outputs. The entry belongs to test_ghost, so default still
    // answers with its general flags, 2.
    d->resolvePairFlags(category("default"), category("test_ghost"), fa, fb);
    EXPECT_EQ(fa, 2ul);
    EXPECT_EQ(fb, 4ul);
}

}  // namespace
