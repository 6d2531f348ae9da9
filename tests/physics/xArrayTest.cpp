/*
 * Pins down how the array grows, keeps order, copies and constructs its elements. Many tests read
 * the capacity or the data pointer, because callers depend on when storage moves: references into
 * the array die at that moment, and a cleared array must refill without a new block. Misuse of an
 * empty array has two sets of tests, and NDEBUG selects which one is built.
 */
#include "xArray.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace BriscaPHX2D;

namespace {

TEST(xArray, GrowsExactlyThenToTenThenByThree)
{
    xArray<int> a;
    EXPECT_EQ(a.dataPtr(), nullptr);
    a.append(1);
    EXPECT_EQ(a.capacity, 1);
    a.append(2);
    EXPECT_EQ(a.capacity, 10);
    for (int i = 3; i <= 11; ++i)
        a.append(i);
    // Twice the old capacity plus the size needed: 20 + 11 = 31.
    EXPECT_EQ(a.capacity, 3 * 10 - 10 + 11);
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(a[i], i + 1);
}

TEST(xArray, LargeStorageGrowsByTwo)
{
    xArray<int> a;
    a.preallocate(20000);  // 80000 bytes
    EXPECT_EQ(a.size(), 0);
    EXPECT_EQ(a.capacity, 20000);
    // Fills the reserved room without growing, so the next append is the one that has to. Storage
    // this large gets the old capacity plus the size needed, 20000 + 20001.
    a.resize(20000);
    a.append(7);
    EXPECT_EQ(a.capacity, 2 * 20000 - 20000 + 20001);
    EXPECT_EQ(a.last(), 7);
}

TEST(xArray, AppendingOwnElementToFullArray)
{
    xArray<int> a;
    for (int i = 0; i < 10; ++i)
        a.append(i * 3);
    // The test means something only if the array is full; otherwise the append would not move the
    // storage.
    ASSERT_EQ(a.size(), a.capacity);
    a.append(a[4]);  // the reference dies when the storage moves
    EXPECT_EQ(a.last(), 12);
}

TEST(xArray, RemovalKeepsOrder)
{
    xArray<int> a;
    for (int i = 0; i < 6; ++i)
        a.append(i);
    a.remove(1, 2);
    const int expected[] = {0, 3, 4, 5};
    ASSERT_EQ(a.size(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(a[i], expected[i]);
    // With one argument the value is removed, not the position: index 4 is already past the end of
    // these four elements.
    a.remove(4);
    EXPECT_EQ(a.size(), 3);
    EXPECT_EQ(a.findIndex(4), -1);
    a.remove(42);  // absent: nothing changes
    EXPECT_EQ(a.size(), 3);
    EXPECT_FALSE(a.contains(42));
    EXPECT_EQ(a.pop(), 5);
    EXPECT_EQ(a.size(), 2);
}

TEST(xArray, ClearKeepsStorage)
{
    xArray<int> a;
    for (int i = 0; i < 25; ++i)
        a.append(i);
    int* const storage = a.dataPtr();
    const int capacity = a.capacity;
    a.clear();
    for (int i = 0; i < 25; ++i)
        a.append(i);
    EXPECT_EQ(a.dataPtr(), storage);
    EXPECT_EQ(a.capacity, capacity);
}

TEST(xArray, CopyAndAssign)
{
    xArray<int> a;
    for (int i = 0; i < 12; ++i)
        a.append(i);
    const xArray<int> b(a);
    xArray<int> c;
    c.append(99);
    c = a;
    // Changing the source after both copies shows that each has storage of its own.
    a[0] = 100;
    ASSERT_EQ(b.size(), 12);
    ASSERT_EQ(c.size(), 12);
    EXPECT_EQ(b[0], 0);
    EXPECT_EQ(c[11], 11);
    // Source and target are the same array, so the 12 elements to copy must be counted before the
    // size changes. Element 12 is the copy of the changed first one.
    a.append(a);
    EXPECT_EQ(a.size(), 24);
    EXPECT_EQ(a[12], 100);
}

struct Counted {
    static int alive;
    ~Counted() { --alive; }
};
int Counted::alive = 0;

TEST(xArray, DeleteAllSkipsNullsAndEmpties)
{
    xArray<Counted*> a;
    for (int i = 0; i < 3; ++i) {
        a.append(new Counted());
        // Counted by hand, since the type has only a destructor that counts down; an object
        // deleted twice would take the total below zero.
        ++Counted::alive;
    }
    a.append(nullptr);
    a.deleteAll();
    EXPECT_EQ(Counted::alive, 0);
    EXPECT_EQ(a.size(), 0);
}

// The default is -1 so that zeroed memory cannot pass for a constructed element.
struct WithDefaults {
    int value = -1;
    WithDefaults() {}
};

TEST(xArray, NewElementsOfConstructedTypesAreConstructed)
{
    xArray<WithDefaults> a;
    a.resize(3);
    a[1].value = 5;
    // Growing to 40 has to carry the 5 over and construct only the elements behind it.
    a.resize(40);
    EXPECT_EQ(a[1].value, 5);
    EXPECT_EQ(a[39].value, -1);
    EXPECT_EQ(a.push().value, -1);
}

TEST(xArray, StorageIsSixteenByteAligned)
{
    for (int n : {1, 3, 17, 300, 2000, 70000}) {
        xArray<char> a;
        a.resize(n);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(a.dataPtr()) % 16, 0u) << n;
    }
}

TEST(xArray, FunctionTableStartsNull)
{
    using Fn = void (*)();
    // Function pointers have no constructor to run, so the array itself must fill the slots; a
    // caller can then test a slot for null before calling it.
    const xArray<Fn> table(49);
    ASSERT_EQ(table.length(), 49);
    for (int i = 0; i < 49; ++i)
        EXPECT_EQ(table[i], nullptr);
}

// Misuse on an empty array is caught in debug builds and harmless in release builds.
#ifdef NDEBUG
TEST(xArray, EmptyArrayMisuseIsANoOpInRelease)
{
    xArray<int> a;
    EXPECT_EQ(a.pop(), 0);
    EXPECT_EQ(a.size(), 0);
    EXPECT_EQ(a[0], 0);
    a[3] = 8;  // goes to scratch, not to memory the array does not own
    // Still 0 after 8 was written out of range, so a stray write does not show up in a later bad
    // read.
    EXPECT_EQ(a.last(), 0);
    EXPECT_EQ(a.size(), 0);
    a.append(1);
    EXPECT_EQ(a[5], 0);
}
#else
TEST(xArrayDeathTest, EmptyArrayMisuseAssertsInDebug)
{
    // The statement runs in a child process, which must die with this text in its error output;
    // the test program itself goes on.
    EXPECT_DEATH(
        {
            xArray<int> a;
            a.pop();
        },
        "empty");
    EXPECT_DEATH(
        {
            xArray<int> a;
            a[0] = 1;
        },
        "out of range");
    EXPECT_DEATH(
        {
            xArray<int> a;
            a.last();
        },
        "empty");
}
#endif

}  // namespace
