/*
 * Decides which flags apply when two shapes meet, from the categories they belong to. A category
 * has its own flags and two parallel lists of overrides, keyed by the other category's position in
 * the registry. resolvePairFlags starts from both categories' own flags, looks up the override
 * each side holds for the other, and lets a non-zero one replace that side's flags. shouldIgnore
 * and shouldLetGoThrough then test one flag on the union of both sides. A category must exist
 * before a pair can name it, and its position must stay fixed afterwards.
 */
#include "xCollisionCategory.h"

#include "xShape.h"

#include <new>

namespace BriscaPHX2D {

xCollisionCategory::xCollisionCategory(const std::string& name, unsigned long flags)
    : m_name(name), m_flags(static_cast<uint32_t>(flags))
{
}

// Both lists grow together so that one index serves both. The entry is stored on this side only;
// the other category learns nothing of it.
void xCollisionCategory::addPairFlags(int otherCategoryIndex, unsigned long flags)
{
    m_pairCategories.append(otherCategoryIndex);
    m_pairFlags.append(flags);
}

unsigned long xCollisionCategory::pairFlagsForCategory(int otherCategoryIndex) const
{
    // A missing entry gives 0, the same as a registered 0, and updateFlags takes either as no
    // override.
    const int i = m_pairCategories.findIndex(otherCategoryIndex);
    return i >= 0 && i < m_pairFlags.size() ? m_pairFlags[i] : 0;
}

xCategoryDispatcher* xCategoryDispatcher::cdp_ptrInstance = nullptr;

// If the allocation fails, the static keeps null and later calls return that null without trying
// again.
xCategoryDispatcher* xCategoryDispatcher::Instance()
{
    // A function-local static: creation is guarded and the registry is never destroyed.
    static xCategoryDispatcher* const registry = cdp_ptrInstance = new (std::nothrow) xCategoryDispatcher();
    return registry;
}

// The order matters: registerCategoryPair returns false for a name not created yet, and the result
// is not looked at here. A registration covers one direction, so item holds an entry for default
// while default holds none for item.
xCategoryDispatcher::xCategoryDispatcher()
{
    // Built-in categories, and the pairs registered right after each one was made.
    createCategory("default", 2);
    registerCategoryPair("default", "default", 2);
    createCategory("ignoreall", 1);
    createCategory("notifier", 6);
    createCategory("solid_geometry", 2);
    registerCategoryPair("solid_geometry", "solid_geometry", 1);
    registerCategoryPair("solid_geometry", "default", 2);
    createCategory("item", 0);
    registerCategoryPair("item", "default", 6);
    registerCategoryPair("item", "solid_geometry", 2);
    createCategory("collision_ray", 0);
    registerCategoryPair("collision_ray", "solid_geometry", 2);
    registerCategoryPair("collision_ray", "default", 2);
    registerCategoryPair("collision_ray", "item", 2);
    createCategory("fluid_dynamic", 0);
    registerCategoryPair("fluid_dynamic", "solid_geometry", 2);
    createCategory("fluid_static", 0);
    registerCategoryPair("fluid_static", "solid_geometry", 1);
    registerCategoryPair("fluid_static", "fluid_dynamic", 1);
    registerCategoryPair("fluid_static", "default", 6);
}

xCategoryDispatcher::~xCategoryDispatcher() { m_categories.deleteAll(); }

void xCategoryDispatcher::createCategory(const std::string& name, unsigned long flags)
{
    // The first creation of a name wins; a repeat leaves its flags and pairs as they are.
    if (findCategoryByName(name) != nullptr)
        return;
    xCollisionCategory* const c = new (std::nothrow) xCollisionCategory(name, flags);
    if (c != nullptr)
        m_categories.append(c);
}

xCollisionCategory* xCategoryDispatcher::findCategoryByName(const std::string& name) const
{
    for (int i = 0; i < m_categories.size(); ++i) {
        if (m_categories[i]->categoryID() == name)
            return m_categories[i];
    }
    return nullptr;
}

int xCategoryDispatcher::indexOf(const xCollisionCategory* c) const
{
    return m_categories.findIndex(const_cast<xCollisionCategory*>(c));
}

bool xCategoryDispatcher::registerCategoryPair(const std::string& first, const std::string& second, unsigned long flags)
{
    xCollisionCategory* const a = findCategoryByName(first);
    const xCollisionCategory* const b = findCategoryByName(second);
    if (a == nullptr || b == nullptr)
        return false;
    a->addPairFlags(indexOf(b), flags);
    return true;
}

// The two results stay in members until the next query, so updateFlags has to follow before
// another pair is configured.
void xCategoryDispatcher::configureFlagsForQuery(const xCollisionCategory* a, const xCollisionCategory* b)
{
    m_firstQueryFlags = a != nullptr && b != nullptr ? static_cast<uint32_t>(a->pairFlagsForCategory(indexOf(b))) : 0;
    m_secondQueryFlags = a != nullptr && b != nullptr ? static_cast<uint32_t>(b->pairFlagsForCategory(indexOf(a))) : 0;
}

void xCategoryDispatcher::updateFlags(unsigned long& fa, unsigned long& fb) const
{
    if (m_firstQueryFlags != 0)
        fa = m_firstQueryFlags;
    if (m_secondQueryFlags != 0)
        fb = m_secondQueryFlags;
}

void xCategoryDispatcher::resolvePairFlags(const xCollisionCategory* a, const xCollisionCategory* b, unsigned long& fa,
                                           unsigned long& fb)
{
    fa = a != nullptr ? a->categoryFlags() : 0;
    fb = b != nullptr ? b->categoryFlags() : 0;
    // For item against default the own flags are 0 and 2 and the overrides 6 and 0, so the result
    // is 6 and 2.
    configureFlagsForQuery(a, b);
    updateFlags(fa, fb);
}

namespace {

// Whether either side of the pair holds the flag; true when a shape is null or has no category
// (an unregistered name), so such a shape takes part in no pair.
bool pairHasFlag(xCategoryDispatcher& dispatcher, xShape* a, xShape* b, unsigned long flag)
{
    if (a == nullptr || b == nullptr)
        return true;
    if (a->getCollisionCategory() == nullptr || b->getCollisionCategory() == nullptr)
        return true;
    unsigned long fa = 0, fb = 0;
    dispatcher.resolvePairFlags(a->getCollisionCategory(), b->getCollisionCategory(), fa, fb);
    return ((fa | fb) & flag) != 0;
}

}  // namespace

bool xCategoryDispatcher::shouldIgnore(xShape* a, xShape* b)
{
    return pairHasFlag(*this, a, b, xCollisionCategory::kIgnore);
}

bool xCategoryDispatcher::shouldLetGoThrough(xShape* a, xShape* b)
{
    return pairHasFlag(*this, a, b, xCollisionCategory::kLetGoThrough);
}

}  // namespace BriscaPHX2D
